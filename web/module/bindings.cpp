// The module's exports to JavaScript: each takes and returns a JSON text, but
// evaluateSets, which takes and returns typed arrays, and map, which gives its
// picture's image data as one. The long runs (sweep, uncertainty, its band and
// the map) take a function as well, called with how far they have come (done,
// total) as they work.
#include "web/module/map_results.h"
#include "web/module/page_api.h"
#include "web/module/set_results.h"

#include <emscripten/bind.h>

namespace {

using feedzone::RunProgress;
using feedzone::web::PageProgress;

PageProgress Reporter(const emscripten::val& report)
{
    return [report](const RunProgress& progress) { report(progress.done, progress.total); };
}

template <typename Answer, Answer (*Run)(const std::string&, const PageProgress&)>
Answer WithProgress(const std::string& request, const emscripten::val& report)
{
    return Run(request, Reporter(report));
}

} // namespace

EMSCRIPTEN_BINDINGS(feedzone)
{
    using namespace feedzone::web;
    emscripten::function("pageTables", &PageTables);
    emscripten::function("readNumber", &ReadNumberRequest);
    emscripten::function("evaluate", &EvaluateRequest);
    emscripten::function("sweep", &WithProgress<std::string, &SweepRequestAnswer>);
    emscripten::function("sweepCsv", &SweepCsvRequest);
    emscripten::function("solve", &SolveRequestAnswer);
    emscripten::function("sensitivity", &SensitivityRequestAnswer);
    emscripten::function("evaluateSets", &EvaluateSets);
    emscripten::function("map", &WithProgress<emscripten::val, &MapPicture>);
    emscripten::function("uncertainty", &WithProgress<std::string, &UncertaintyRequestAnswer>);
    emscripten::function("uncertaintyBand", &WithProgress<std::string, &UncertaintyBandAnswer>);
}
