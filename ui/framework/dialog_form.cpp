#include "ui/framework/dialog_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

DialogForm::DialogForm(QWidget* parent) : QDialog(parent), m_common(*this) {}

void DialogForm::ShowModal()
{
    QPointer<QWidget> previous = QApplication::activeWindow();
    setWindowModality(Qt::ApplicationModal);
    m_common.Show();
    exec();
    if (previous) {
        previous->activateWindow();
    }
}

bool DialogForm::event(QEvent* event)
{
    if (m_common.Event(*event)) {
        return true;
    }
    return QDialog::event(event);
}

// The dialog's own keys: Enter for the default button and Escape, which a dialog
// would otherwise take as a rejection, stay with the form.
void DialogForm::keyPressEvent(QKeyEvent* event)
{
    if (!m_common.KeyPress(*event)) {
        QDialog::keyPressEvent(event);
    }
}
