// The zone of one parameter set: the very JSON object feedzone-cli's limits
// command prints, which the package reads into a dict.
#include "python/module/parameters.h"
#include "python/module/registration.h"

#include "analysis/derived_quantities.h"
#include "analysis/zone_report.h"
#include "output/limits_report.h"
#include "model/number_text.h"

#include <pybind11/stl.h>

#include <optional>
#include <string>

namespace feedzone::python {

namespace {

std::string Limits(const ParameterValues& values, std::optional<double> bulkDensity)
{
    if (bulkDensity && !UsableBulkDensity(*bulkDensity)) {
        throw pybind11::value_error(BulkDensityFaultText(kArgumentNames, ShortestNumberText(*bulkDensity)));
    }
    return LimitsJson(MakeZoneReport(ParameterSet(values), bulkDensity));
}

} // namespace

void RegisterLimits(pybind11::module_& module)
{
    module.def("limits", &Limits, pybind11::arg("values"), pybind11::arg("bulk_density"));
}

} // namespace feedzone::python
