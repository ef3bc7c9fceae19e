// The main window and the completion dialog driven as a user drives them: keys
// and clicks on the real forms, modal boxes answered as they appear, the report
// and the folder browser checked afterwards.
#include "messages/fault_text.h"
#include "ui/browser/drive_combo_box.h"
#include "ui/forms/main_window.h"
#include "ui/framework/application.h"
#include "tests/support/window_test_support.h"

#include <QAccessible>
#include <QComboBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>

#include <sys/resource.h>

namespace {

// This is the completion dialog's title. A seen box whose title equals it was the dialog; message
// boxes carry the application title instead.
const QString kCompletionTitle = QStringLiteral("Finsh");

// The expected report for the default inputs is read from the data folder that
// FEEDZONE_TEST_DATA_DIR names. If that file cannot be read, the result is empty and every
// comparison with a written report fails.
QByteArray DefaultReport()
{
    return ReadFile(QStringLiteral(FEEDZONE_TEST_DATA_DIR "/default_report.txt"));
}

void ClickOk(const WindowUnderTest& window)
{
    // BitBtn1 is the OK button. By the time the click returns, the run has ended, and any modal
    // box it opened has been answered by the handlers given to ModalBoxes.
    QTest::mouseClick(window.Find<QPushButton>("BitBtn1"), Qt::LeftButton);
}

// Clicks OK and closes the box that follows with Enter; returns the file list as
// it stood while the box was shown.
QStringList RunThroughTheDialog(const WindowUnderTest& window, ModalBoxes& boxes)
{
    QStringList filesWhileShown;
    // The handler runs while the dialog is modal, so the list captured here tells whether the file
    // list was refreshed before the dialog or only after it closed.
    boxes.Expect([&](QWidget& dialog) {
        filesWhileShown = window.Entries("FileListBox1");
        ModalBoxes::PressEnter(dialog);
    });
    ClickOk(window);
    return filesWhileShown;
}

QListWidgetItem* EntryNamed(const WindowUnderTest& window, const char* listName, const QString& text)
{
    const auto found = window.Find<QListWidget>(listName)->findItems(text, Qt::MatchExactly);
    // If several entries match exactly, the last one is used.
    return found.isEmpty() ? nullptr : found.back();
}

void DoubleClickEntry(const WindowUnderTest& window, const char* listName, const QString& text)
{
    auto* list = window.Find<QListWidget>(listName);
    // The single click first makes the entry current, then the double click at the same point
    // opens it. Both are sent to the viewport, where a list widget takes its mouse events.
    const QRect place = list->visualItemRect(EntryNamed(window, listName, text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

} // namespace

class MainWindowTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void ControlsSitWhereTheDefinitionPutsThem_data();
    void ControlsSitWhereTheDefinitionPutsThem();
    void CompletionDialogHoldsItsFixedTexts();
    void ArtworkOfTheDefinitionsIsShown();
    void OpensWithDefaultsAndTheFirstFieldSelected();
    void OnlyPanel1FollowsAResize();
    void DefaultRunWritesTheReportAndListsItAfterTheDialog();
    void EnterOnAnyNonButtonControlStartsARun_data();
    void EnterOnAnyNonButtonControlStartsARun();
    void TabCyclesThroughTheSixFields_data();
    void TabCyclesThroughTheSixFields();
    void MouseClickKeepsTheCaret();
    void EscapeDoesNothingInEitherWindow();
    void OkKeepsTheFocusAndCThenCloses();
    void CloseKeys_data();
    void CloseKeys();
    void RunEndings_data();
    void RunEndings();
    void WriteFailureBeyondTheFileSizeLimitShowsTheFaultBox();
    void MessageBoxGoesWithEachOfItsKeys_data();
    void MessageBoxGoesWithEachOfItsKeys();
    void DialogReopensWhereItWasLeft();
    void DoubleClickedSubFolderReceivesTheReport();
    void RefreshOfARemovedFolderShowsTheFaultBox();
    void FolderListShowsThePathAndVisibleSubFolders();
    void FolderThatCannotBeEnteredShowsTheFaultBox();
    void VolumesKeepTheirOwnFolder();
    void FailedDriveChoiceStaysShown_data();
    void FailedDriveChoiceStaysShown();
    void ScreenReaderNamesEachControl_data();
    void ScreenReaderNamesEachControl();
    void ScreenReaderHearsTheShownDriveAndCanOpenTheList();
};

// There is one row per control, holding its name, its geometry in its parent's coordinates and its
// font's pixel size.
void MainWindowTest::ControlsSitWhereTheDefinitionPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("pixelSize");

    const struct {
        const char* name;
        QRect geometry;
        int pixelSize;
    } controls[] = {
        {"Panel1", {0, 0, 671, 433}, 12},          {"GroupBox1", {13, 14, 333, 287}, 15},
        {"BitBtn1", {47, 325, 100, 35}, 15},       {"BitBtn2", {48, 379, 100, 35}, 15},
        {"Panel2", {363, 25, 297, 216}, 12},       {"Image1", {2, 2, 293, 212}, 12},
        {"FileListBox1", {524, 258, 132, 164}, 12}, {"DirectoryListBox1", {368, 286, 145, 136}, 12},
        {"DriveComboBox1", {367, 257, 145, 18}, 12}, {"GroupBox3", {193, 321, 137, 50}, 12},
        {"Edit11", {20, 17, 105, 20}, 12},         {"GroupBox2", {8, 186, 314, 92}, 13},
        {"Edit1", {246, 32, 70, 21}, 13},          {"Edit2", {246, 54, 70, 21}, 13},
        {"Edit3", {247, 74, 70, 21}, 13},          {"Edit4", {246, 96, 70, 21}, 13},
        {"Edit5", {247, 118, 70, 21}, 13},         {"Edit6", {247, 140, 70, 21}, 13},
        {"Edit7", {247, 163, 70, 21}, 13},         {"Edit8", {238, 16, 60, 21}, 13},
        {"Edit9", {239, 38, 60, 21}, 13},          {"Edit10", {239, 60, 60, 21}, 13},
        {"Label1", {17, 31, 118, 13}, 13},         {"Label5", {18, 118, 220, 13}, 13},
        {"Label7", {19, 162, 103, 13}, 13},        {"Label11", {10, 44, 212, 13}, 13},
    };
    for (const auto& control : controls) {
        QTest::newRow(control.name) << QString::fromLatin1(control.name) << control.geometry << control.pixelSize;
    }
}

void MainWindowTest::ControlsSitWhereTheDefinitionPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(int, pixelSize);
    WindowUnderTest& window = Fixture();
    // Every row also checks that the window still has its defined 671×433 size when it opens.
    QCOMPARE(window.Window().size(), QSize(671, 433));
    const auto* control = window.Window().findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->font().pixelSize(), pixelSize);
    const QString face = QFontInfo(control->font()).family();
    // Two families are accepted. If neither matches, QVERIFY2 reports the family actually
    // resolved.
    QVERIFY2(face == QStringLiteral("ＭＳ Ｐゴシック") || face == QStringLiteral("IPAPGothic"), qPrintable(face));
    // A control marked with the fitWidth property must show its whole text within its width.
    // Controls without the property pass this check regardless.
    QVERIFY(!control->property("fitWidth").toBool() || control->sizeHint().width() <= control->width());
}

