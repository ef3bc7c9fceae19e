// Start-up: the application object, the main window, the completion dialog created
// hidden and handed to the main window, and the event loop until the main window
// closes.
#include "ui/forms/CalcFinished.h"
#include "ui/forms/main_window.h"
#include "ui/framework/application.h"

int main(int argc, char** argv)
{
    Application application(argc, argv);
    application.CreateForm(Form1);
    application.CreateForm(FinishForm);
    if (Form1 != nullptr && FinishForm != nullptr) {
        Form1->SetCompletionDialog(*FinishForm);
    }
    return application.Run();
}
