// The model's transcendental functions on one double, the same bits in every
// build (numerics/functions.h), inline so that the compiler schedules them
// among the model's other operations. The square root, exact in IEEE
// arithmetic, stays std::sqrt.
#pragma once

#include "numerics/functions.h"

// Only a unit of the portable build may include this: one compiled for another
// instruction set names its own namespace (lanes.h), in which portable:: is
// not declared, so that it cannot share these inline functions with the others.

namespace feedzone::numerics {

inline double Atan(double x) { return portable::Atan(x); }

// NaN for |x| ≥ 1647098.5 (kReductionBound).
inline double Tan(double x) { return portable::Tan(x); }

// Both of one angle from one reduction; NaN for |x| ≥ 1647098.5.
using SineCosine = portable::SineCosine<double>;
inline SineCosine SinCos(double x) { return portable::SinCos(x); }

inline double Log(double x) { return portable::Log(x); }

} // namespace feedzone::numerics
