// The window started in folders that are hard to get back to by name, and names
// that are not UTF-8: the lists show them, a double-click opens the real folder and
// a report with a bare name lands in the folder shown as current.
#include "messages/fault_text.h"
#include "run/io_fault.h"
#include "ui/framework/application.h"
#include "ui/framework/form_common.h"
#include "tests/support/window_test_support.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kReplacement = QString(QChar::ReplacementCharacter);

QByteArray CurrentFolderBytes()
{
    const std::unique_ptr<char, decltype([](char* text) { std::free(text); })> path(::getcwd(nullptr, 0));
    return path ? QByteArray(path.get()) : QByteArray();
}

bool MakeAndEnter(const QByteArray& name)
{
    return ::mkdir(name.constData(), 0755) == 0 && ::chdir(name.constData()) == 0;
}

bool Touch(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

void DoubleClickEntry(const WindowUnderTest& window, const char* listName, const QString& text)
{
    auto* list = window.Find<QListWidget>(listName);
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    const QRect place = list->visualItemRect(found.back());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

// A default run answered through the completion dialog; returns the titles of the
// boxes it showed, with the text of any box that has an icon.
QStringList RunWithDefaults(const WindowUnderTest& window, ModalBoxes& boxes)
{
    const std::size_t before = boxes.Seen().size();
    boxes.Expect(ModalBoxes::PressEnter);
    QTest::mouseClick(window.Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    QStringList boxesShown;
    for (std::size_t index = before; index < boxes.Seen().size(); ++index) {
        const SeenBox& box = boxes.Seen()[index];
        boxesShown << (box.icon == QMessageBox::NoIcon ? box.title : box.title + QLatin1Char(' ') + box.text);
    }
    return boxesShown;
}

const QStringList kOnlyTheCompletionDialog{QStringLiteral("Finsh")};

constexpr int kDeepLevels = 40;
const QByteArray kDeepName(120, 'd');

// Creates a chain of folders whose path is longer than the system's path limit
// and makes its deepest folder current.
bool EnterDeepChain()
{
    bool entered = true;
    for (int level = 0; level < kDeepLevels && entered; ++level) {
        entered = MakeAndEnter(kDeepName);
    }
    return entered;
}

// Removes a folder with everything in it at the end of the scope: names that are
// not UTF-8 and paths beyond the limit are more than QTemporaryDir can remove.
class RemovedAtEnd {
public:
    explicit RemovedAtEnd(QString path) : m_path(std::move(path)) {}
    ~RemovedAtEnd() { QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), m_path}); }
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
    QString m_path;
};

// Answers a form that fails while it is being created.
class FailingForm : public Form {
public:
    FailingForm() { throw feedzone::IoFault(EACCES); }
};

// Records the application font its constructor sees.
class FontRecordingForm : public Form {
public:
    FontRecordingForm() : fontWhileBuilt(QApplication::font()) {}
    QFont fontWhileBuilt;
};

} // namespace

class StartFolderTest : public QObject {
    Q_OBJECT

private slots:
    void StartsInAFolderWhoseNameIsNotUtf8();
    void StartsInAFolderDeeperThanThePathLimit();
    void NamesThatAreNotUtf8AreListedAndOpenTheirFolder();
    void FormThatFailsToBeCreatedShowsTheFaultBox();
    void FormIsBuiltInTheFormFaceAndTheApplicationFontComesBack();
};

void StartFolderTest::StartsInAFolderWhoseNameIsNotUtf8()
{
    const QByteArray name("Caf\xe9");
    ModalBoxes boxes;
    WindowUnderTest window([&] {
        QVERIFY(MakeAndEnter(name) && Touch("kept.txt"));
    });
    const RemovedAtEnd removed(window.Folder().path());
    QVERIFY(window.Opened());
    QCOMPARE(boxes.Seen().size(), std::size_t{0});
    const QByteArray start = QFile::encodeName(window.Folder().path()) + '/' + name;
    QCOMPARE(window.Find<QListWidget>("DirectoryListBox1")->currentItem()->text(), QStringLiteral("Caf") + kReplacement);
    QCOMPARE(window.Entries("FileListBox1"), QStringList{QStringLiteral("kept.txt")});

    QCOMPARE(RunWithDefaults(window, boxes), kOnlyTheCompletionDialog);
    QCOMPARE(::access((start + "/result.txt").constData(), F_OK), 0);
    QCOMPARE(CurrentFolderBytes(), start);
    QCOMPARE(window.Entries("FileListBox1"), (QStringList{QStringLiteral("kept.txt"), QStringLiteral("result.txt")}));
}

