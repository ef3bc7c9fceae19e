// What every form of the program does, whichever Qt window it is built on: the
// faces, colours and images of its Designer definition, a default button, access
// keys that buttons also take without Alt, Escape ignored, and centring on its
// first show.
#pragma once

#include <QFont>
#include <QPointer>

class QEvent;
class QKeyEvent;
class QPushButton;
class QWidget;

// The window's face at the forms' base height of 12 pixels.
QFont FormFont();

class FormCommon {
public:
    // Gives form the window's face and background.
    explicit FormCommon(QWidget& form);

    // Enter pressed on any control that does not take Enter itself clicks it.
    void SetDefaultButton(QPushButton* button);

    // Shows the form, its frame centred on the screen the first time; the first tab
    // stop receives the focus as if entered from the keyboard.
    void Show();

    // Applies the definition's fonts and images when the form is first polished.
    // Qt asks every new widget to polish itself once the event loop runs; a form
    // that is still hidden declines, so that it loads its faces and images only
    // when it is first shown. True when the event is taken.
    bool Event(const QEvent& event);

    // True when the key was the form's to handle: Enter, Escape, or the access key
    // of a button pressed without Alt while a button has the focus.
    bool KeyPress(const QKeyEvent& event);

private:
    // Applies what the definition gives as dynamic properties: the character height
    // fontPixelSize, the text colour fontColor, fitWidth, which keeps a label's text
    // within its defined width, a button's glyph and a label's picture. The face is
    // the form's. Done when the form is first polished.
    void ApplyDefinitionProperties();
    void FocusFirstTabStop();
    bool ClickButtonWithAccessKey(int key);

    QWidget& m_form;
    QPointer<QPushButton> m_defaultButton;
    bool m_placed = false;
    bool m_propertiesApplied = false;
};
