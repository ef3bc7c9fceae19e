/*
 * Builds the argument sets for the accuracy tests and maps each Function to its name and to the
 * numerics call it checks, with sin and cos both read from one SinCos call. Draws advances a state
 * on each Next and derives Uniform, Binades and AnyBits from that output, so each set depends only
 * on its seed. ModelRangeArguments draws from the ranges the model uses, and WideArguments
 * alternates between whole-binade draws and a uniform range. TargetedArguments starts from the
 * shared special values and adds neighbours of each function's hard points.
 */
#include "tests/numerics/arguments.h"

#include "numerics/functions.h"
#include "numerics/scalar.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace feedzone::numerics_test {

const char* NameOf(Function function)
{
    switch (function) {
    case Function::Atan:
        return "atan";
    case Function::Tan:
        return "tan";
    case Function::Sin:
        return "sin";
    case Function::Cos:
        return "cos";
    case Function::Log:
        return "log";
    }
    // Fallback for a value that no case matches.
    return "";
}

double Evaluate(Function function, double x)
{
    switch (function) {
    case Function::Atan:
        return numerics::Atan(x);
    case Function::Tan:
        return numerics::Tan(x);
    case Function::Sin:
        return numerics::SinCos(x).sin;
    case Function::Cos:
        return numerics::SinCos(x).cos;
    case Function::Log:
        return numerics::Log(x);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

std::uint64_t Draws::Next()
{
    // Each call adds a fixed step to the state and scrambles the sum with xor-shifts and
    // multiplies, so successive outputs differ widely even though the states differ by one step.
    m_state += 0x9e3779b97f4a7c15U;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9U;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebU;
    return z ^ (z >> 31);
}

double Draws::Uniform(double low, double high)
{
    // The top 53 bits times 2^-53 give a unit value in [0, 1) in steps of 2^-53, then scaled from
    // low towards high.
    const double unit = static_cast<double>(Next() >> 11) * 0x1p-53;
    return low + (high - low) * unit;
}

double Draws::Binades(int lowExponent, int highExponent, bool signedValues)
{
    const std::uint64_t bits = Next();
    // Bits 12 and up pick one of highExponent - lowExponent + 1 exponents; -1074 to 1023 gives
    // 2098.
    const int exponent = lowExponent + static_cast<int>((bits >> 12) % static_cast<std::uint64_t>(highExponent - lowExponent + 1));
    // The low 52 bits make a mantissa in [1, 2); below -1022 ldexp rounds into the denormals, so
    // exponent -1074 yields denorm_min or twice it.
    const double mantissa = 1.0 + static_cast<double>(bits & 0xfffffffffffffU) * 0x1p-52;
    const double magnitude = std::ldexp(mantissa, exponent);
    return signedValues && (bits >> 63) != 0 ? -magnitude : magnitude;
}

// Any 64-bit pattern, NaNs and infinities included.
double Draws::AnyBits() { return __builtin_bit_cast(double, Next()); }

namespace {

constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kBound = numerics::portable::kReductionBound;

// value and its neighbours, count ulps to either side.
void AddNeighbours(std::vector<double>& arguments, double value, int count)
{
    // below and above walk outward one ulp per step, giving 2·count + 1 values in all.
    double below = value;
    double above = value;
    arguments.push_back(value);
    for (int i = 0; i < count; ++i) {
        below = std::nextafter(below, -std::numeric_limits<double>::infinity());
        above = std::nextafter(above, std::numeric_limits<double>::infinity());
        arguments.push_back(below);
        arguments.push_back(above);
    }
}

void AddSpecialValues(std::vector<double>& arguments)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Both signs of zero and infinity, a NaN, and both signs of tiny, denormal, small and largest
    // magnitudes, shared by every function's targeted set.
    for (const double x : {0.0, -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
                           0x1.ffffffffffffep-1023, -0x1.ffffffffffffep-1023, 0x1p-1050, -0x1p-1050,
                           std::numeric_limits<double>::min(), -std::numeric_limits<double>::min(), 0x1p-27, -0x1p-27,
                           0x1p-30, -0x1p-30, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}) {
        arguments.push_back(x);
    }
}

// The doubles next to k·π/2: the nearest double to k·π/2 in double arithmetic
// may lie an ulp off, so a few to either side are taken.
void AddNearHalfPiMultiples(std::vector<double>& arguments)
{
    // 129 multiples with 3 ulps each side, 7 values apiece, 903 arguments.
    for (int k = -64; k <= 64; ++k) {
        AddNeighbours(arguments, k * kHalfPi, 3);
    }
    Draws draws(0x5eed0001);
    for (int i = 0; i < 2000; ++i) {
        // k below 2^20 reaches multiples of π/2 up to about 1.6 million, far beyond the first 64.
        const auto k = static_cast<double>(draws.Next() % (1U << 20));
        AddNeighbours(arguments, k * kHalfPi, 2);
    }
    // Multiples of π/4, where the tangent's kernel changes its form, and its threshold 0.6744.
    for (int k = -16; k <= 16; ++k) {
        AddNeighbours(arguments, k * (kHalfPi / 2.0), 3);
    }
    AddNeighbours(arguments, 0x1.59428p-1, 3);
    AddNeighbours(arguments, -0x1.59428p-1, 3);
    // The reduction bound, where UlpError stops comparing values and demands a NaN for tan, sin
    // and cos.
    AddNeighbours(arguments, kBound, 3);
    AddNeighbours(arguments, -kBound, 3);
}

} // namespace

std::vector<double> ModelRangeArguments(Function function, int count, std::uint64_t seed)
{
    Draws draws(seed);
    std::vector<double> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        switch (function) {
        case Function::Atan:
            // S/(π·D) of the helix angles, and the conveying angle's X/Y of either sign.
            arguments.push_back(i % 2 == 0 ? draws.Uniform(0.0, 4.0) : draws.Uniform(-50.0, 50.0));
            break;
        case Function::Tan:
        case Function::Sin:
        case Function::Cos:
            // Within a quarter turn either side of zero.
            arguments.push_back(draws.Uniform(-kHalfPi, kHalfPi));
            break;
        case Function::Log:
            arguments.push_back(draws.Uniform(0.5, 1.0e4));
            break;
        }
    }
    return arguments;
}

