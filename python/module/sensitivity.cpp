// The sensitivity of one parameter set: the change checked in feedzone-cli's
// words (a ValueError), the model evaluated with the GIL released, and the
// result as a dict with the keys and values of feedzone-cli sensitivity
// --format json.
#include "python/module/parameters.h"
#include "python/module/registration.h"
#include "python/module/values.h"

#include "analysis/sensitivity.h"
#include "analysis/statuses.h"
#include "messages/sensitivity_text.h"
#include "model/number_text.h"
#include "model/parameter_table.h"

#include <pybind11/stl.h>

#include <cstddef>
#include <string>

namespace feedzone::python {

namespace {

namespace py = pybind11;

// The outputs of one evaluated point, one entry per conveying case in kConveyingCases' order.
// CaseOutput fetches case c, and an output that is missing or not finite becomes None.
py::list Outputs(const SensitivityPoint& point)
{
    py::list outputs;
    for (std::size_t c = 0; c < kConveyingCases.size(); ++c) {
        outputs.append(NumberOrNone(CaseOutput(point, c)));
    }
    return outputs;
}

// One status text per case outcome in the point's evaluation. Unlike Outputs, the list's length
// follows the evaluation's cases rather than kConveyingCases.
py::list CaseStatuses(const SensitivityPoint& point)
{
    py::list statuses;
    for (const CaseOutcome& outcome : point.evaluation.cases) {
        statuses.append(py::str(std::string(CaseStatusText(outcome))));
    }
    return statuses;
}

// The row for one parameter puts its low and high points side by side under matching _low and
// _high keys. For each it gives the varied value, the per-case outputs, the run status, the case
// statuses and the validity.
py::dict ParameterDict(const Sensitivity& sensitivity, std::size_t parameter)
{
    const ParameterSensitivity& result = sensitivity.parameters[parameter];
    py::list elasticity;
    for (const std::optional<double>& value : result.elasticity) {
        elasticity.append(NumberOrNone(value));
    }
    py::dict row;
    row["param"] = py::str(std::string(kParameters[parameter].optionName));
    // The base value is read through the member pointer in kParameters, the same table that
    // ParameterSet fills, so the index names the same field both ways.
    row["value"] = NumberOrNone(sensitivity.base.*kParameters[parameter].field);
    row["value_low"] = NumberOrNone(result.low.value);
    row["value_high"] = NumberOrNone(result.high.value);
    row["elasticity"] = elasticity;
    row["Q_low"] = Outputs(result.low);
    row["Q_high"] = Outputs(result.high);
    row["status_low"] = RunStatusText(result.low.evaluation.ending);
    row["status_high"] = RunStatusText(result.high.evaluation.ending);
    row["case_status_low"] = CaseStatuses(result.low);
    row["case_status_high"] = CaseStatuses(result.high);
    row["validity_low"] = ValidityOrNone(result.low.rangeViolation);
    row["validity_high"] = ValidityOrNone(result.high.rangeViolation);
    return row;
}

py::dict SensitivityDict(const ParameterValues& values, std::size_t caseIndex, double change)
{
    // The change is checked before the GIL is released or anything is evaluated. A refused value
    // raises ValueError with its shortest number text.
    if (!UsableSensitivityChange(change)) {
        throw py::value_error(ChangeFaultText(kChangeAsFraction, ShortestNumberText(change)));
    }
    const OperatingParameters params = ParameterSet(values);
    Sensitivity sensitivity;
    {
        // Only plain C++ values are used in this block. The GIL is taken back when released goes
        // out of scope at the brace, before any dict is built.
        py::gil_scoped_release released;
        sensitivity = ComputeSensitivity(params, change);
    }
    py::dict result;
    // caseIndex is zero-based. It only chooses the case whose swings order by_swing, and the dict
    // reports it plus one.
    result["case"] = caseIndex + 1;
    result["change"] = NumberOrNone(sensitivity.change);
    result["Q"] = Outputs(sensitivity.basePoint);
    result["status"] = RunStatusText(sensitivity.basePoint.evaluation.ending);
    result["case_status"] = CaseStatuses(sensitivity.basePoint);
    result["validity"] = ValidityOrNone(sensitivity.basePoint.rangeViolation);
    py::list order;
    // Parameter names follow the order that SwingOrder gives for that case, while the parameters
    // list below stays in table order.
    for (const std::size_t parameter : SwingOrder(sensitivity, caseIndex)) {
        order.append(py::str(std::string(kParameters[parameter].optionName)));
    }
    result["by_swing"] = order;
    py::list parameters;
    for (std::size_t p = 0; p < kParameterCount; ++p) {
        parameters.append(ParameterDict(sensitivity, p));
    }
    result["parameters"] = parameters;
    return result;
}

} // namespace

void RegisterSensitivity(py::module_& module)
{
    module.def("sensitivity", &SensitivityDict, py::arg("values"), py::arg("case_index"), py::arg("change"));
}

} // namespace feedzone::python
