// The main window: the ten parameter fields, the folder browser, the report name
// and the OK and Close buttons. OK hands the window to the calculation run as its
// front end; faults that leave the run are shown in the fault box.
#pragma once

#include "run/calculation_run.h"
#include "ui/framework/form.h"
#include "ui_main_window.h"

#include <QPointer>

class DialogForm;

class TForm1 : public Form, public feedzone::RunFrontEnd {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The dialog shown modally once a run has written its whole report.
    void SetCompletionDialog(DialogForm& dialog);

    std::string GetReportFileName() override;
    feedzone::ParameterTexts GetParameterTexts() override;
    void ShowMessage(std::string_view text) override;
    void ShowCompletionDialog() override;
    void RefreshFileList() override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
    Form::CloseAction FormClose();
    void ReadDecimalSeparator();

    Ui::TForm1 m_ui;
    char m_decimalSeparator = '.';
    QPointer<DialogForm> m_completionDialog;
};

extern TForm1* Form1;
