// Arrays of parameter sets through the batch evaluation, with the GIL released,
// over threads and stopped by Ctrl-C, into new arrays: outputs and angles per case, and per set
// small codes for the statuses and the validity, whose texts the package reads
// from the tables here. The reasons of the sets that stopped, and the
// quantities derived from the results, on request.
#include "python/module/arrays.h"
#include "python/module/interruptible.h"
#include "python/module/parameters.h"
#include "python/module/registration.h"
#include "python/module/run_status_code.h"

#include "analysis/derived_quantities.h"
#include "analysis/statuses.h"
#include "messages/explanation.h"
#include "model/number_text.h"
#include "run/evaluation.h"

#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <vector>

namespace feedzone::python {

namespace {

namespace py = pybind11;

// A status code below kFaultCode is a plain ending kind. From kFaultCode up, the code is
// kFaultCode + fault × kStages + stage.
constexpr std::size_t kStages = kRunStatusStages;
// This must equal the number of ArithmeticFaultKind values that CaseStatusTexts lists, because it
// bounds the code table.
constexpr std::size_t kFaultKinds = 3;

RunStatus RunStatusOfCode(std::size_t code)
{
    if (code < kFaultCode) {
        return RunStatus(static_cast<ModelEndingKind>(code));
    }
    // For example, code kFaultCode + 2 × kStages + 1 decodes to fault kind 2 at stage 1.
    const std::size_t fault = (code - kFaultCode) / kStages;
    return RunStatus(ModelEndingKind::Fault, static_cast<ArithmeticFaultKind>(fault),
                     static_cast<int>((code - kFaultCode) % kStages));
}

py::tuple RunStatusTexts()
{
    py::list texts;
    // Each text's position in the tuple equals its code, so the package can look a text up by
    // code.
    for (std::size_t code = 0; code < kFaultCode + kFaultKinds * kStages; ++code) {
        texts.append(RunStatusText(RunStatusOfCode(code)));
    }
    return py::tuple(texts);
}

py::tuple CaseStatusTexts()
{
    py::list texts;
    // A default-constructed outcome comes first, followed by the three fault kinds in the order
    // listed below.
    CaseOutcome outcome;
    texts.append(CaseStatusText(outcome));
    for (const ArithmeticFaultKind kind :
         {ArithmeticFaultKind::DivisionByZero, ArithmeticFaultKind::InvalidOperation, ArithmeticFaultKind::Overflow}) {
        outcome.fault = kind;
        texts.append(CaseStatusText(outcome));
    }
    return py::tuple(texts);
}

py::tuple ValidityTexts()
{
    // The table runs up to the code of the conveying-angle condition for the last conveying case.
    // Codes with no violation give empty texts.
    const std::uint8_t last =
        RangeCode(RangeViolation{RangeCondition::ConveyingAngle, kConveyingCases.back()});
    py::list texts;
    for (std::size_t code = 0; code <= last; ++code) {
        const auto violation = RangeViolationOfCode(static_cast<std::uint8_t>(code));
        texts.append(violation ? RangeConditionText(*violation) : std::string_view());
    }
    return py::tuple(texts);
}

// Q and phi per case, the case statuses, and per set the run status and the
// validity as codes.
py::tuple Evaluate(const ParameterArrays& arrays, unsigned threads)
{
    // Building the layout checks the arrays, so bad input raises before any output array is
    // allocated.
    const SetLayout layout(arrays);
    // Every per-case output gets a trailing axis of kBatchCases. For example, sets of shape (100,)
    // give Q of shape (100, kBatchCases).
    const std::vector<py::ssize_t> cases{static_cast<py::ssize_t>(kBatchCases)};
    auto Q = NewArray<double>(layout.Shape(), cases);
    auto phi = NewArray<double>(layout.Shape(), cases);
    auto caseStatus = NewArray<std::uint8_t>(layout.Shape(), cases);
    auto runStatus = NewArray<std::uint8_t>(layout.Shape());
    auto validity = NewArray<std::uint8_t>(layout.Shape());
    BatchOutput output;
    output.Q = Q.mutable_data();
    output.phi = phi.mutable_data();
    output.caseStatus = caseStatus.mutable_data();
    output.endingKind = runStatus.mutable_data();
    output.validity = validity.mutable_data();
    RunInterruptibly(threads, [&](const RunControl& control) {
        const std::size_t count = layout.SetCount();
        // These buffers are not zeroed. They only feed the combining loop below and are freed when
        // the lambda returns.
        const auto fault = std::make_unique_for_overwrite<std::uint8_t[]>(count);
        const auto stage = std::make_unique_for_overwrite<std::uint8_t[]>(count);
        output.endingFault = fault.get();
        output.endingStage = stage.get();
        EvaluateBatch(layout.Input(), output, control);
        for (std::size_t set = 0; set < count; ++set) {
            // The run-status array is overwritten in place with one combined code per set, built
            // from kind, fault and stage.
            output.endingKind[set] = RunStatusCode(output.endingKind[set], fault[set], stage[set]);
        }
    });
    return py::make_tuple(Q, phi, caseStatus, runStatus, validity);
}

py::array_t<double> Degrees(const py::array_t<double, py::array::c_style>& radians)
{
    // The result has the input's shape, and because both arrays are C-ordered the flat index i
    // lines up.
    auto degrees = NewArray<double>({radians.shape(), radians.shape() + radians.ndim()});
    const double* from = radians.data();
    double* to = degrees.mutable_data();
    const auto count = static_cast<std::size_t>(radians.size());
    // The GIL is released only after the result array exists, so the loop touches nothing but raw
    // buffers.
    py::gil_scoped_release released;
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = feedzone::Degrees(from[i]);
    }
    return degrees;
}

// kg/h of the outputs Q (sets of kBatchCases) at one bulk density, or at one per set.
py::array_t<double> MassOutputs(const py::array_t<double, py::array::c_style>& Q,
                                const py::array_t<double, py::array::c_style>& bulkDensity)
{
    const auto count = static_cast<std::size_t>(Q.size());
    const auto densities = static_cast<std::size_t>(bulkDensity.size());
    // For example, if kBatchCases is 4, then 40 outputs accept 1 or 10 densities and nothing else.
    if (densities != 1 && densities * kBatchCases != count) {
        throw py::value_error("one bulk density, or one per set");
    }
    auto mass = NewArray<double>({Q.shape(), Q.shape() + Q.ndim()});
    const double* output = Q.data();
    const double* density = bulkDensity.data();
    double* to = mass.mutable_data();
    py::gil_scoped_release released;
    for (std::size_t i = 0; i < count; ++i) {
        // i / kBatchCases picks the density of the set that output i belongs to, which relies on
        // the cases being the last, fastest axis of Q.
        to[i] = MassOutput(output[i], density[densities == 1 ? 0 : i / kBatchCases]);
    }
    return mass;
}

// The indices of the sets that did not end ok, and the explanation of each.
py::tuple ExplainStopped(const ParameterArrays& arrays, const py::array_t<std::uint8_t, py::array::c_style>& runStatus)
{
    const SetLayout layout(arrays);
    if (static_cast<std::size_t>(runStatus.size()) != layout.SetCount()) {
        throw py::value_error("one run status per set");
    }
    const std::uint8_t* codes = runStatus.data();
    std::vector<py::ssize_t> indices;
    std::vector<std::string> reasons;
    {
        py::gil_scoped_release released;
        for (std::size_t set = 0; set < layout.SetCount(); ++set) {
            // Code 0 counts as an ok ending. Each other set is evaluated again on its own to build
            // its explanation.
            if (codes[set] != 0) {
                const OperatingParameters params = layout.SetAt(set);
                indices.push_back(static_cast<py::ssize_t>(set));
                reasons.push_back(ExplainEnding(EvaluateParameterSet(params), params));
            }
        }
    }
    // The collected indices are copied into a new numpy array, and the reasons come back as a list
    // of strings.
    return py::make_tuple(py::array_t<py::ssize_t>(static_cast<py::ssize_t>(indices.size()), indices.data()), reasons);
}

// The words of the first value that is not a bulk density, or nothing.
std::optional<std::string> BulkDensityFault(const py::array_t<double, py::array::c_style>& bulkDensity)
{
    const double* values = bulkDensity.data();
    // The first unusable value decides the message, and the rest are not checked.
    for (py::ssize_t i = 0; i < bulkDensity.size(); ++i) {
        if (!UsableBulkDensity(values[i])) {
            return BulkDensityFaultText(kArgumentNames, ShortestNumberText(values[i]));
        }
    }
    return std::nullopt;
}

} // namespace

void RegisterEvaluate(py::module_& module)
{
    module.def("evaluate", &Evaluate, py::arg("arrays"), py::arg("threads"));
    module.def("degrees", &Degrees, py::arg("radians"));
    module.def("mass_outputs", &MassOutputs, py::arg("Q"), py::arg("bulk_density"));
    module.def("explain_stopped", &ExplainStopped, py::arg("arrays"), py::arg("run_status"));
    module.def("bulk_density_fault", &BulkDensityFault, py::arg("bulk_density"));
    // These tables are built once, when the module is registered, and are stored as module
    // attributes.
    module.attr("run_status_texts") = RunStatusTexts();
    module.attr("case_status_texts") = CaseStatusTexts();
    module.attr("validity_texts") = ValidityTexts();
}

} // namespace feedzone::python
