// The report the window writes for a run with given values: the calculation
// run with the values as the window's field texts, the report kept in memory.
// The package returns the bytes of a completed run and raises RunError with the
// ending, its explanation and the partial report of one that stopped.
#include "python/module/parameters.h"
#include "python/module/registration.h"

#include "analysis/diagnosis.h"
#include "analysis/statuses.h"
#include "messages/explanation.h"
#include "messages/fault_text.h"
#include "model/number_text.h"
#include "model/parameter_table.h"
#include "run/calculation_run.h"
#include "run/report_buffer.h"
#include "run/texts_front_end.h"

#include <pybind11/stl.h>

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace feedzone::python {

namespace {

namespace py = pybind11;

bool SameValue(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The shortest text of each value, written with the separator; a ValueError
// for a value that no field text reads to.
ParameterTexts FieldTextsOf(const ParameterValues& values, char separator)
{
    ParameterTexts texts;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        std::string text = ShortestNumberText(values[i]);
        for (char& character : text) {
            character = character == '.' ? separator : character;
        }
        const std::optional<double> read = ReadDecimalNumber(text, separator);
        if (!read) {
            throw py::value_error("input rejected: " + std::string(kParameters[i].optionName) + ": " +
                                  NotADecimalNumber(text, separator) + " (" + std::string(kInputNotProperMessage) +
                                  ")");
        }
        if (!SameValue(*read, values[i])) {
            throw py::value_error("input rejected: " + std::string(kParameters[i].optionName) + ": " + text +
                                  " reads as " + ShortestNumberText(*read) + " in the window's field");
        }
        texts[i] = std::move(text);
    }
    return texts;
}

// ("ok", the report, the warning of a point outside the physical range or "")
// or ("stopped", the partial report or None, the run status, the explanation,
// the message with the window's text).
py::tuple Report(const ParameterValues& values, char separator)
{
    TextsFrontEnd frontEnd("result.txt", FieldTextsOf(values, separator));
    ReportBytes report;
    const RunOutcome outcome = CalculationRun(frontEnd, separator, ReportIntoMemory(report));
    switch (outcome.ending) {
    case RunEnding::Success:
        return py::make_tuple("ok", py::bytes(report.bytes),
                              ExplainRangeViolation(Diagnose(*outcome.params, *outcome.evaluation)));
    case RunEnding::ArithmeticFault:
    case RunEnding::Case1Negative:
        break;
    case RunEnding::InvalidParameterText:
    case RunEnding::HeaderCannotOpen:
    case RunEnding::LaterStageCannotOpen:
    case RunEnding::WriteFailure:
        throw std::logic_error("a run of read values into memory ended as no such run can");
    }
    const std::string reason = ExplainEnding(*outcome.evaluation, *outcome.params);
    const std::string windowText = WindowText(outcome, frontEnd.LastMessage());
    const py::object partial = report.discarded ? py::object(py::none()) : py::object(py::bytes(report.bytes));
    return py::make_tuple("stopped", partial, RunStatusText(outcome.evaluation->ending), reason,
                          reason + " (" + windowText + ")");
}

} // namespace

void RegisterReport(py::module_& module)
{
    module.def("report", &Report, py::arg("values"), py::arg("separator"));
}

} // namespace feedzone::python
