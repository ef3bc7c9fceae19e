// The model's transcendental functions on one double, the same bits in every
// build (numerics/functions.h). The square root, exact in IEEE arithmetic,
// stays std::sqrt.
#pragma once

namespace feedzone::numerics {

double Atan(double x);

// NaN for |x| ≥ 1647098.5 (numerics/functions.h: kReductionBound).
double Tan(double x);

// Both of one angle from one reduction; NaN for |x| ≥ 1647098.5.
struct SineCosine {
    double sin;
    double cos;
};
SineCosine SinCos(double x);

double Log(double x);

} // namespace feedzone::numerics
