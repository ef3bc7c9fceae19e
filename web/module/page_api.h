// What the page asks of the core, each request and answer a JSON text, so that
// the page's script and the Node tests speak to the module alike. Parameter
// texts are read with "." and also "," as decimal separator; numbers come back
// as JSON numbers that read to the same doubles, with texts formatted as the
// report, the explanations and feedzone-cli show them.
#pragma once

#include <string>

namespace feedzone::web {

// The parameter table, the cases' names and the plot's colours, for building the page.
std::string PageTables();

// {"text"} -> {"value"} or {"error"}: one number as the page's fields read it.
std::string ReadNumberRequest(const std::string& request);

// {"texts": [ten], "bulkDensity": text or ""} -> each field's reading and, when
// all read, the zone report as feedzone-cli limits --format json gives it, the
// table rows, the run's ending in words and the report file's bytes.
std::string EvaluateRequest(const std::string& request);

// {"texts", "bulkDensity", "parameter", "from", "to", "steps", "log"} -> the
// sweep's points per case with the breaks at singular points, the shaded
// ranges and the output axis' span; or {"error"}.
std::string SweepRequestAnswer(const std::string& request);

// The same request -> {"csv"}: the table feedzone-cli sweep writes; or {"error"}.
std::string SweepCsvRequest(const std::string& request);

// {"texts", "parameter", "from", "to", "case", "target", "unit" ("cm3/s" or
// "kg/h"), "bulkDensity", "log", "any"} -> {"solution": feedzone-cli solve's
// JSON object, "text": its text} or {"error", "field"}.
std::string SolveRequestAnswer(const std::string& request);

// {"texts", "case" (1 to 4), "change" (a fraction)} -> the tornado chart of the
// case: "rows" by swing, each with the parameter's value, its elasticity and
// each side's value, output, mark ("inside", "outside", "fault"), status and
// validity, numbers also as the texts of feedzone-cli's table; "base", the axis
// span "low" to "high" and the "colours"; or {"error", "field"}.
std::string SensitivityRequestAnswer(const std::string& request);

// {"texts", "bulkDensity", "vary": [{"parameter", "from", "to"}] (uniform
// ranges; both ends empty: held), "samples", "seed", "case" (1 to 4, the
// histogram's), "sweep": the sweep request or null} -> {"summary": feedzone-cli
// uncertainty's JSON object, "histogram": {"low", "width", "counts", "p5",
// "p50", "p95"}, "band": {"x", "p5", "p50", "p95"} per case along the sweep in
// up to 41 points, where the sweep reads}; or {"error", "field"}.
std::string UncertaintyRequestAnswer(const std::string& request);

} // namespace feedzone::web
