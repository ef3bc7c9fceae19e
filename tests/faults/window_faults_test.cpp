// Faults of the folder browser that only an unprivileged user meets: a folder
// without access rights opened in the folder list, and the file list asked to
// read again a folder that has lost its access rights meanwhile. Both end in the
// fault box with the access-denied text, and the lists and the current folder
// stay as they were. The window also starts in folders that cannot be reached or
// read by their path. Root ignores access rights, so this runs as another user.
#include "messages/fault_text.h"
#include "ui/framework/application.h"
#include "tests/support/window_test_support.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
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

// Whether a main window is on screen, before the test's fixture hands it out.
bool MainWindowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return qobject_cast<const TForm1*>(window) != nullptr && window->isVisible();
    });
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

bool MakeAndEnter(const char* name, mode_t mode = 0755)
{
    return ::mkdir(name, mode) == 0 && ::chdir(name) == 0;
}

bool Touch(const char* name)
{
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

// A default run answered through the completion dialog and any fault box after
// it; returns the titles of the boxes shown, with the text of a fault box.
QStringList RunWithDefaults(const WindowUnderTest& window, ModalBoxes& boxes)
{
    const std::size_t before = boxes.Seen().size();
    boxes.Expect(ModalBoxes::PressEnter);
    boxes.Expect(ModalBoxes::PressEnter);
    QTest::mouseClick(window.Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    QStringList shown;
    for (std::size_t index = before; index < boxes.Seen().size(); ++index) {
        const SeenBox& box = boxes.Seen()[index];
        shown << (box.icon == QMessageBox::NoIcon ? box.title : box.title + QLatin1Char(' ') + box.text);
    }
    return shown;
}

// Gives the rights of a folder back at the end of the scope and removes it with
// everything in it: deep chains are more than QTemporaryDir can remove.
class RemovedAtEnd {
public:
    explicit RemovedAtEnd(QString path) : m_path(std::move(path)) {}
    ~RemovedAtEnd()
    {
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwx"), m_path});
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), m_path});
    }
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
    QString m_path;
};

} // namespace

class WindowFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void FolderWithoutAccessRightsShowsTheFaultBox();
    void RefreshOfAFolderThatLostItsAccessRightsShowsTheFaultBox();
    void StartsBelowAFolderThatMayNotBeWalked();
    void StartsInAFolderThatCannotBeRead();
    void StartsDeepBelowAFolderThatCannotBeRead();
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

// The way to the start folder by its path is closed; the folder itself, its
// parent and its sub-folders are reached from where the window started.
void WindowFaultsTest::StartsBelowAFolderThatMayNotBeWalked()
{
    ModalBoxes boxes;
    WindowUnderTest window([] {
        QVERIFY(MakeAndEnter("Walled") && MakeAndEnter("inside") && Touch("kept.txt") && ::mkdir("Deeper", 0755) == 0);
        QVERIFY(::chmod("..", 0) == 0);
    });
    const QString walled = window.Folder().filePath(QStringLiteral("Walled"));
    const LockedFolder locked(walled);
    QVERIFY(window.Opened());
    QCOMPARE(boxes.Seen().size(), std::size_t{0});
    QCOMPARE(window.Entries("DirectoryListBox1").mid(window.Entries("DirectoryListBox1").size() - 3),
             (QStringList{QStringLiteral("Walled"), QStringLiteral("inside"), QStringLiteral("Deeper")}));
    QCOMPARE(window.Entries("FileListBox1"), QStringList{QStringLiteral("kept.txt")});

    DoubleClickEntry(window, "DirectoryListBox1", QStringLiteral("Deeper"));
    QCOMPARE(window.Find<QListWidget>("DirectoryListBox1")->currentItem()->text(), QStringLiteral("Deeper"));
    QCOMPARE(window.Entries("FileListBox1"), QStringList());
    DoubleClickEntry(window, "DirectoryListBox1", QStringLiteral("inside"));
    QCOMPARE(window.Entries("FileListBox1"), QStringList{QStringLiteral("kept.txt")});
    QCOMPARE(RunWithDefaults(window, boxes), QStringList{QStringLiteral("Finsh")});
    QCOMPARE(window.Entries("FileListBox1"), (QStringList{QStringLiteral("kept.txt"), QStringLiteral("result.txt")}));
    QCOMPARE(::access("result.txt", F_OK), 0);
}