// The path is found going up from the folder; a refresh after the run reads the
// deep folder again and the report is there.
void StartFolderTest::StartsInAFolderDeeperThanThePathLimit()
{
    ModalBoxes boxes;
    WindowUnderTest window([&] {
        QVERIFY(EnterDeepChain() && Touch("kept.txt"));
    });
    const RemovedAtEnd removed(window.Folder().path());
    QVERIFY(window.Opened());
    QCOMPARE(boxes.Seen().size(), std::size_t{0});
    QVERIFY(CurrentFolderBytes().size() > 4096);

    QStringList expectedFolders{QStringLiteral("/")};
    expectedFolders << window.Folder().path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int level = 0; level < kDeepLevels; ++level) {
        expectedFolders << QString::fromLatin1(kDeepName);
    }
    QCOMPARE(window.Entries("DirectoryListBox1"), expectedFolders);
    QCOMPARE(window.Find<QListWidget>("DirectoryListBox1")->currentRow(), expectedFolders.size() - 1);
    QCOMPARE(window.Entries("FileListBox1"), QStringList{QStringLiteral("kept.txt")});

    QCOMPARE(RunWithDefaults(window, boxes), kOnlyTheCompletionDialog);
    QCOMPARE(window.Entries("FileListBox1"), (QStringList{QStringLiteral("kept.txt"), QStringLiteral("result.txt")}));
    QCOMPARE(CurrentFolderBytes().right(kDeepName.size() + 1), '/' + kDeepName);
    QCOMPARE(::access("result.txt", F_OK), 0);
}

// Hidden entries, pipes and dangling links stay out, links to folders count as
// folders; the names sort ignoring case as they are shown.
void StartFolderTest::NamesThatAreNotUtf8AreListedAndOpenTheirFolder()
{
    const QByteArray folder("Ordner\xff");
    ModalBoxes boxes;
    WindowUnderTest window([&] {
        QVERIFY(::mkdir(folder.constData(), 0755) == 0 && Touch(folder + "/Datei\xfe.txt"));
        QVERIFY(::mkdir(".versteckt\xff", 0755) == 0 && Touch(".h\xff") && ::mkfifo("pipe", 0644) == 0);
        QVERIFY(Touch("b\xe9.txt") && Touch("a.txt") && Touch("C.txt"));
        QVERIFY(::symlink("Sub", "link\xfc") == 0 && ::symlink("gone\xfc", "dangling") == 0);
    });
    const RemovedAtEnd removed(window.Folder().path());
    QVERIFY(window.Opened());
    const QStringList folders = window.Entries("DirectoryListBox1");
    const QStringList expectedSubFolders{QStringLiteral("link") + kReplacement, QStringLiteral("Ordner") + kReplacement,
                                         QStringLiteral("Sub")};
    QCOMPARE(folders.mid(folders.size() - 3), expectedSubFolders);
    QCOMPARE(folders[folders.size() - 4], window.Folder().dirName());
    const QStringList expectedFiles{QStringLiteral("a.txt"), QStringLiteral("b") + kReplacement + QStringLiteral(".txt"),
                                    QStringLiteral("C.txt")};
    QCOMPARE(window.Entries("FileListBox1"), expectedFiles);

    DoubleClickEntry(window, "DirectoryListBox1", QStringLiteral("Ordner") + kReplacement);
    QCOMPARE(boxes.Seen().size(), std::size_t{0});
    QCOMPARE(CurrentFolderBytes(), QFile::encodeName(window.Folder().path()) + '/' + folder);
    QCOMPARE(window.Find<QListWidget>("DirectoryListBox1")->currentItem()->text(), QStringLiteral("Ordner") + kReplacement);
    QCOMPARE(window.Entries("FileListBox1"), QStringList{QStringLiteral("Datei") + kReplacement + QStringLiteral(".txt")});
    QCOMPARE(RunWithDefaults(window, boxes), kOnlyTheCompletionDialog);
    QCOMPARE(::access((QFile::encodeName(window.Folder().path()) + '/' + folder + "/result.txt").constData(), F_OK), 0);
}

void StartFolderTest::FormThatFailsToBeCreatedShowsTheFaultBox()
{
    const QFont applicationFont = QApplication::font();
    QFont boxFont;
    ModalBoxes boxes;
    boxes.Expect([&boxFont](QWidget& box) {
        boxFont = box.font();
        ModalBoxes::PressEnter(box);
    });
    FailingForm* form = nullptr;
    static_cast<Application*>(QCoreApplication::instance())->CreateForm(form);
    QCOMPARE(form, nullptr);
    QCOMPARE(boxFont, applicationFont);
    QCOMPARE(QApplication::font(), applicationFont);
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.Seen()[0].text, QString::fromStdString(feedzone::FaultBoxText(feedzone::IoFaultMessage(EACCES))));
}

void StartFolderTest::FormIsBuiltInTheFormFaceAndTheApplicationFontComesBack()
{
    const QFont applicationFont = QApplication::font();
    QVERIFY(applicationFont != FormFont());
    FontRecordingForm* form = nullptr;
    static_cast<Application*>(QCoreApplication::instance())->CreateForm(form);
    QVERIFY(form != nullptr);
    QCOMPARE(form->fontWhileBuilt, FormFont());
    QCOMPARE(QApplication::font(), applicationFont);
    QCOMPARE(form->font().families(), FormFont().families());
    delete form;
}

int main(int argc, char** argv)
{
    return RunWindowTests<StartFolderTest>(argc, argv);
}

#include "start_folder_test.moc"
