// The module's exports to JavaScript: each takes and returns a JSON text, but
// evaluateSets, which takes and returns typed arrays, and map, which gives its
// picture's image data as one.
#include "web/module/map_results.h"
#include "web/module/page_api.h"
#include "web/module/set_results.h"

#include <emscripten/bind.h>

EMSCRIPTEN_BINDINGS(feedzone)
{
    emscripten::function("pageTables", &feedzone::web::PageTables);
    emscripten::function("readNumber", &feedzone::web::ReadNumberRequest);
    emscripten::function("evaluate", &feedzone::web::EvaluateRequest);
    emscripten::function("sweep", &feedzone::web::SweepRequestAnswer);
    emscripten::function("sweepCsv", &feedzone::web::SweepCsvRequest);
    emscripten::function("solve", &feedzone::web::SolveRequestAnswer);
    emscripten::function("sensitivity", &feedzone::web::SensitivityRequestAnswer);
    emscripten::function("evaluateSets", &feedzone::web::EvaluateSets);
    emscripten::function("map", &feedzone::web::MapPicture);
    emscripten::function("uncertainty", &feedzone::web::UncertaintyRequestAnswer);
}
