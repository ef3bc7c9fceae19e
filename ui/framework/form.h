// The form every window of the program derives from: a top-level window built from
// its Designer definition, with a default button, access keys that buttons also take
// without Alt, Escape ignored, modal showing, centring on first show and a close
// request that asks the form's handler what to do.
#pragma once

#include <QPointer>
#include <QWidget>

class QEventLoop;
class QPushButton;

class Form : public QWidget {
    Q_OBJECT

public:
    enum class CloseAction { Hide, Free };

    explicit Form(QWidget* parent = nullptr);

    // Enter pressed on any control that does not take Enter itself clicks it.
    void SetDefaultButton(QPushButton* button);

    // Shows the form, its frame centred on the screen the first time; the first tab
    // stop receives the focus as if entered from the keyboard.
    void Show();

    // Shows the form application-modal and returns once it has been hidden again;
    // the window that was active before gets the focus back.
    void ShowModal();

signals:
    // Every close request; the handler may choose to free the form.
    void Closing(Form::CloseAction& action);
    // After the form has closed.
    void Closed();
    // The system's regional settings have changed.
    void LocaleChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Applies what the definition gives as dynamic properties: the character height
    // fontPixelSize, the text colour fontColor and fitWidth, which keeps a label's
    // text within its defined width. The face is the form's. Done when the form is
    // first polished, so a form created hidden loads its faces only when shown.
    void ApplyDefinitionFonts();
    void FocusFirstTabStop();
    bool ClickButtonWithAccessKey(int key);

    QPointer<QPushButton> m_defaultButton;
    QEventLoop* m_modalLoop = nullptr;
    bool m_placed = false;
    bool m_fontsApplied = false;
};
