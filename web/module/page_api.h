// What the page asks of the core, each request and answer a JSON text, so that
// the page's script and the Node tests speak to the module alike. Parameter
// texts are read with "." and also "," as decimal separator; numbers come back
// as JSON numbers that read to the same doubles, with texts formatted as the
// report, the explanations and feedzone-cli show them.
#pragma once

#include "analysis/run_control.h"

#include <functional>
#include <string>

namespace feedzone::web {

// Hears how far a long request has come; the page's worker passes it on.
using PageProgress = std::function<void(const RunProgress&)>;

// The parameter table, the cases' names and the plot's colours, for building the page.
std::string PageTables();

// {"text"} -> {"value"} or {"error"}: one number as the page's fields read it.
std::string ReadNumberRequest(const std::string& request);

// {"texts": [ten], "bulkDensity": text or ""} -> each field's reading and, when
// all read, the zone report as feedzone-cli limits --format json gives it, the
// table rows, the run's ending in words and the report file's bytes.
std::string EvaluateRequest(const std::string& request);

// {"texts", "bulkDensity", "parameter", "from", "to", "steps", "log"} -> per
// case the pieces of its curve ({"x", "Q"} each) as feedzone-cli's plot draws
// them, the shaded ranges, and the axes "x" and "y" ({"low", "high", "log",
// "ticks": [{"at" (fraction of the axis), "label"}]}), with a bulk density
// also "mass", the output axis in kg/h; or {"error", "field"}.
std::string SweepRequestAnswer(const std::string& request, const PageProgress& progress);

// The same request -> {"csv"}: the table feedzone-cli sweep writes; or {"error"}.
std::string SweepCsvRequest(const std::string& request);

// {"texts", "parameter", "from", "to", "case", "target", "unit" ("cm3/s" or
// "kg/h"), "bulkDensity", "log", "any"} -> {"solution": feedzone-cli solve's
// JSON object, "text": its text, "rounded": {"value", "Q", "kgPerHour"} in six
// significant digits} or {"error", "field"}, the faults in the words of every
// front end's solve.
std::string SolveRequestAnswer(const std::string& request);

// {"texts", "case" (1 to 4), "change" (a fraction)} -> the tornado chart of the
// case: "rows" by swing, each with the parameter's value, its elasticity and
// each side's value, output, mark ("inside", "outside", "fault"), status and
// validity, numbers also as the texts of feedzone-cli's table; "base", the axis
// span "low" to "high" and the "colours"; or {"error", "field"}.
std::string SensitivityRequestAnswer(const std::string& request);

// {"texts", "bulkDensity", "vary": [{"parameter", "from", "to"}] (uniform
// ranges; both ends empty: held), "samples", "seed", "case" (1 to 4, the
// histogram's)} -> {"summary": feedzone-cli uncertainty's JSON object,
// "histogram": {"low", "width", "counts", "p5", "p50", "p95"}}; or {"error", "field"}.
std::string UncertaintyRequestAnswer(const std::string& request, const PageProgress& progress);

// The same request with "sweep": the sweep request -> {"band": {"x", "p5",
// "p50", "p95"}}, each case's percentiles along the sweep in up to 41 points,
// as feedzone-cli sweep --vary gives them; {"band": null} where the sweep does
// not read or sweeps a varied parameter; or {"error", "field"}. Each point
// takes as long as the request without the sweep.
std::string UncertaintyBandAnswer(const std::string& request, const PageProgress& progress);

} // namespace feedzone::web
