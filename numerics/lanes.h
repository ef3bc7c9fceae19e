// The lane types the functions are written over: a double, or a vector of
// doubles of GCC's and Clang's vector extensions, whose operators work lane by
// lane. Everything here lives in the namespace FEEDZONE_NUMERICS_TARGET, which
// a translation unit compiled for another instruction set names for itself
// (avx2, avx512): its instantiations then never meet another unit's under the
// one-definition rule, so the linker cannot swap in code for a processor that
// lacks the instructions.
#pragma once

#include <cstdint>

#ifdef __FAST_MATH__
#error "numerics/ must be compiled without -ffast-math: its algorithms rely on IEEE arithmetic"
#endif
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "numerics/ must be compiled without -ffinite-math-only: it handles infinities and NaNs"
#endif

#ifndef FEEDZONE_NUMERICS_TARGET
#define FEEDZONE_NUMERICS_TARGET portable
#endif

namespace feedzone::numerics::FEEDZONE_NUMERICS_TARGET {

// A vector of doubles: comparisons give lanes of all ones or zeros, of the
// 64-bit integer vector type that holds the lanes' bits.
template <typename V>
struct Lanes {
    using Int = decltype(V{} < V{});
    static V Splat(double value) { return V{} + value; }
    static Int SplatInt(std::int64_t value) { return Int{} + value; }
    static V ToDouble(Int value) { return __builtin_convertvector(value, V); }
};

// One lane: comparisons give a bool.
template <>
struct Lanes<double> {
    using Int = std::int64_t;
    static double Splat(double value) { return value; }
    static Int SplatInt(std::int64_t value) { return value; }
    static double ToDouble(Int value) { return static_cast<double>(value); }
};

template <typename V>
using IntOf = typename Lanes<V>::Int;

// The lanes of a where the mask is set, else those of b.
template <typename Mask, typename T>
T Select(Mask mask, T a, T b)
{
    return mask ? a : b;
}

inline bool Both(bool a, bool b) { return a && b; }

template <typename Mask>
Mask Both(Mask a, Mask b)
{
    return a & b;
}

template <typename V>
IntOf<V> Bits(V x)
{
    return __builtin_bit_cast(IntOf<V>, x);
}

template <typename V>
V FromBits(IntOf<V> bits)
{
    return __builtin_bit_cast(V, bits);
}

inline constexpr std::int64_t kSignBit = INT64_MIN;

template <typename V>
V Abs(V x)
{
    return FromBits<V>(Bits(x) & ~kSignBit);
}

// x with its sign flipped where sign is negative (−0 included).
template <typename V>
V FlipSignBy(V x, V sign)
{
    return FromBits<V>(Bits(x) ^ (Bits(sign) & kSignBit));
}

} // namespace feedzone::numerics::FEEDZONE_NUMERICS_TARGET
