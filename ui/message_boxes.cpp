/*
 * Shows modal boxes with the application title and one OK button as default and escape, the
 * critical icon for faults; afterwards the window active before is activated again if it still
 * exists.
 */
#include "message_boxes.h"

#include "application.h"
#include "model/fault.h"

#include <QMessageBox>
#include <QPointer>

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& text)
{
    QPointer<QWidget> previous = QApplication::activeWindow();
    QMessageBox box(icon, Application::Title(), text, QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    if (previous) {
        previous->activateWindow();
    }
}

} // namespace

void ShowMessageBox(const QString& text)
{
    ShowBox(QMessageBox::NoIcon, text);
}

void ShowFaultBox(std::string_view message)
{
    ShowBox(QMessageBox::Critical, QString::fromStdString(feedzone::FaultBoxText(message)));
}
