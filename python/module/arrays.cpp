/*
 * Describes the numpy parameter arrays, all float64 and of one shape, as strided views for the
 * batch evaluation without copying them. The SetLayout constructor checks the arrays, drops axes
 * of extent 1 and joins neighbouring axes that every array steps through alike. It then gives the
 * last remaining axis to BatchInput's per-parameter strides and keeps the others as outer axes.
 * SetAt goes the other way, turning a flat C-order index back into one parameter set by walking
 * the same strides.
 */
#include "python/module/arrays.h"

#include "model/parameter_table.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace feedzone::python {

namespace {

// numpy strides are in bytes; dividing by this turns them into strides counted in doubles.
constexpr auto kDoubleBytes = static_cast<pybind11::ssize_t>(sizeof(double));

// An axis of the arrays with the strides of each in doubles.
BatchAxis AxisOf(const ParameterArrays& arrays, pybind11::ssize_t axis)
{
    // The first array's extent stands for all of them, because the constructor has already
    // required one shape.
    BatchAxis batchAxis;
    batchAxis.extent = static_cast<std::size_t>(arrays[0].shape(axis));
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        const pybind11::ssize_t stride = arrays[i].strides(axis);
        // A byte stride that is not a whole number of doubles cannot be expressed. For example, 12
        // bytes is rejected and 16 becomes 2. A broadcast stride of 0 passes as 0.
        if (stride % kDoubleBytes != 0) {
            throw pybind11::value_error("the parameter arrays must be aligned");
        }
        batchAxis.strides[i] = stride / kDoubleBytes;
    }
    return batchAxis;
}

// Whether stepping once along outer is stepping extent times along inner, for every array.
bool Joinable(const BatchAxis& outer, const BatchAxis& inner)
{
    const auto extent = static_cast<std::ptrdiff_t>(inner.extent);
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        // For a C-contiguous (3, 4) array, the outer stride 4 equals the inner stride 1 times 4,
        // so the two axes join. Broadcast strides of 0 join too, since 0 = 0 × extent.
        if (outer.strides[i] != inner.strides[i] * extent) {
            return false;
        }
    }
    return true;
}

} // namespace

SetLayout::SetLayout(const ParameterArrays& arrays)
{
    const pybind11::ssize_t dimensions = arrays[0].ndim();
    m_shape.assign(arrays[0].shape(), arrays[0].shape() + dimensions);
    for (const pybind11::array& array : arrays) {
        if (!pybind11::isinstance<pybind11::array_t<double>>(array) || array.ndim() != dimensions ||
            !std::equal(m_shape.begin(), m_shape.end(), array.shape()) ||
            reinterpret_cast<std::uintptr_t>(array.data()) % alignof(double) != 0) {
            throw pybind11::value_error("the parameter arrays must be aligned float64 arrays of one shape");
        }
    }
    m_count = 1;
    std::vector<BatchAxis> axes;
    for (pybind11::ssize_t axis = 0; axis < dimensions; ++axis) {
        // The count multiplies every extent, including those of 1, so any zero extent makes the
        // count 0.
        m_count *= static_cast<std::size_t>(m_shape[static_cast<std::size_t>(axis)]);
        // An axis of extent 1 never moves an offset. Skipping it also keeps it from splitting axes
        // that would otherwise join.
        if (m_shape[static_cast<std::size_t>(axis)] == 1) {
            continue;
        }
        const BatchAxis next = AxisOf(arrays, axis);
        if (!axes.empty() && Joinable(axes.back(), next)) {
            // The joined axis takes the inner axis's strides and the product of the extents. For
            // example, the contiguous (3, 4) case becomes one axis of extent 12 with stride 1.
            axes.back().extent *= next.extent;
            axes.back().strides = next.strides;
        } else {
            axes.push_back(next);
        }
    }
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        // The base pointers are set before the empty-case return, so even an empty layout carries
        // them.
        m_input.parameters[i].values = static_cast<const double*>(arrays[i].data());
    }
    // With no sets, the constructor returns before setting the count, the inner strides and the
    // outer axes.
    if (m_count == 0) {
        return;
    }
    // If every axis has extent 1, or there are no axes, there is exactly one set, at the base
    // pointers.
    m_input.count = 1;
    if (!axes.empty()) {
        m_input.count = axes.back().extent;
        for (std::size_t i = 0; i < kParameterCount; ++i) {
            m_input.parameters[i].stride = axes.back().strides[i];
        }
        axes.pop_back();
    }
    // The remaining axes are kept outermost first; SetAt reads them from the back.
    m_outer = std::move(axes);
    m_input.outer = m_outer;
}

OperatingParameters SetLayout::SetAt(std::size_t index) const
{
    std::array<std::ptrdiff_t, kParameterCount> offsets{};
    const auto step = [&offsets](std::size_t place, const auto& strides) {
        for (std::size_t i = 0; i < kParameterCount; ++i) {
            offsets[i] += static_cast<std::ptrdiff_t>(place) * strides[i];
        }
    };
    std::array<std::ptrdiff_t, kParameterCount> innerStrides{};
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        innerStrides[i] = m_input.parameters[i].stride;
    }
    // The index is split like a mixed-radix number, innermost axis first. For example, with an
    // inner extent of 4 and one outer axis of extent 3, index 7 gives inner place 3 and outer
    // place 1.
    step(index % m_input.count, innerStrides);
    index /= m_input.count;
    for (std::size_t axis = m_outer.size(); axis-- > 0;) {
        step(index % m_outer[axis].extent, m_outer[axis].strides);
        index /= m_outer[axis].extent;
    }
    OperatingParameters params;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        // Each kParameters entry names the OperatingParameters field that its array fills.
        params.*kParameters[i].field = m_input.parameters[i].values[offsets[i]];
    }
    return params;
}

} // namespace feedzone::python