// The fixed texts, each shown whole within its defined width whatever face stands in.
void MainWindowTest::CompletionDialogHoldsItsFixedTexts()
{
    TFinishForm& dialog = Fixture().CompletionDialog();
    // The dialog has not been shown yet, so ensurePolished applies style and fonts before sizes
    // and size hints are read.
    dialog.ensurePolished();
    QCOMPARE(dialog.windowTitle(), kCompletionTitle);
    QCOMPARE(dialog.size(), QSize(334, 179));
    // Equal minimum and maximum sizes keep the dialog at 334×179.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    const struct {
        const char* name;
        QRect geometry;
        const char* text;
    } controls[] = {
        {"Label1", {26, 16, 238, 16}, "Calculation is successfully finished !"},
        {"Label2", {130, 104, 54, 15}, "2008.8.3"},
        {"Label3", {120, 80, 81, 16}, "Feedzone"},
    };
    for (const auto& control : controls) {
        const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(control.name));
        QVERIFY2(label != nullptr, control.name);
        QCOMPARE(label->geometry(), control.geometry);
        QCOMPARE(label->text(), QString::fromLatin1(control.text));
        // The size hint is the width the text needs in the resolved font. This check fails when
        // that font draws the text wider than the label.
        QVERIFY2(label->sizeHint().width() <= label->width(), control.name);
    }
    // The main window also has a Panel1 and a BitBtn1. Searching from the dialog finds only the
    // dialog's own.
    QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("Panel1"))->geometry(), QRect(24, 16, 289, 49));
    QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("BitBtn1"))->geometry(), QRect(128, 136, 73, 25));
}

// The glyphs and the picture are read from the resources the definitions name.
void MainWindowTest::ArtworkOfTheDefinitionsIsShown()
{
    WindowUnderTest& window = Fixture();
    TFinishForm& dialog = window.CompletionDialog();
    dialog.ensurePolished();
    const QPushButton* const buttons[] = {window.Find<QPushButton>("BitBtn1"), window.Find<QPushButton>("BitBtn2"),
                                          dialog.findChild<QPushButton*>(QStringLiteral("BitBtn1"))};
    for (const QPushButton* button : buttons) {
        // actualSize never exceeds the size asked for, so 18×18 means the glyph is at least that
        // large.
        QCOMPARE(button->icon().actualSize(QSize(18, 18)), QSize(18, 18));
        // A null disabled pixmap would mean no image was loaded for the button at all.
        QVERIFY(!button->icon().pixmap(QSize(18, 18), QIcon::Disabled).isNull());
    }
    // 295×220 is the pixmap's own size, larger than the 293×212 geometry that Image1 has in the
    // layout table.
    QCOMPARE(window.Find<QLabel>("Image1")->pixmap().size(), QSize(295, 220));
    QCOMPARE(QApplication::windowIcon().actualSize(QSize(32, 32)), QSize(32, 32));
    const auto* drives = window.Find<DriveComboBox>("DriveComboBox1");
    // The drive box must list at least one volume, and that volume must carry an icon.
    QVERIFY(drives->count() > 0);
    QVERIFY(!drives->itemIcon(0).isNull());
    const QListWidget* folders = window.Find<QListWidget>("DirectoryListBox1");
    QVERIFY(!folders->currentItem()->icon().isNull());
}

