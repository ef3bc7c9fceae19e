// The parts of the extension feedzone._core, each adding its functions to the
// module: one part a concept, as the package feedzone shows them.
#pragma once

#include <pybind11/pybind11.h>

namespace feedzone::python {

void RegisterParameters(pybind11::module_& module);
void RegisterEvaluate(pybind11::module_& module);
void RegisterLimits(pybind11::module_& module);
void RegisterSolve(pybind11::module_& module);
void RegisterReport(pybind11::module_& module);
void RegisterExplain(pybind11::module_& module);
void RegisterSensitivity(pybind11::module_& module);
void RegisterMap(pybind11::module_& module);
void RegisterUncertainty(pybind11::module_& module);

} // namespace feedzone::python
