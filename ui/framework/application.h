// The application object: the title taken from the executable's name, the forms it
// creates and owns (the first main window form is the main form) and the event loop
// that runs until the main form closes.
#pragma once

#include "ui/framework/form.h"
#include "ui/framework/message_boxes.h"

#include <QApplication>
#include <QPointer>
#include <QString>

#include <exception>
#include <string>
#include <utility>
#include <vector>

// The executable's file name without its folder, cut at its first "." and with
// every character after the first in lower case.
QString ApplicationTitleFromPath(const QString& executablePath);

// Shows the fault box once the event loop runs, that is after window has been
// shown, and gives window the focus back afterwards.
void ShowFaultBoxOnceRunning(QWidget* window, std::string message);

// Runs one step of creating window; a fault that leaves it is shown in the fault
// box once the window is up, and the start-up goes on.
template <typename Step>
void GuardStartUpStep(QWidget* window, Step&& step) noexcept
{
    try {
        std::forward<Step>(step)();
    } catch (const std::exception& fault) {
        ShowFaultBoxOnceRunning(window, feedzone::FaultMessage(fault));
    }
}

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // The caption of every message box and of the fault box.
    static QString Title();

    // Creates a form hidden and stores it in reference; the first Form created is
    // the main form, and closing it ends the event loop. A fault that leaves the
    // form's constructor is shown in the fault box and leaves reference as it was.
    template <typename FormClass>
    void CreateForm(FormClass*& reference)
    {
        GuardEventHandler([this, &reference] {
            auto* form = new FormClass();
            reference = form;
            AdoptForm(form);
        });
    }

    // Shows the main form centred and runs the event loop until it closes; the
    // forms are destroyed before this returns 0.
    int Run();

private:
    void AdoptForm(Form* form);
    void AdoptForm(QWidget* form);
    void DestroyForms();

    QPointer<Form> m_mainForm;
    std::vector<QPointer<QWidget>> m_forms;
};
