// The completion dialog: shown modally by the main window after a run has written
// its whole report, closed by OK, Enter, Space, its close box or Alt+F4.
#pragma once

#include "ui/framework/dialog_form.h"
#include "ui_CalcFinished.h"

class TFinishForm : public DialogForm {
    Q_OBJECT

public:
    explicit TFinishForm(QWidget* parent = nullptr);

private:
    void BitBtn1Click();

    Ui::TFinishForm m_ui;
};

extern TFinishForm* FinishForm;
