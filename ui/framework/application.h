// The application object: the title taken from the executable's name, the forms it
// creates and owns (the first main window form is the main form) and the event loop
// that runs until the main form closes.
#pragma once

#include "ui/framework/form.h"
#include "ui/framework/message_boxes.h"

#include <QApplication>
#include <QFont>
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

// Holds the application font at the forms' face for as long as it lives. Qt's
// text fields lay out their text in the application font before they take their
// form's, and so would load a face that the window never shows.
class FormFaceAsApplicationFont {
public:
    FormFaceAsApplicationFont();
    ~FormFaceAsApplicationFont();
    FormFaceAsApplicationFont(const FormFaceAsApplicationFont&) = delete;
    FormFaceAsApplicationFont& operator=(const FormFaceAsApplicationFont&) = delete;

private:
    QFont m_applicationFont;
};

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // The caption of every message box and of the fault box.
    static QString Title();

    // Creates a form hidden and stores it in reference; the first Form created is
    // the main form, and closing it ends the event loop. A fault that leaves the
    // form's constructor is shown in the fault box and leaves reference as it was.
    // The application font is the forms' face only while the form is built.
    template <typename FormClass>
    void CreateForm(FormClass*& reference)
    {
        GuardEventHandler([this, &reference] {
            const FormFaceAsApplicationFont formFace;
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
