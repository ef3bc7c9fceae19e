/*
 * Builds a TForm1 main window with a TFinishForm completion dialog inside a temporary folder that
 * holds a Sub folder and is made current. A callback may first move to another folder.
 * WindowTestCase creates one window per test in init and drops it in cleanup.
 */
#include "tests/support/window_test_support.h"

#include "ui/forms/CalcFinished.h"
#include "ui/forms/main_window.h"

#include <QApplication>
#include <QFile>
#include <QTest>

WindowUnderTest::WindowUnderTest(const std::function<void()>& moveToStartFolder)
    : m_folder(QFileInfo(m_temporary.path()).canonicalFilePath()), m_previousFolder(QDir::currentPath())
{
    m_folder.mkdir(QStringLiteral("Sub"));
    QDir::setCurrent(m_folder.path());
    if (moveToStartFolder) {
        moveToStartFolder();
    }
    // The window is created only after the folder change and the callback have run.
    m_window = new TForm1();
    m_dialog = new TFinishForm();
    m_window->SetCompletionDialog(*m_dialog);
    m_window->Show();
    m_opened = QTest::qWaitForWindowActive(m_window.data());
}

WindowUnderTest::~WindowUnderTest()
{
    delete m_window.data();
    delete m_dialog.data();
    // The previous folder is restored only after both widgets are deleted.
    QDir::setCurrent(m_previousFolder);
}

void WindowUnderTest::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    // Keys go to whatever has focus, falling back to the window itself.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : m_window.data(), key, modifiers);
}

QStringList WindowUnderTest::Entries(const char* listName) const
{
    QStringList entries;
    const auto* list = Find<QListWidget>(listName);
    for (int row = 0; row < list->count(); ++row) {
        entries << list->item(row)->text();
    }
    return entries;
}

void WindowTestCase::init()
{
    m_window = std::make_unique<WindowUnderTest>();
    // If the window never became active, the test fails here.
    QVERIFY(m_window->Opened());
}

void WindowTestCase::cleanup()
{
    m_window.reset();
}

void PinWindowTestEnvironment(const char* locale)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", locale);
    qputenv("LC_NUMERIC", locale);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
