/*
 * Forwards Atan, Tan, SinCos and Log on one double to the portable lane functions, so that every
 * build computes the same bits.
 */
#include "numerics/scalar.h"

#include "numerics/functions.h"

namespace feedzone::numerics {

double Atan(double x) { return portable::Atan(x); }

double Tan(double x) { return portable::Tan(x); }

SineCosine SinCos(double x)
{
    const auto both = portable::SinCos(x);
    return SineCosine{both.sin, both.cos};
}

double Log(double x) { return portable::Log(x); }

} // namespace feedzone::numerics
