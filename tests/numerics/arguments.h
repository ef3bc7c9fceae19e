// Arguments for the functions' tests, the same on every build: a generator of
// our own (splitmix64) and plain double arithmetic, so that the WebAssembly
// build draws the very arguments of the native one.
#pragma once

#include <cstdint>
#include <vector>

namespace feedzone::numerics_test {

enum class Function { Atan, Tan, Sin, Cos, Log };

inline constexpr Function kFunctions[] = {Function::Atan, Function::Tan, Function::Sin, Function::Cos, Function::Log};

const char* NameOf(Function function);

// The function of the scalar build.
double Evaluate(Function function, double x);

class Draws {
public:
    explicit Draws(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next();
    // Uniform in [low, high).
    double Uniform(double low, double high);
    // Every binade from 2^lowExponent to 2^highExponent alike, either sign
    // where signed; subnormals where lowExponent is below -1022.
    double Binades(int lowExponent, int highExponent, bool signedValues);
    // Any bit pattern: NaNs, infinities and subnormals included.
    double AnyBits();

private:
    std::uint64_t m_state;
};

// Where the model calls the function: helix angles and conveying angles in
// (−π/2, π/2), their arctangents' quotients, and pressure ratios.
std::vector<double> ModelRangeArguments(Function function, int count, std::uint64_t seed);

// Well beyond the model: every binade of the function's domain (up to the
// reduction's bound for tan, sin and cos), and uniform across that bound.
std::vector<double> WideArguments(Function function, int count, std::uint64_t seed);

// The hard places of each algorithm: next to multiples of π/2 (a double's
// nearest), atan's interval edges 7/16, 11/16, 19/16 and 39/16, log next to
// 1 and to √2/2, the reduction's bound, subnormals, ±0, ±inf and NaN.
std::vector<double> TargetedArguments(Function function);

} // namespace feedzone::numerics_test
