// Arrays of parameter sets as numpy holds them, read where they lie: ten
// float64 arrays of one shape, each with its own strides (0 where broadcast).
#pragma once

#include "analysis/batch_evaluation.h"
#include "model/operating_parameters.h"

#include <pybind11/numpy.h>

#include <array>
#include <cstddef>
#include <vector>

namespace feedzone::python {

using ParameterArrays = std::array<pybind11::array, kParameterCount>;

// The layout of the ten arrays for the batch evaluation: axes of extent 1
// left out, neighbouring axes that every array steps through alike joined
// into one, the last axis walked by the columns' strides.
class SetLayout {
public:
    // Raises ValueError unless the arrays are aligned float64 arrays of one shape.
    explicit SetLayout(const ParameterArrays& arrays);

    const BatchInput& Input() const { return m_input; }
    std::size_t SetCount() const { return m_count; }
    const std::vector<pybind11::ssize_t>& Shape() const { return m_shape; }

    // The set at an index of the C-ordered array of sets, below SetCount().
    OperatingParameters SetAt(std::size_t index) const;

private:
    std::vector<pybind11::ssize_t> m_shape;
    std::vector<BatchAxis> m_outer;
    BatchInput m_input;
    std::size_t m_count = 0;
};

// A new C-ordered array of the shape with extra appended, if given.
template <typename Value>
pybind11::array_t<Value> NewArray(std::vector<pybind11::ssize_t> shape, std::vector<pybind11::ssize_t> extra = {})
{
    shape.insert(shape.end(), extra.begin(), extra.end());
    return pybind11::array_t<Value>(shape);
}

} // namespace feedzone::python
