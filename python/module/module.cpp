// feedzone._core: the model, the batch evaluation and the design assistant for
// the package feedzone, which checks and names the arguments and raises the
// exceptions; this part only computes and words.
#include "python/module/registration.h"

PYBIND11_MODULE(_core, module)
{
    module.doc() = "The compiled part of the package feedzone; use the package.";
    module.attr("version") = FEEDZONE_VERSION;
    feedzone::python::RegisterParameters(module);
    feedzone::python::RegisterEvaluate(module);
    feedzone::python::RegisterLimits(module);
    feedzone::python::RegisterSolve(module);
    feedzone::python::RegisterReport(module);
    feedzone::python::RegisterExplain(module);
    feedzone::python::RegisterSensitivity(module);
    feedzone::python::RegisterMap(module);
    feedzone::python::RegisterUncertainty(module);
}
