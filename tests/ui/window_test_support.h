// A fresh main window and completion dialog per test, started in a temporary
// folder that holds one sub-folder "Sub", with helpers to find controls and to
// drive the keyboard.
#pragma once

#include "ui/forms/CalcFinished.h"
#include "ui/forms/main_window.h"
#include "modal_boxes.h"

#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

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

// The bytes of a file, empty when it cannot be read.
QByteArray ReadFile(const QString& path);