void MainWindowTest::OpensWithDefaultsAndTheFirstFieldSelected()
{
    WindowUnderTest& window = Fixture();
    QCOMPARE(window.Window().windowTitle(), QStringLiteral("Feedzone"));
    // These are the defaults for Edit1 to Edit11, in order, read through index field - 1.
    const char* defaults[] = {"6.5", "1.4", "8.0", "6.5", "0.65", "52.0", "1000.0", "0.25", "0.75", "0.25", "result.txt"};
    for (int field = 1; field <= 11; ++field) {
        const QByteArray name = "Edit" + QByteArray::number(field);
        const auto* edit = window.Find<QLineEdit>(name.constData());
        QCOMPARE(edit->text(), QString::fromLatin1(defaults[field - 1]));
        // Only Edit1 to Edit6 and Edit11 are enabled. Edit7 to Edit10 show values that cannot be
        // edited.
        QCOMPARE(edit->isEnabled(), field < 7 || field == 11);
    }
    // At start Edit1 holds the focus with its whole text selected, ready to be overwritten.
    QCOMPARE(QApplication::focusWidget(), window.Find<QWidget>("Edit1"));
    QCOMPARE(window.Find<QLineEdit>("Edit1")->selectedText(), QStringLiteral("6.5"));
    // The current folder entry is the temporary folder's last component, which shows that the
    // window started there.
    QCOMPARE(window.Find<QListWidget>("DirectoryListBox1")->currentItem()->text(), window.Folder().dirName());
    // The temporary folder holds only the sub-folder Sub, so the file list starts empty.
    QCOMPARE(window.Entries("FileListBox1"), QStringList());
}

void MainWindowTest::OnlyPanel1FollowsAResize()
{
    WindowUnderTest& window = Fixture();
    // The panel may take its new geometry after resize returns, so QTRY_COMPARE retries until it
    // matches.
    window.Window().resize(900, 600);
    QTRY_COMPARE(window.Find<QWidget>("Panel1")->geometry(), QRect(0, 0, 900, 600));
    // Panel2 and the file list keep their defined geometry, which shows they are not anchored to
    // the window's size.
    QCOMPARE(window.Find<QWidget>("Panel2")->geometry(), QRect(363, 25, 297, 216));
    QCOMPARE(window.Find<QWidget>("FileListBox1")->geometry(), QRect(524, 258, 132, 164));
}

void MainWindowTest::DefaultRunWritesTheReportAndListsItAfterTheDialog()
{
    WindowUnderTest& window = Fixture();
    ModalBoxes boxes;
    // The file list was still empty while the dialog was shown, so result.txt is listed only after
    // the dialog closes.
    const QStringList filesWhileDialogShown = RunThroughTheDialog(window, boxes);
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    QCOMPARE(boxes.Seen()[0].title, kCompletionTitle);
    QCOMPARE(filesWhileDialogShown, QStringList());
    QCOMPARE(window.Entries("FileListBox1"), QStringList{QStringLiteral("result.txt")});
    // The written report must equal the stored one byte for byte.
    QCOMPARE(ReadFile(window.Folder().filePath(QStringLiteral("result.txt"))), DefaultReport());
}

void MainWindowTest::EnterOnAnyNonButtonControlStartsARun_data()
{
    QTest::addColumn<QString>("control");
    // The rows cover line edits, including the file name field Edit11, both lists and the drive
    // box.
    for (const char* control : {"Edit1", "Edit6", "Edit11", "DirectoryListBox1", "FileListBox1", "DriveComboBox1"}) {
        QTest::newRow(control) << QString::fromLatin1(control);
    }
}

// In the folder list the highlighted sub-folder must not open: Enter belongs to OK.
void MainWindowTest::EnterOnAnyNonButtonControlStartsARun()
{
    QFETCH(QString, control);
    WindowUnderTest& window = Fixture();
    auto* folders = window.Find<QListWidget>("DirectoryListBox1");
    // This makes the last folder entry current. Since Sub is the only sub-folder, that entry is
    // Sub, which Enter would open if the list handled the key itself.
    folders->setCurrentRow(folders->count() - 1);
    // MouseFocusReason gives the control the focus without the select-all that keyboard focus
    // brings to a line edit.
    window.Window().findChild<QWidget*>(control)->setFocus(Qt::MouseFocusReason);
    ModalBoxes boxes;
    boxes.Expect(ModalBoxes::PressEnter);
    window.Press(Qt::Key_Return);
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    QCOMPARE(boxes.Seen()[0].title, kCompletionTitle);
    QVERIFY(window.Folder().exists(QStringLiteral("result.txt")));
    // The process's current folder is unchanged, so Sub was not entered.
    QCOMPARE(QDir::currentPath(), window.Folder().path());
}