std::vector<double> WideArguments(Function function, int count, std::uint64_t seed)
{
    Draws draws(seed);
    std::vector<double> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        switch (function) {
        case Function::Atan:
            // Half the draws span every binade from 2^-1074 to 2^1023 with either sign, the other
            // half a uniform [-100, 100).
            arguments.push_back(i % 2 == 0 ? draws.Binades(-1074, 1023, true) : draws.Uniform(-100.0, 100.0));
            break;
        case Function::Tan:
        case Function::Sin:
        case Function::Cos:
            // Binade draws end at exponent 20, magnitudes below 2^21; the uniform half stays
            // within the reduction bound.
            arguments.push_back(i % 2 == 0 ? draws.Binades(-1074, 20, true) : draws.Uniform(-kBound, kBound));
            break;
        case Function::Log:
            // std::abs of any pattern keeps NaNs and turns -0 and -infinity into +0 and +infinity,
            // so log meets them; the other half are positive values across all binades.
            arguments.push_back(i % 2 == 0 ? std::abs(draws.AnyBits()) : draws.Binades(-1074, 1023, false));
            break;
        }
    }
    return arguments;
}

std::vector<double> TargetedArguments(Function function)
{
    std::vector<double> arguments;
    AddSpecialValues(arguments);
    switch (function) {
    case Function::Atan:
        // Each edge and its negation with 8 ulps either side, 17 values apiece.
        for (const double edge : {7.0 / 16.0, 11.0 / 16.0, 19.0 / 16.0, 39.0 / 16.0, 0.5, 1.0, 1.5, 0x1p66}) {
            AddNeighbours(arguments, edge, 8);
            AddNeighbours(arguments, -edge, 8);
        }
        break;
    case Function::Tan:
    case Function::Sin:
    case Function::Cos:
        AddNearHalfPiMultiples(arguments);
        break;
    case Function::Log:
        // 2000 ulps either side of 1, where log(x) is close to zero.
        AddNeighbours(arguments, 1.0, 2000);
        for (int j = 1; j <= 60; ++j) {
            // From j = 53 the sum, and from j = 54 the difference, round to 1.0 itself, landing
            // again on 1.0 and its neighbours.
            AddNeighbours(arguments, 1.0 + std::ldexp(1.0, -j), 2);
            AddNeighbours(arguments, 1.0 - std::ldexp(1.0, -j), 2);
        }
        // The normalisation's threshold next to √2, the binade's ends, powers of two.
        for (int e = -1074; e <= 1023; e += 7) {
            AddNeighbours(arguments, std::ldexp(std::numbers::sqrt2, e), 2);
            AddNeighbours(arguments, std::ldexp(0x1.6a09cp0, e), 2);
            AddNeighbours(arguments, std::ldexp(1.0, e), 2);
        }
        break;
    }
    return arguments;
}

} // namespace feedzone::numerics_test
