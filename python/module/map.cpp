// The axes of an operating map as feedzone-cli map steps them: each checked as
// the map checks it (a ValueError in its words, the axis named as the function
// names its arguments), and its values as a new array. The points themselves go
// through the package's evaluate, the batch evaluation on numpy's strides.
#include "python/module/arrays.h"
#include "python/module/registration.h"

#include "analysis/operating_map.h"
#include "messages/map_text.h"
#include "model/parameter_table.h"

#include <pybind11/numpy.h>

namespace feedzone::python {

namespace {

namespace py = pybind11;

constexpr std::array<MapAxisNames, kMapAxes> kMapNames{{
    {"p1", {"lo1", "hi1", "log1", "bulk_density", "", "", '='}, "n1"},
    {"p2", {"lo2", "hi2", "log2", "bulk_density", "", "", '='}, "n2"},
}};

MapAxis Axis(std::size_t parameter, double from, double to, std::size_t steps, bool logarithmic)
{
    return {parameter, from, to, steps, logarithmic ? SweepSpacing::Logarithmic : SweepSpacing::Even};
}

// The values of both axes, or a ValueError naming what cannot be mapped.
py::tuple MapAxes(std::size_t parameter1, double from1, double to1, std::size_t steps1, bool logarithmic1,
                  std::size_t parameter2, double from2, double to2, std::size_t steps2, bool logarithmic2)
{
    const MapRequest request{{Axis(parameter1, from1, to1, steps1, logarithmic1),
                              Axis(parameter2, from2, to2, steps2, logarithmic2)},
                             kDefaultParameters};
    if (const auto fault = CheckMapRequest(request)) {
        throw py::value_error(MapRequestFaultText(*fault, request, kMapNames));
    }
    py::list axes;
    for (std::size_t axis = 0; axis < kMapAxes; ++axis) {
        const SweepRequest sweep = AxisSweep(request, axis);
        auto values = NewArray<double>({static_cast<py::ssize_t>(sweep.steps)});
        double* to = values.mutable_data();
        for (std::size_t i = 0; i < sweep.steps; ++i) {
            to[i] = SweepValue(sweep, i);
        }
        axes.append(values);
    }
    return py::tuple(axes);
}

} // namespace

void RegisterMap(py::module_& module)
{
    using py::arg;
    module.def("map_axes", &MapAxes, arg("p1"), arg("lo1"), arg("hi1"), arg("n1"), arg("log1"), arg("p2"), arg("lo2"),
               arg("hi2"), arg("n2"), arg("log2"));
}

} // namespace feedzone::python