void MainWindowTest::TabCyclesThroughTheSixFields_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QString>("to");
    // Only Edit1 to Edit6 are tab stops, and the order wraps at both ends.
    QTest::newRow("Edit1 forward") << "Edit1" << false << "Edit2";
    QTest::newRow("Edit5 forward") << "Edit5" << false << "Edit6";
    QTest::newRow("Edit6 wraps to Edit1") << "Edit6" << false << "Edit1";
    QTest::newRow("Edit1 back wraps to Edit6") << "Edit1" << true << "Edit6";
    QTest::newRow("Edit4 back") << "Edit4" << true << "Edit3";
    // Tab skips Edit11, so from Edit11 the focus goes to Edit1, the first stop.
    QTest::newRow("Edit11 is no tab stop") << "Edit11" << false << "Edit1";
}

// A field entered from the keyboard has its whole text selected.
void MainWindowTest::TabCyclesThroughTheSixFields()
{
    QFETCH(QString, from);
    QFETCH(bool, backwards);
    QFETCH(QString, to);
    WindowUnderTest& window = Fixture();
    // The starting field gets mouse focus, so any selection found afterwards comes from the Tab
    // key, not from this call.
    window.Window().findChild<QWidget*>(from)->setFocus(Qt::MouseFocusReason);
    // Backtab is sent with Shift, as a keyboard delivers Shift+Tab.
    window.Press(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    auto* reached = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(reached != nullptr);
    QCOMPARE(reached->objectName(), to);
    QCOMPARE(reached->selectedText(), reached->text());
}

void MainWindowTest::MouseClickKeepsTheCaret()
{
    WindowUnderTest& window = Fixture();
    auto* edit = window.Find<QLineEdit>("Edit2");
    // The click lands 4 pixels from the right edge of Edit2, past its short text "1.4", so the
    // caret goes to the end.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() - 4, edit->height() / 2));
    QCOMPARE(QApplication::focusWidget(), edit);
    // Unlike Tab, a mouse click must not select the text.
    QCOMPARE(edit->selectedText(), QString());
    QCOMPARE(edit->cursorPosition(), edit->text().size());
}

void MainWindowTest::EscapeDoesNothingInEitherWindow()
{
    WindowUnderTest& window = Fixture();
    // Escape in the main window must leave it open.
    window.Press(Qt::Key_Escape);
    QVERIFY(window.Window().isVisible());
    ModalBoxes boxes;
    bool dialogStayedOpen = false;
    boxes.Expect([&](QWidget& dialog) {
        // Escape goes to the dialog's focused control while the dialog is modal. The dialog is
        // then closed through its window so the run can end.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
        dialogStayedOpen = dialog.isVisible();
        ModalBoxes::CloseWindow(dialog);
    });
    ClickOk(window);
    QVERIFY(dialogStayedOpen);
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    QVERIFY(window.Window().isVisible());
    // Closing the dialog through its window rather than with Enter still lists the report.
    QCOMPARE(window.Entries("FileListBox1"), QStringList{QStringLiteral("result.txt")});
}

void MainWindowTest::OkKeepsTheFocusAndCThenCloses()
{
    WindowUnderTest& window = Fixture();
    ModalBoxes boxes;
    boxes.Expect(ModalBoxes::PressEnter);
    ClickOk(window);
    // AllAnswered confirms that the expected dialog appeared and was handled.
    QVERIFY(boxes.AllAnswered());
    // After the dialog closes, the focus returns to OK, possibly through a queued event, so the
    // check is retried.
    QTRY_COMPARE(QApplication::focusWidget(), window.Find<QWidget>("BitBtn1"));
    // A plain C on the OK button closes the window. WindowAlive turns false only once the window
    // object is deleted, so closing must also destroy it.
    window.Press(Qt::Key_C);
    QTRY_VERIFY(!window.WindowAlive());
}

void MainWindowTest::CloseKeys_data()
{
    QTest::addColumn<QString>("focus");
    // The modifiers are kept as an int in the data table and turned back into
    // Qt::KeyboardModifiers before the key is pressed.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    // C closes the window with Alt from any control, or without Alt when a button has the focus.
    // Without Alt, C in a field is text input and C in the folder list leaves the window alone.
    QTest::newRow("Alt+C in a field") << "Edit1" << int(Qt::AltModifier) << true;
    QTest::newRow("Alt+C in the folder list") << "DirectoryListBox1" << int(Qt::AltModifier) << true;
    QTest::newRow("C on the Close button") << "BitBtn2" << int(Qt::NoModifier) << true;
    QTest::newRow("C in a field types a letter") << "Edit1" << int(Qt::NoModifier) << false;
    QTest::newRow("C in the folder list") << "DirectoryListBox1" << int(Qt::NoModifier) << false;
}

void MainWindowTest::CloseKeys()
{
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    WindowUnderTest& window = Fixture();
    window.Window().findChild<QWidget*>(focus)->setFocus(Qt::MouseFocusReason);
    window.Press(Qt::Key_C, Qt::KeyboardModifiers(modifiers));
    if (closes) {
        QTRY_VERIFY(!window.WindowAlive());
    } else {
        // A short wait gives a deferred close time to happen before the window is found still
        // alive.
        QTest::qWait(20);
        QVERIFY(window.WindowAlive() && window.Window().isVisible());
    }
}

void MainWindowTest::RunEndings_data()
{
    // Each row sets one field, then checks the one box shown, its icon and what became of a report
    // left by an earlier run.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("fault");
    QTest::addColumn<QString>("report");

    QTest::newRow("letter in a field") << "Edit2" << "1.4x" << "Input data is not proper, change and try again!"
                                       << false << "untouched";
    QTest::newRow("folder that does not exist") << "Edit11" << "missing/result.txt" << "File can not open!" << false
                                                << "untouched";
    // Edit3 at 0.74 ends with the pressure-ratio message, and the earlier report is removed.
    QTest::newRow("L/D 0.74") << "Edit3" << "0.74" << "Pressure ratio is too high, change value and try again!"
                              << false << "deleted";
    // Edit3 at 0.70 ends with a fault text under the critical icon, after only the report's header
    // was written.
    QTest::newRow("L/D 0.70") << "Edit3" << "0.70" << "不正な浮動小数点数演算命令." << true << "header";
}

// Every early end shows one box with the application title, never the dialog, and
// leaves the window usable with its texts.
void MainWindowTest::RunEndings()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(bool, fault);
    QFETCH(QString, report);
    WindowUnderTest& window = Fixture();
    const QString reportPath = window.Folder().filePath(QStringLiteral("result.txt"));
    // An earlier report is written and listed first. This lets each ending show whether the run
    // left that file, removed it or rewrote it.
    const QByteArray earlier = "report of an earlier run\r\n";
    QFile earlierReport(reportPath);
    // The whole earlier text must be written, so a short write cannot later pass as "untouched".
    QVERIFY(earlierReport.open(QIODevice::WriteOnly) && earlierReport.write(earlier) == earlier.size());
    earlierReport.close();
    window.Window().RefreshFileList();
    window.Find<QLineEdit>(field.toLatin1().constData())->setText(text);

    ModalBoxes boxes;
    boxes.Expect(ModalBoxes::PressEnter);
    ClickOk(window);

    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    const SeenBox& box = boxes.Seen()[0];
    // Message boxes carry Application::Title, not the completion dialog's title.
    QCOMPARE(box.title, Application::Title());
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, fault ? QMessageBox::Critical : QMessageBox::NoIcon);
    // The rejected text stays in its field, and the window stays enabled for another try.
    QCOMPARE(window.Find<QLineEdit>(field.toLatin1().constData())->text(), text);
    QVERIFY(window.Window().isEnabled());
    const QByteArray written = ReadFile(reportPath);
    if (report == QLatin1String("untouched")) {
        QCOMPARE(written, earlier);
    } else if (report == QLatin1String("deleted")) {
        QVERIFY(!QFile::exists(reportPath));
        // A removed report also disappears from the file list.
        QCOMPARE(window.Entries("FileListBox1"), QStringList());
    } else {
        // Sixteen CRLF line ends mean the header alone; the case output never started.
        QCOMPARE(written.count("\r\n"), 16);
        QVERIFY(!written.contains("Output - Case"));
    }
}

