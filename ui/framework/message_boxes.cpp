/*
 * Shows modal boxes with the application title and one OK button that Enter and Escape both press,
 * centred on the primary screen; the fault box adds the critical icon and turns the fault message
 * into the box text.
 */
#include "ui/framework/message_boxes.h"

#include "messages/fault_text.h"
#include "ui/framework/application.h"
#include "ui/framework/screen_centre.h"

#include <QMessageBox>
#include <QPointer>
#include <QShowEvent>

namespace {

// A message box centred on the screen rather than over the active window.
class ScreenCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        // Spontaneous shows come from the window system, such as restoring a minimised box; only
        // shows the program makes centre it, after the base class has shown it.
        if (!event->spontaneous()) {
            CentreOnScreen(*this);
        }
    }
};

void ShowBox(QMessageBox::Icon icon, const QString& text)
{
    // QPointer turns null if that window is destroyed while the box runs, so no deleted window is
    // activated.
    QPointer<QWidget> previous = QApplication::activeWindow();
    ScreenCentredBox box(icon, Application::Title(), text, QMessageBox::Ok);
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
