#include "cli/plot/offscreen_application.h"

namespace feedzone::cli {

namespace {

// Keeps Qt's own notes (such as a missing runtime folder) off standard error,
// where every line is the program's; failures are reported by the caller.
void KeepSeriousMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        qt_message_output(type, context, message);
    }
}

} // namespace

OffscreenApplication::OffscreenApplication() : m_previousHandler(qInstallMessageHandler(KeepSeriousMessages))
{
    if (QApplication::instance() != nullptr) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    m_application = std::make_unique<QApplication>(m_argc, m_argv.data());
}

OffscreenApplication::~OffscreenApplication()
{
    qInstallMessageHandler(m_previousHandler);
}

} // namespace feedzone::cli
