// The main window: the ten parameter fields, the folder browser, the report name
// and the OK and Close buttons. OK hands the window to the calculation run as its
// front end; faults that leave the run are shown in the fault box.
#pragma once

#include "run/calculation_run.h"
#include "ui/framework/form.h"
#include "ui_main_window.h"

// The decimal separator of a locale as the number reader and writer take it: its
// decimal point, or "." when that is longer than one byte.
char DecimalSeparatorOf(const QLocale& locale);

class TForm1 : public Form, public feedzone::RunFrontEnd {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    std::string GetReportFileName() override;
    feedzone::ParameterTexts GetParameterTexts() override;
    void ShowMessage(std::string_view text) override;
    void ShowCompletionDialog() override;
    void RefreshFileList() override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
    void FormClose(Form::CloseAction& action);
    void ReadDecimalSeparator();

    Ui::TForm1 m_ui;
    char m_decimalSeparator = '.';
};

extern TForm1* Form1;
