// A fresh main window and completion dialog per test, started in a temporary
// folder that holds one sub-folder "Sub", with helpers to find controls and to
// drive the keyboard; a test class that opens one for each of its functions; and
// the runner that pins the platform and the locale for a window test program.
#pragma once

#include "ui/forms/CalcFinished.h"
#include "ui/forms/main_window.h"
#include "ui/framework/application.h"
#include "tests/support/modal_boxes.h"

#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

class WindowUnderTest {
public:
    // moveToStartFolder runs in the temporary folder before the window is created
    // and may make another folder current to start the window in.
    explicit WindowUnderTest(const std::function<void()>& moveToStartFolder = {});
    ~WindowUnderTest();

    bool Opened() const { return m_opened; }
    const QDir& Folder() const { return m_folder; }
    TForm1& Window() const { return *m_window; }
    TFinishForm& CompletionDialog() const { return *m_dialog; }
    bool WindowAlive() const { return !m_window.isNull(); }

    template <typename Control>
    Control* Find(const char* name) const
    {
        return m_window->findChild<Control*>(QString::fromLatin1(name));
    }

    // A key press sent to whichever control has the focus, as a keyboard would.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;

    QStringList Entries(const char* listName) const;

private:
    QTemporaryDir m_temporary;
    QDir m_folder;
    QString m_previousFolder;
    QPointer<TForm1> m_window;
    QPointer<TFinishForm> m_dialog;
    bool m_opened = false;
};

// Opens a window before each test function and destroys it after the function.
class WindowTestCase : public QObject {
    Q_OBJECT

protected:
    WindowUnderTest& Fixture() const { return *m_window; }

private slots:
    void init();
    void cleanup();

private:
    std::unique_ptr<WindowUnderTest> m_window;
};

// The offscreen platform and the locale, set before the application object exists
// so that neither comes from the environment the tests run in.
void PinWindowTestEnvironment(const char* locale);

// Runs the functions of a test class in an application object on the offscreen
// platform under the given locale.
template <typename Test>
int RunWindowTests(int argc, char** argv, const char* locale = "C.UTF-8")
{
    PinWindowTestEnvironment(locale);
    Application application(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// The bytes of a file, empty when it cannot be read.
QByteArray ReadFile(const QString& path);