// The limit lets the header through and cuts the first case line; the program must
// survive the limit and show the write's error, which ends in ")" and so gets no full stop.
void MainWindowTest::WriteFailureBeyondTheFileSizeLimitShowsTheFaultBox()
{
    WindowUnderTest& window = Fixture();
    ModalBoxes boxes;
    boxes.Expect(ModalBoxes::PressEnter);
    // Only the soft limit drops to 700 bytes. The hard limit stays, so the old value can be set
    // back.
    rlimit previous{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const rlimit limited{700, previous.rlim_max};
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    ClickOk(window);
    // The limit is restored straight after the click and before any check that could end the test
    // early, so later tests write without it.
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &previous), 0);

    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);
    // The error text is compared literally.
    QCOMPARE(boxes.Seen()[0].text, QStringLiteral("I/O エラー (27)"));
    // The file stops at exactly the 700-byte limit.
    QCOMPARE(QFileInfo(window.Folder().filePath(QStringLiteral("result.txt"))).size(), qint64{700});
}

void MainWindowTest::MessageBoxGoesWithEachOfItsKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    // 0 stands for no key; in that row the box is closed through its window.
    QTest::newRow("close box") << 0;
}

// A box that stayed open would be seen a second time.
void MainWindowTest::MessageBoxGoesWithEachOfItsKeys()
{
    QFETCH(int, key);
    WindowUnderTest& window = Fixture();
    // "x" in Edit1 makes the run end with the input message box rather than the dialog.
    window.Find<QLineEdit>("Edit1")->setText(QStringLiteral("x"));
    ModalBoxes boxes;
    boxes.Expect([key](QWidget& box) {
        if (key == 0) {
            ModalBoxes::CloseWindow(box);
        } else {
            QTest::keyClick(box.focusWidget(), Qt::Key(key));
        }
    });
    ClickOk(window);
    // The wait gives a box still shown after the key time to be recorded a second time before Seen
    // is read.
    QTest::qWait(50);
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    // expected marks that a handler was waiting when the box appeared.
    QVERIFY(boxes.Seen()[0].expected);
}

