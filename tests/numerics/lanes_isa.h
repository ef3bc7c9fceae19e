// The functions in vectors of each x86-64 instruction set, each compiled in a
// unit of its own (lanes_sse2.cpp, lanes_avx2.cpp, lanes_avx512.cpp) whose
// instantiations live in a namespace of their own.
#pragma once

#include "tests/numerics/arguments.h"

#include <cstddef>

namespace feedzone::numerics_test {

// out[i] = function(in[i]) for count values, a multiple of 8.
using EvaluateLanes = void (*)(Function function, const double* in, double* out, std::size_t count);

namespace sse2 {
void Evaluate(Function function, const double* in, double* out, std::size_t count);
}
namespace avx2 {
void Evaluate(Function function, const double* in, double* out, std::size_t count);
}
namespace avx512 {
void Evaluate(Function function, const double* in, double* out, std::size_t count);
}

} // namespace feedzone::numerics_test
