// The sensitivity of one parameter set: the change checked in feedzone-cli's
// words (a ValueError), the model evaluated with the GIL released, and the very
// JSON object of feedzone-cli sensitivity --format json.
#include "python/module/parameters.h"
#include "python/module/registration.h"

#include "analysis/sensitivity.h"
#include "output/sensitivity_json.h"
#include "messages/sensitivity_text.h"
#include "model/number_text.h"

#include <pybind11/stl.h>

#include <cstddef>
#include <string>

namespace feedzone::python {

namespace {

std::string SensitivityJson(const ParameterValues& values, std::size_t caseIndex, double change)
{
    if (!UsableSensitivityChange(change)) {
        throw pybind11::value_error(ChangeFaultText(kChangeAsFraction, ShortestNumberText(change)));
    }
    const OperatingParameters params = ParameterSet(values);
    Sensitivity sensitivity;
    {
        pybind11::gil_scoped_release released;
        sensitivity = ComputeSensitivity(params, change);
    }
    return SensitivityJson(sensitivity, caseIndex);
}

} // namespace

void RegisterSensitivity(pybind11::module_& module)
{
    module.def("sensitivity", &SensitivityJson, pybind11::arg("values"), pybind11::arg("case_index"),
               pybind11::arg("change"));
}

} // namespace feedzone::python