void MainWindowTest::DialogReopensWhereItWasLeft()
{
    WindowUnderTest& window = Fixture();
    const QPoint moved(40, 50);
    QPoint shownAt;
    ModalBoxes boxes;
    // Handlers are used in the order given. The first moves the dialog and closes it; the second
    // records where the second run shows it.
    boxes.Expect([&](QWidget& dialog) {
        dialog.move(moved);
        ModalBoxes::PressEnter(dialog);
    });
    boxes.Expect([&](QWidget& dialog) {
        shownAt = dialog.pos();
        ModalBoxes::PressEnter(dialog);
    });
    ClickOk(window);
    ClickOk(window);
    QVERIFY(boxes.AllAnswered());
    // The second dialog opens at the position the first was moved to.
    QCOMPARE(shownAt, moved);
}

void MainWindowTest::DoubleClickedSubFolderReceivesTheReport()
{
    WindowUnderTest& window = Fixture();
    // Double-clicking Sub makes it the process's current folder, so the relative name result.txt
    // now resolves inside it.
    DoubleClickEntry(window, "DirectoryListBox1", QStringLiteral("Sub"));
    const QString sub = window.Folder().filePath(QStringLiteral("Sub"));
    QCOMPARE(QDir::currentPath(), sub);
    QCOMPARE(window.Find<QListWidget>("DirectoryListBox1")->currentItem()->text(), QStringLiteral("Sub"));

    ModalBoxes boxes;
    const QStringList filesWhileDialogShown = RunThroughTheDialog(window, boxes);
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    // Here too the new report is listed only after the dialog has closed.
    QCOMPARE(filesWhileDialogShown, QStringList());
    QVERIFY(QFile::exists(sub + QStringLiteral("/result.txt")));
    // The report went to Sub, not to the start folder. The file list now shows Sub's contents.
    QVERIFY(!window.Folder().exists(QStringLiteral("result.txt")));
    QCOMPARE(window.Entries("FileListBox1"), QStringList{QStringLiteral("result.txt")});
}

// The report goes elsewhere by its absolute name; the list's own folder is gone
// when the run asks for the list to be read again.
void MainWindowTest::RefreshOfARemovedFolderShowsTheFaultBox()
{
    WindowUnderTest& window = Fixture();
    // kept.txt gives Sub's file list something to show, so a failed re-read can be seen to leave
    // that list as it was.
    QFile existing(window.Folder().filePath(QStringLiteral("Sub/kept.txt")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    DoubleClickEntry(window, "DirectoryListBox1", QStringLiteral("Sub"));
    QCOMPARE(window.Entries("FileListBox1"), QStringList{QStringLiteral("kept.txt")});
    QVERIFY(QDir(window.Folder().filePath(QStringLiteral("Sub"))).removeRecursively());
    // An absolute name sends the report to the start folder, which still exists after Sub is
    // removed.
    window.Find<QLineEdit>("Edit11")->setText(window.Folder().filePath(QStringLiteral("result.txt")));

    ModalBoxes boxes;
    boxes.Expect(ModalBoxes::PressEnter);
    // Two boxes are expected: the completion dialog, then the fault box raised when the removed
    // folder is read again.
    boxes.Expect(ModalBoxes::PressEnter);
    ClickOk(window);
    QCOMPARE(boxes.Seen().size(), std::size_t{2});
    QCOMPARE(boxes.Seen()[0].title, kCompletionTitle);
    QCOMPARE(boxes.Seen()[1].icon, QMessageBox::Critical);
    // The expected text is built from ENOENT by the same fault-text functions the program uses.
    QCOMPARE(boxes.Seen()[1].text, QString::fromStdString(feedzone::FaultBoxText(feedzone::IoFaultMessage(ENOENT))));
    // The failed re-read keeps the list that was shown before.
    QCOMPARE(window.Entries("FileListBox1"), QStringList{QStringLiteral("kept.txt")});
    QCOMPARE(ReadFile(window.Folder().filePath(QStringLiteral("result.txt"))), DefaultReport());
}

// A folder opened again is read again: hidden entries stay out, names sort ignoring
// case, links to files count as files; a click on a file changes nothing.
void MainWindowTest::FolderListShowsThePathAndVisibleSubFolders()
{
    WindowUnderTest& window = Fixture();
    const QDir& folder = window.Folder();
    // The setup adds visible and hidden folders and files, plus a link to b.txt and a link to
    // "gone", a path that does not exist.
    for (const char* name : {"beta", "Alpha", ".hidden"}) {
        QVERIFY(folder.mkdir(QString::fromLatin1(name)));
    }
    for (const char* name : {"b.txt", "A.txt", ".secret"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("b.txt")), folder.filePath(QStringLiteral("c-link.txt"))));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("gone")), folder.filePath(QStringLiteral("dangling"))));
    // Entering Sub and returning re-reads the start folder, so entries made after the window
    // opened appear.
    DoubleClickEntry(window, "DirectoryListBox1", QStringLiteral("Sub"));
    DoubleClickEntry(window, "DirectoryListBox1", folder.dirName());

    // The folder list holds "/", then each component of the path, then the visible sub-folders
    // sorted without regard to case. For /tmp/abc that gives "/", "tmp", "abc", "Alpha", "beta",
    // "Sub"; ".hidden" is left out.
    QStringList expectedFolders{QStringLiteral("/")};
    expectedFolders << folder.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    expectedFolders << QStringLiteral("Alpha") << QStringLiteral("beta") << QStringLiteral("Sub");
    QCOMPARE(window.Entries("DirectoryListBox1"), expectedFolders);
    // c-link.txt is listed as a file. The dangling link and .secret are absent.
    const QStringList expectedFiles{QStringLiteral("A.txt"), QStringLiteral("b.txt"), QStringLiteral("c-link.txt")};
    QCOMPARE(window.Entries("FileListBox1"), expectedFiles);

    auto* files = window.Find<QListWidget>("FileListBox1");
    // Clicking b.txt, the second row, only selects it; Edit11 keeps "result.txt".
    QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::NoModifier,
                      files->visualItemRect(files->item(1)).center());
    QCOMPARE(files->currentItem()->text(), QStringLiteral("b.txt"));
    QCOMPARE(window.Find<QLineEdit>("Edit11")->text(), QStringLiteral("result.txt"));
}

