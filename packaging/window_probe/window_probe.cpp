// A Qt generic plugin for the package check: loaded into an installed program, it
// waits until a top-level window with the title it was given is exposed, prints
// that title on standard output and ends the program's event loop.
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QString>
#include <QWindow>

#include <cstdio>
#include <utility>

namespace {

class WindowProbe : public QObject {
public:
    explicit WindowProbe(QString title) : m_title(std::move(title)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !m_seen) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window != nullptr && window->isTopLevel() && window->isExposed() && window->title() == m_title) {
                m_seen = true;
                std::fputs(("shown: " + m_title.toUtf8() + '\n').constData(), stdout);
                std::fflush(stdout);
                QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    QString m_title;
    bool m_seen = false;
};

} // namespace

class WindowProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_probe.json")

public:
    QObject* create(const QString& key, const QString& expectedTitle) override
    {
        if (key.compare(QStringLiteral("feedzonewindowprobe"), Qt::CaseInsensitive) != 0) {
            return nullptr;
        }
        auto* probe = new WindowProbe(expectedTitle);
        QCoreApplication::instance()->installEventFilter(probe);
        return probe;
    }
};

#include "window_probe.moc"
