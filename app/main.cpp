// Start-up: the application object, the main window, the completion dialog created
// hidden, and the event loop until the main window closes.
#include "CalcFinished.h"
#include "application.h"
#include "main_window.h"

int main(int argc, char** argv)
{
    Application application(argc, argv);
    application.CreateForm(Form1);
    application.CreateForm(FinishForm);
    return application.Run();
}
