#include "web/module/page_front_end.h"

#include "messages/fault_text.h"
#include "model/number_text.h"
#include "model/parameter_table.h"
#include "run/texts_front_end.h"

namespace feedzone::web {

namespace {

// The name the download gets; the run only passes it to its store.
constexpr std::string_view kReportFileName = "result.txt";

// The shortest text of each value, as the page's fields hand them to the run.
ParameterTexts TextsOf(const OperatingParameters& params)
{
    ParameterTexts texts;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        texts[i] = ShortestNumberText(params.*kParameters[i].field);
    }
    return texts;
}

} // namespace

PageRun RunForPage(const OperatingParameters& params)
{
    TextsFrontEnd frontEnd(std::string(kReportFileName), TextsOf(params));
    PageRun run;
    run.outcome = CalculationRun(frontEnd, '.', ReportIntoMemory(run.report));
    run.windowMessage = WindowText(run.outcome, frontEnd.LastMessage());
    return run;
}

} // namespace feedzone::web