void MainWindowTest::FolderThatCannotBeEnteredShowsTheFaultBox()
{
    WindowUnderTest& window = Fixture();
    const QStringList foldersBefore = window.Entries("DirectoryListBox1");
    // Sub is removed after the list was read, so the list still offers Sub but entering it fails
    // with ENOENT.
    QVERIFY(window.Folder().rmdir(QStringLiteral("Sub")));
    ModalBoxes boxes;
    boxes.Expect(ModalBoxes::PressEnter);
    DoubleClickEntry(window, "DirectoryListBox1", QStringLiteral("Sub"));
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    QCOMPARE(boxes.Seen()[0].title, Application::Title());
    QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.Seen()[0].text, QString::fromStdString(feedzone::FaultBoxText(feedzone::IoFaultMessage(ENOENT))));
    // After the failure the folder list and the current folder are the same as before the double
    // click.
    QCOMPARE(window.Entries("DirectoryListBox1"), foldersBefore);
    QCOMPARE(QDir::currentPath(), window.Folder().path());
}

void MainWindowTest::VolumesKeepTheirOwnFolder()
{
    WindowUnderTest& window = Fixture();
    const QString sub = window.Folder().filePath(QStringLiteral("Sub"));
    auto* drives = window.Find<DriveComboBox>("DriveComboBox1");
    // ShowVolumes replaces the box's entries with two volumes. The second has Sub as its mount
    // path, so it can be entered. The first is selected and shown as its path followed by its
    // label in brackets.
    drives->ShowVolumes({{QStringLiteral("/"), VolumeKind::Fixed, QStringLiteral("/dev/sda1"), QStringLiteral("main")},
                         {sub, VolumeKind::Ram, QStringLiteral("tmpfs"), QString()}});
    QCOMPARE(drives->currentIndex(), 0);
    QCOMPARE(drives->currentText(), QStringLiteral("/ [main]"));

    drives->setFocus(Qt::MouseFocusReason);
    // Down selects the second volume and makes its path the current folder. An empty label is
    // shown as "[]".
    window.Press(Qt::Key_Down);
    QCOMPARE(QDir::currentPath(), sub);
    QCOMPARE(drives->currentText(), sub + QStringLiteral(" []"));
    // Up returns to "/". The current folder becomes the start folder again, not "/", because the
    // first volume kept the folder it was left in.
    window.Press(Qt::Key_Up);
    QCOMPARE(QDir::currentPath(), window.Folder().path());
    QCOMPARE(window.Find<QListWidget>("DirectoryListBox1")->currentItem()->text(), window.Folder().dirName());
}

void MainWindowTest::FailedDriveChoiceStaysShown_data()
{
    QTest::addColumn<bool>("previousDrive");
    QTest::addColumn<int>("shownAfter");
    // shownAfter is the drive index expected at the end: 1 when the failed drive is picked again,
    // 0 when the previous drive is chosen.
    QTest::newRow("the failed drive chosen again") << false << 1;
    QTest::newRow("the previous drive chosen again") << true << 0;
}

