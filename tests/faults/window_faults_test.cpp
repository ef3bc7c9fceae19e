// Faults of the folder browser that only an unprivileged user meets: a folder
// without access rights opened in the folder list, and the file list asked to
// read again a folder that has lost its access rights meanwhile. Both end in the
// fault box with the access-denied text, and the lists and the current folder
// stay as they were. Root ignores access rights, so this runs as another user.
#include "application.h"
#include "model/fault.h"
#include "run/io_fault.h"
#include "window_test_support.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kAccessDenied = QString::fromUtf8("ファイルへのアクセスが拒否されました.");

void DoubleClickEntry(const WindowUnderTest& window, const char* listName, const QString& text)
{
    auto* list = window.Find<QListWidget>(listName);
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    const QRect place = list->visualItemRect(found.back());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

// Every entry below folder but the report, with its size and modification time;
// a folder without access rights shows as an entry of its own.
QStringList FolderSnapshot(const QDir& folder, const QString& report = QString())
{
    QStringList entries;
    QDirIterator entry(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (entry.hasNext()) {
        const QFileInfo info(entry.next());
        if (info.filePath() != report) {
            entries << folder.relativeFilePath(info.filePath()) + QLatin1Char(' ') + QString::number(info.size()) +
                           QLatin1Char(' ') + info.lastModified().toString(Qt::ISODateWithMs);
        }
    }
    entries.sort();
    return entries;
}

// Takes every access right from a folder and gives them back at the end of the
// scope, so that the temporary folder can be removed.
class LockedFolder {
public:
    explicit LockedFolder(QString path) : m_path(QFile::encodeName(path)) { m_locked = ::chmod(m_path, 0) == 0; }
    ~LockedFolder() { ::chmod(m_path, 0755); }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool Locked() const { return m_locked; }

private:
    QByteArray m_path;
    bool m_locked = false;
};

} // namespace

class WindowFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void FolderWithoutAccessRightsShowsTheFaultBox();
    void RefreshOfAFolderThatLostItsAccessRightsShowsTheFaultBox();
};

void WindowFaultsTest::initTestCase()
{
    QVERIFY2(::geteuid() != 0, "must run as an unprivileged user: root ignores access rights");
    QCOMPARE(QString::fromStdString(feedzone::FaultBoxText(feedzone::IoFaultMessage(EACCES))), kAccessDenied);
}

void WindowFaultsTest::FolderWithoutAccessRightsShowsTheFaultBox()
{
    WindowUnderTest window;
    QVERIFY(window.Opened());
    const QStringList foldersBefore = window.Entries("DirectoryListBox1");
    const QStringList filesBefore = window.Entries("FileListBox1");
    LockedFolder locked(window.Folder().filePath(QStringLiteral("Sub")));
    QVERIFY(locked.Locked());
    const QStringList snapshotBefore = FolderSnapshot(window.Folder());

    ModalBoxes boxes;
    boxes.Expect(ModalBoxes::PressEnter);
    DoubleClickEntry(window, "DirectoryListBox1", QStringLiteral("Sub"));
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    QCOMPARE(boxes.Seen()[0].title, Application::Title());
    QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.Seen()[0].text, kAccessDenied);
    QCOMPARE(window.Entries("DirectoryListBox1"), foldersBefore);
    QCOMPARE(window.Entries("FileListBox1"), filesBefore);
    QCOMPARE(QDir::currentPath(), window.Folder().path());
    QCOMPARE(FolderSnapshot(window.Folder()), snapshotBefore);
}

// The report goes elsewhere by its absolute name and is complete; only the
// reading of the list afterwards fails.
void WindowFaultsTest::RefreshOfAFolderThatLostItsAccessRightsShowsTheFaultBox()
{
    WindowUnderTest window;
    QVERIFY(window.Opened());
    const QString sub = window.Folder().filePath(QStringLiteral("Sub"));
    QFile kept(sub + QStringLiteral("/kept.txt"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.close();
    DoubleClickEntry(window, "DirectoryListBox1", QStringLiteral("Sub"));
    QCOMPARE(QDir::currentPath(), sub);
    const QStringList foldersBefore = window.Entries("DirectoryListBox1");
    QCOMPARE(window.Entries("FileListBox1"), QStringList{QStringLiteral("kept.txt")});
    const QString report = window.Folder().filePath(QStringLiteral("result.txt"));
    window.Find<QLineEdit>("Edit11")->setText(report);
    LockedFolder locked(sub);
    QVERIFY(locked.Locked());
    const QStringList snapshotBefore = FolderSnapshot(window.Folder(), report);

    ModalBoxes boxes;
    boxes.Expect(ModalBoxes::PressEnter);
    boxes.Expect(ModalBoxes::PressEnter);
    QTest::mouseClick(window.Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    QCOMPARE(boxes.Seen().size(), std::size_t{2});
    QCOMPARE(boxes.Seen()[0].title, QStringLiteral("Finsh"));
    QCOMPARE(boxes.Seen()[1].title, Application::Title());
    QCOMPARE(boxes.Seen()[1].icon, QMessageBox::Critical);
    QCOMPARE(boxes.Seen()[1].text, kAccessDenied);
    QCOMPARE(window.Entries("FileListBox1"), QStringList{QStringLiteral("kept.txt")});
    QCOMPARE(window.Entries("DirectoryListBox1"), foldersBefore);
    QCOMPARE(QDir::currentPath(), sub);
    QCOMPARE(ReadFile(report).size(), qsizetype{1166});
    QCOMPARE(FolderSnapshot(window.Folder(), report), snapshotBefore);
}

int main(int argc, char** argv)
{
    Application application(argc, argv);
    WindowFaultsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_faults_test.moc"
