#include "python/module/parameters.h"

#include "python/module/registration.h"

#include "messages/case_names.h"
#include "model/parameter_table.h"

namespace feedzone::python {

OperatingParameters ParameterSet(const ParameterValues& values)
{
    OperatingParameters params;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        params.*kParameters[i].field = values[i];
    }
    return params;
}

// Per parameter its symbol as the command line names it, its long name, the
// help line with the unit, and the default; the cases' short names.
void RegisterParameters(pybind11::module_& module)
{
    pybind11::list table;
    for (const ParameterDescription& parameter : kParameters) {
        table.append(pybind11::make_tuple(parameter.optionName, parameter.longOptionName, parameter.help,
                                          kDefaultParameters.*parameter.field));
    }
    module.attr("parameter_table") = pybind11::tuple(table);
    pybind11::list caseNames;
    for (const std::string_view name : kCaseNames) {
        caseNames.append(name);
    }
    module.attr("case_names") = pybind11::tuple(caseNames);
}

} // namespace feedzone::python