// Its files cannot be listed, but a report can be written there: the lists show
// the path and the fault box tells why there is nothing more, once the window is up.
void WindowFaultsTest::StartsInAFolderThatCannotBeRead()
{
    ModalBoxes boxes;
    bool windowShownWithTheBox = false;
    boxes.Expect([&](QWidget& box) {
        windowShownWithTheBox = MainWindowShown();
        ModalBoxes::PressEnter(box);
    });
    WindowUnderTest window([] { QVERIFY(MakeAndEnter("DropBox", 0300)); });
    const QString dropBox = window.Folder().filePath(QStringLiteral("DropBox"));
    const RemovedAtEnd removed(dropBox);
    QVERIFY(window.Opened());
    QTRY_COMPARE(boxes.Seen().size(), std::size_t{1});
    QVERIFY(windowShownWithTheBox);
    QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.Seen()[0].text, kAccessDenied);
    QCOMPARE(window.Entries("DirectoryListBox1").back(), QStringLiteral("DropBox"));
    QCOMPARE(window.Find<QListWidget>("DirectoryListBox1")->currentItem()->text(), QStringLiteral("DropBox"));
    QCOMPARE(window.Entries("FileListBox1"), QStringList());

    QCOMPARE(RunWithDefaults(window, boxes),
             (QStringList{QStringLiteral("Finsh"), Application::Title() + QLatin1Char(' ') + kAccessDenied}));
    QCOMPARE(ReadFile(dropBox + QStringLiteral("/result.txt")).size(), qsizetype{1166});
    QCOMPARE(::access("result.txt", F_OK), 0);
}

// Beyond the path limit the system cannot give the path, and going up stops at
// the folder that cannot be read: the names below it are shown.
void WindowFaultsTest::StartsDeepBelowAFolderThatCannotBeRead()
{
    const QByteArray name(120, 'd');
    constexpr int kLevels = 40;
    ModalBoxes boxes;
    WindowUnderTest window([&] {
        QVERIFY(MakeAndEnter("Closed"));
        for (int level = 0; level < kLevels; ++level) {
            QVERIFY(MakeAndEnter(name.constData()));
        }
        QVERIFY(Touch("kept.txt"));
    });
    const QString closed = window.Folder().filePath(QStringLiteral("Closed"));
    const RemovedAtEnd removed(closed);
    QVERIFY(::chmod(QFile::encodeName(closed).constData(), 0100) == 0);
    QVERIFY(window.Opened());
    DoubleClickEntry(window, "DirectoryListBox1", QString::fromLatin1(name));
    QCOMPARE(boxes.Seen().size(), std::size_t{0});

    QStringList expectedFolders{QStringLiteral("/")};
    for (int level = 1; level < kLevels; ++level) {
        expectedFolders << QString::fromLatin1(name);
    }
    QCOMPARE(window.Entries("DirectoryListBox1"), expectedFolders);
    QCOMPARE(window.Entries("FileListBox1"), QStringList{QStringLiteral("kept.txt")});
    QCOMPARE(RunWithDefaults(window, boxes), QStringList{QStringLiteral("Finsh")});
    QCOMPARE(window.Entries("FileListBox1"), (QStringList{QStringLiteral("kept.txt"), QStringLiteral("result.txt")}));
    QCOMPARE(::access("result.txt", F_OK), 0);
}

int main(int argc, char** argv)
{
    return RunWindowTests<WindowFaultsTest>(argc, argv);
}

#include "window_faults_test.moc"
