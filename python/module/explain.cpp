// The explanation of how one parameter set ends, empty for a run that completes.
#include "python/module/parameters.h"
#include "python/module/registration.h"

#include "messages/explanation.h"
#include "run/evaluation.h"

#include <pybind11/stl.h>

#include <string>

namespace feedzone::python {

namespace {

std::string Explain(const ParameterValues& values)
{
    const OperatingParameters params = ParameterSet(values);
    return ExplainEnding(EvaluateParameterSet(params), params);
}

} // namespace

void RegisterExplain(pybind11::module_& module)
{
    module.def("explain", &Explain, pybind11::arg("values"));
}

} // namespace feedzone::python