// A drive that cannot be entered stays shown and counts as the selected one, so
// choosing it again does nothing; the folder browser stays where it was, also
// when the previous drive is chosen again.
void MainWindowTest::FailedDriveChoiceStaysShown()
{
    QFETCH(bool, previousDrive);
    QFETCH(int, shownAfter);
    WindowUnderTest& window = Fixture();
    // The second volume's path does not exist, so choosing it fails with ENOENT.
    const QString missing = window.Folder().filePath(QStringLiteral("Unplugged"));
    auto* drives = window.Find<DriveComboBox>("DriveComboBox1");
    drives->ShowVolumes({{QStringLiteral("/"), VolumeKind::Fixed, QStringLiteral("/dev/sda1"), QString()},
                         {missing, VolumeKind::Removable, QStringLiteral("/dev/sdb1"), QString()}});
    const QStringList foldersBefore = window.Entries("DirectoryListBox1");
    QFile file(window.Folder().filePath(QStringLiteral("kept.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // kept.txt and a refresh make the file list non-empty, so it can be seen to stay unchanged.
    window.Window().RefreshFileList();
    drives->setFocus(Qt::MouseFocusReason);
    ModalBoxes boxes;
    int indexWhileFaultShown = -1;
    boxes.Expect([&](QWidget& box) {
        // The handler records the index while the fault box is open; the failed drive is already
        // the one shown.
        indexWhileFaultShown = drives->currentIndex();
        ModalBoxes::PressEnter(box);
    });
    window.Press(Qt::Key_Down);
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    QCOMPARE(boxes.Seen()[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.Seen()[0].text, QString::fromStdString(feedzone::FaultBoxText(feedzone::IoFaultMessage(ENOENT))));
    QCOMPARE(indexWhileFaultShown, 1);
    QCOMPARE(drives->currentIndex(), 1);

    // The focus returns to the drive box after the fault box closes, possibly through a queued
    // event, so the check is retried.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(drives));
    if (previousDrive) {
        window.Press(Qt::Key_Up);
    } else {
        // The popup is opened and Return picks its current entry, the failed drive, again. The
        // final wait lets any change that choice would start run before the checks.
        drives->showPopup();
        QTRY_VERIFY(drives->view()->isVisible());
        QTest::keyClick(drives->view(), Qt::Key_Return);
        QTRY_VERIFY(!drives->view()->isVisible());
        QTest::qWait(50);
    }
    // Still only one box has been seen, so neither choice tried to enter the missing volume again.
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    QCOMPARE(drives->currentIndex(), shownAfter);
    // In both rows the current folder and both lists stay as they were before the drive box was
    // used.
    QCOMPARE(QDir::currentPath(), window.Folder().path());
    QCOMPARE(window.Entries("DirectoryListBox1"), foldersBefore);
    QCOMPARE(window.Entries("FileListBox1"), QStringList{QStringLiteral("kept.txt")});
}

void MainWindowTest::ScreenReaderNamesEachControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const struct {
        const char* control;
        const char* name;
    } controls[] = {
        {"Edit1", "Barrel Diameter (cm)"},
        {"Edit2", "Channel Height (cm)"},
        {"Edit3", "L/D (-)"},
        {"Edit4", "Screw Pitch (cm)"},
        {"Edit5", "Flight Width parallel to Screw Axis (cm)"},
        {"Edit6", "R.P.M. (rpm)"},
        {"Edit7", "Pressure Ratio (-)"},
        {"Edit8", "between Barrel and Solid [axial] (-)"},
        {"Edit9", "between Barrel and Solid [circum.] (-)"},
        {"Edit10", "between Screw and Solid (-)"},
        {"Edit11", "Save File Name"},
        {"DriveComboBox1", "Drive"},
        {"DirectoryListBox1", "Folders"},
        {"FileListBox1", "Files"},
    };
    for (const auto& control : controls) {
        QTest::newRow(control.control) << QString::fromLatin1(control.control) << QString::fromLatin1(control.name);
    }
}

// Each field is announced by its own label, not by the group box around it.
void MainWindowTest::ScreenReaderNamesEachControl()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    WindowUnderTest& window = Fixture();
    // Each control is looked up by its object name, and its accessible interface is queried from
    // it.
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(window.Window().findChild<QWidget*>(control));
    QVERIFY(accessible != nullptr);
    // The whole accessible name is compared, so any extra text from the surrounding group box
    // fails the row.
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

// Named "Drive", the box must still tell which drive it shows and offer its list.
void MainWindowTest::ScreenReaderHearsTheShownDriveAndCanOpenTheList()
{
    WindowUnderTest& window = Fixture();
    auto* drives = window.Find<DriveComboBox>("DriveComboBox1");
    // A single volume gives the box a known shown text.
    drives->ShowVolumes({{QStringLiteral("/"), VolumeKind::Fixed, QStringLiteral("/dev/sda1"), QStringLiteral("main")}});
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(drives);
    QCOMPARE(accessible->role(), QAccessible::ComboBox);
    // The accessible value is the shown entry's text, while the name stays "Drive".
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("/ [main]"));
    // The box's only accessible child is its popup list view, named "Drives", which must also be
    // found again at index 0.
    QCOMPARE(accessible->childCount(), 1);
    QCOMPARE(accessible->child(0)->object(), drives->view());
    QCOMPARE(accessible->child(0)->text(QAccessible::Name), QStringLiteral("Drives"));
    QCOMPARE(accessible->indexOfChild(accessible->child(0)), 0);

    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    // The show-menu action toggles the popup. The first call opens the list and marks the box
    // expanded; the second call closes it.
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(drives->view()->isVisible());
    QVERIFY(accessible->state().expanded);
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(!drives->view()->isVisible());
}

int main(int argc, char** argv)
{
    // No locale is given, so RunWindowTests uses its default "C.UTF-8".
    return RunWindowTests<MainWindowTest>(argc, argv);
}

#include "main_window_test.moc"
