/*
 * Sets up the application: its style, its window icon, the ignored file-size signal and the title
 * derived from the executable path. Forms are adopted in creation order, the first Form becomes
 * the main form whose Closed ends the loop, and all are deleted in reverse order when Run ends or
 * the application is destroyed.
 */
#include "ui/framework/application.h"

#include "ui/framework/form_common.h"
#include "ui/framework/resource_images.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <utility>

QString ApplicationTitleFromPath(const QString& executablePath)
{
    const QString fileName = QFileInfo(executablePath).fileName();
    // Example: "/opt/FEEDZONE.bin" gives the stem "FEEDZONE" and the title "Feedzone"; a name
    // without a dot stays whole, as indexOf gives -1 and left(-1) returns the whole string.
    const QString stem = fileName.left(fileName.indexOf(QLatin1Char('.')));
    if (stem.isEmpty()) {
        return stem;
    }
    return stem.left(1) + stem.mid(1).toLower();
}

void ShowFaultBoxOnceRunning(QWidget* window, std::string message)
{
    // A zero-delay timer fires only once the event loop runs; with window as context, it is
    // dropped if the window is gone first.
    QTimer::singleShot(0, window, [window, message = std::move(message)] {
        ShowFaultBox(message);
        window->activateWindow();
    });
}

FormFaceAsApplicationFont::FormFaceAsApplicationFont() : m_applicationFont(QApplication::font())
{
    QApplication::setFont(FormFont());
}

FormFaceAsApplicationFont::~FormFaceAsApplicationFont()
{
    QApplication::setFont(m_applicationFont);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // A report that outgrows the user's file-size limit must end in the fault box
    // with the write's error, not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
    setStyle(QStringLiteral("windows"));
    // Closing the last window does not quit; only the main form's Closed does.
    setQuitOnLastWindowClosed(false);
    setWindowIcon(ResourceIcon({QStringLiteral("icon")}));
}

Application::~Application()
{
    DestroyForms();
}

QString Application::Title()
{
    return ApplicationTitleFromPath(applicationFilePath());
}

void Application::AdoptForm(Form* form)
{
    // Only the first Form adopted while no main form is held becomes the main form.
    if (m_mainForm.isNull()) {
        m_mainForm = form;
        connect(form, &Form::Closed, this, &QCoreApplication::quit);
    }
    AdoptForm(static_cast<QWidget*>(form));
}

void Application::AdoptForm(QWidget* form)
{
    m_forms.emplace_back(form);
}

int Application::Run()
{
    if (m_mainForm) {
        m_mainForm->Show();
        exec();
    }
    // Runs the deferred deletes, such as a form freed on close, first; the QPointers of forms
    // deleted that way turn null and are skipped below.
    sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DestroyForms();
    return 0;
}

void Application::DestroyForms()
{
    // Deletes in reverse creation order, and a null pointer is a no-op; the list is emptied, so
    // the destructor's second call does nothing.
    std::for_each(m_forms.rbegin(), m_forms.rend(), [](QPointer<QWidget>& form) { delete form.data(); });
    m_forms.clear();
}
