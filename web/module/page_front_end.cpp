#include "web/module/page_front_end.h"

#include "messages/fault_text.h"
#include "model/number_text.h"
#include "model/parameter_table.h"

namespace feedzone::web {

namespace {

// The name the download gets; the run only passes it to its store.
constexpr std::string_view kReportFileName = "result.txt";

} // namespace

PageFrontEnd::PageFrontEnd(const OperatingParameters& params)
{
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        m_texts[i] = ShortestNumberText(params.*kParameters[i].field);
    }
}

std::string PageFrontEnd::GetReportFileName()
{
    return std::string(kReportFileName);
}

ParameterTexts PageFrontEnd::GetParameterTexts()
{
    return m_texts;
}

void PageFrontEnd::ShowMessage(std::string_view text)
{
    m_lastMessage = std::string(text);
}

void PageFrontEnd::ShowCompletionDialog()
{
}

void PageFrontEnd::RefreshFileList()
{
}

PageRun RunForPage(const OperatingParameters& params)
{
    PageFrontEnd frontEnd(params);
    PageRun run;
    run.outcome = CalculationRun(frontEnd, '.', ReportIntoMemory(run.report));
    if (const std::optional<std::string> fault = RunFaultMessage(run.outcome)) {
        run.windowMessage = FaultBoxText(*fault);
    } else if (run.outcome.ending != RunEnding::Success) {
        run.windowMessage = frontEnd.LastMessage();
    }
    return run;
}

} // namespace feedzone::web
