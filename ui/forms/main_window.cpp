/*
 * Builds the main window and serves as the calculation run's front end: it hands over the report
 * name and the ten parameter texts, shows messages and the completion dialog and rereads the file
 * list. OK starts a run with the decimal separator read from the system locale, kept current
 * through LocaleChanged; Close closes the form, which is then freed.
 */
#include "ui/forms/main_window.h"

#include "ui/framework/application.h"
#include "ui/framework/dialog_form.h"
#include "ui/framework/message_boxes.h"

#include "messages/fault_text.h"
#include "report_file/report_writer.h"

#include <optional>
#include <string>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : Form(parent)
{
    m_ui.setupUi(this);
    SetDefaultButton(m_ui.BitBtn1);
    // The start folder may be one that cannot be read: the lists then show what
    // they can and the fault box follows once the window is up.
    GuardStartUpStep(this, [this] { m_ui.DirectoryListBox1->SetFileList(m_ui.FileListBox1); });
    // The drive box reads the folder list's folder, so it is linked after the folder list has been
    // set up.
    m_ui.DriveComboBox1->SetDirList(m_ui.DirectoryListBox1);
    ReadDecimalSeparator();
    connect(m_ui.BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(m_ui.BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    SetCloseHandler([this] { return FormClose(); });
    connect(this, &Form::LocaleChanged, this, &TForm1::ReadDecimalSeparator);
}

void TForm1::SetCompletionDialog(DialogForm& dialog)
{
    m_completionDialog = &dialog;
}

std::string TForm1::GetReportFileName()
{
    return m_ui.Edit11->text().toStdString();
}

feedzone::ParameterTexts TForm1::GetParameterTexts()
{
    const QLineEdit* const fields[] = {m_ui.Edit1, m_ui.Edit2, m_ui.Edit3, m_ui.Edit4, m_ui.Edit5,
                                       m_ui.Edit6, m_ui.Edit7, m_ui.Edit8, m_ui.Edit9, m_ui.Edit10};
    feedzone::ParameterTexts texts;
    // The loop runs to texts.size(), so fields must hold at least that many entries; it holds ten.
    for (std::size_t index = 0; index < texts.size(); ++index) {
        texts[index] = fields[index]->text().toStdString();
    }
    return texts;
}

void TForm1::ShowMessage(std::string_view text)
{
    ShowMessageBox(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TForm1::ShowCompletionDialog()
{
    // m_completionDialog is a QPointer, so a dialog that was never set or is already destroyed is
    // skipped.
    if (m_completionDialog) {
        m_completionDialog->ShowModal();
    }
}

void TForm1::RefreshFileList()
{
    m_ui.FileListBox1->Read();
}

void TForm1::BitBtn1Click()
{
    GuardEventHandler([this] {
        const feedzone::RunOutcome outcome = feedzone::CalculationRun(*this, m_decimalSeparator);
        // Only a run that ends in a fault yields a message; any other outcome shows nothing here.
        if (const std::optional<std::string> fault = feedzone::RunFaultMessage(outcome)) {
            ShowFaultBox(*fault);
        }
    });
}

void TForm1::BitBtn2Click()
{
    close();
}

Form::CloseAction TForm1::FormClose()
{
    // Closing thus deletes the window; as the main form, its Closed signal also ends the event
    // loop.
    return Form::CloseAction::Free;
}

void TForm1::ReadDecimalSeparator()
{
    // The locale's decimal point comes as UTF-8 text, which may be more than one byte;
    // DecimalSeparatorOf turns it into the single char passed to every run.
    m_decimalSeparator = feedzone::DecimalSeparatorOf(QLocale::system().decimalPoint().toUtf8().toStdString());
}
