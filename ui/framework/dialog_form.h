// The form a dialog derives from: a Qt dialog built from its Designer definition
// with the common form behaviour, shown application-modal in the dialog's own
// event loop. Escape does not close it; its close box and Alt+F4 hide it.
#pragma once

#include "ui/framework/form_common.h"

#include <QDialog>

class DialogForm : public QDialog {
    Q_OBJECT

public:
    explicit DialogForm(QWidget* parent = nullptr);

    void SetDefaultButton(QPushButton* button) { m_common.SetDefaultButton(button); }

    // Shows the dialog application-modal, centred the first time and where it was
    // left every later time, and returns once it has been closed; the window that
    // was active before gets the focus back.
    void ShowModal();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FormCommon m_common;
};
