#include "ui/framework/screen_centre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

QMargins FrameMargins(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

// While the window manager is still building the frame, the margins read from it
// can come out negative.
bool Framed(const QMargins& margins)
{
    return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
           margins.bottom() >= 0;
}

// Before the window manager has framed a window its frame is the window itself,
// and a move places the window; afterwards it places the frame.
void CentreFrame(QWidget& window, const QMargins& margins)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize frame = window.size().grownBy(margins);
    const QPoint topLeft(area.x() + (area.width() - frame.width()) / 2,
                         area.y() + (area.height() - frame.height()) / 2);
    if (margins.isNull()) {
        window.move(topLeft);
    } else {
        window.windowHandle()->setFramePosition(topLeft);
    }
}

// Watches a shown window until the window manager has framed it, centres it once
// more by its whole frame and then goes; hiding the window ends the watch, so that
// a window shown again stays where it was left. Geometry that the window system
// reports late may pass through a size the window no longer has; the watch waits
// until the window is back at the size it was centred with.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(QWidget& window) : QObject(&window), m_window(window), m_size(window.size())
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window) {
            return false;
        }
        if (event->type() == QEvent::Hide) {
            Stop();
            return false;
        }
        const QMargins margins = FrameMargins(m_window);
        if (m_window.isVisible() && Framed(margins) && m_window.size() == m_size) {
            Stop();
            CentreFrame(m_window, margins);
        }
        return false;
    }

private:
    void Stop()
    {
        m_window.removeEventFilter(this);
        deleteLater();
    }

    QWidget& m_window;
    QSize m_size;
};

} // namespace

void CentreOnScreen(QWidget& window)
{
    const QMargins margins = FrameMargins(window);
    CentreFrame(window, Framed(margins) ? margins : QMargins());
    if (!Framed(margins)) {
        new FrameWatch(window);
    }
}
