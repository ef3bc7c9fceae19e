/*
 * Sets up the completion dialog at its designed size, fixed, with OK as the default button, which
 * closes it.
 */
#include "ui/forms/CalcFinished.h"

TFinishForm* FinishForm = nullptr;

TFinishForm::TFinishForm(QWidget* parent) : DialogForm(parent)
{
    m_ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    SetDefaultButton(m_ui.BitBtn1);
    connect(m_ui.BitBtn1, &QPushButton::clicked, this, &TFinishForm::BitBtn1Click);
}

void TFinishForm::BitBtn1Click()
{
    close();
}
