// The zone of one parameter set as a dict with the keys and values of
// feedzone-cli limits --format json, made from the zone report itself.
#include "python/module/parameters.h"
#include "python/module/registration.h"
#include "python/module/values.h"

#include "analysis/derived_quantities.h"
#include "analysis/zone_report.h"
#include "messages/explanation.h"
#include "model/number_text.h"

#include <pybind11/stl.h>

#include <optional>
#include <string>

namespace feedzone::python {

namespace {

namespace py = pybind11;

// One row of the zone report's cases. Each figure goes through NumberOrNone, so a figure that is
// absent or not finite reaches Python as None, never as NaN or infinity.
py::dict CaseDict(std::size_t caseIndex, const ZoneCaseFigures& row)
{
    py::dict figures;
    // The key counts cases from 1, so the row at index 0 is case 1.
    figures["case"] = caseIndex + 1;
    figures["flight"] = NumberOrNone(row.flight);
    figures["root"] = NumberOrNone(row.root);
    figures["pressure"] = NumberOrNone(row.pressure);
    figures["M"] = NumberOrNone(row.M);
    figures["phi_deg"] = NumberOrNone(row.phiDegrees);
    figures["Q_cm3_per_s"] = NumberOrNone(row.Q);
    figures["Q_cm3_per_rev"] = NumberOrNone(row.QPerRevolution);
    figures["kg_per_h"] = NumberOrNone(row.kgPerHour);
    figures["g_per_rev"] = NumberOrNone(row.gramsPerRevolution);
    figures["status"] = py::str(std::string(row.status));
    return figures;
}

py::dict Limits(const ParameterValues& values, std::optional<double> bulkDensity)
{
    // A None density skips this check. Only a given value that UsableBulkDensity refuses raises,
    // before any report is made, and the message writes that value as its shortest number text.
    if (bulkDensity && !UsableBulkDensity(*bulkDensity)) {
        throw py::value_error(BulkDensityFaultText(kArgumentNames, ShortestNumberText(*bulkDensity)));
    }
    const ZoneReport report = MakeZoneReport(ParameterSet(values), bulkDensity);
    py::dict limits;
    limits["run_status"] = py::str(std::string(RunStatusText(report.runStatus)));
    limits["reason"] = ExplainEnding(report.evaluation, report.params);
    limits["validity"] = ValidityOrNone(report.rangeViolation);
    limits["B"] = NumberOrNone(report.B);
    limits["K"] = NumberOrNone(report.K);
    limits["c"] = NumberOrNone(report.c);
    limits["pr_max"] = NumberOrNone(report.limits.prMax);
    limits["ln_pr_max"] = NumberOrNone(report.limits.lnPrMax);
    limits["ld_min"] = NumberOrNone(report.limits.ldMin);
    py::list cases;
    // Rows keep the report's order, so a row's position in the list is its case number minus 1.
    for (std::size_t i = 0; i < report.cases.size(); ++i) {
        cases.append(CaseDict(i, report.cases[i]));
    }
    limits["cases"] = cases;
    return limits;
}

} // namespace

void RegisterLimits(py::module_& module)
{
    // Both arguments are required. bulk_density accepts None through the std::optional parameter.
    module.def("limits", &Limits, py::arg("values"), py::arg("bulk_density"));
}

} // namespace feedzone::python
