// The model's transcendental functions, written once over the lane type V (a
// double or a vector of doubles, numerics/lanes.h): every lane takes the same
// operations whatever its value, so that a scalar build, every vector width and
// the WebAssembly build compute the same bits. The algorithms and coefficients
// are the classic published ones of fdlibm (Sun Microsystems, 1993) and its
// FreeBSD refinements, each within 1 ulp; the branches there on a lane's value
// are selections here. Every source that includes this is compiled without
// contraction into fused multiply-adds (feedzone_warnings: -ffp-contract=off)
// and without fast-math (lanes.h refuses it).
#pragma once

#include "numerics/lanes.h"

namespace feedzone::numerics::FEEDZONE_NUMERICS_TARGET {

// The arctangent. |x| is mapped by one of five reductions t = (p|x| − q)/(p + q|x|)
// (or −1/|x|) around 0, 1/2, 1, 3/2 and infinity, chosen at 7/16, 11/16,
// 19/16 and 39/16; atan(t) is a polynomial of degree 21 in t, to which the
// point's arctangent is added as a head and a tail. atan(±0) = ±0,
// atan(±inf) = ±π/2 rounded, NaN stays NaN.
template <typename V>
V Atan(V x)
{
    using L = Lanes<V>;
    const V a = Abs(x);
    const auto past0 = a >= L::Splat(0x1.cp-2);
    const auto past1 = a >= L::Splat(0x1.6p-1);
    const auto past2 = a >= L::Splat(0x1.3p+0);
    const auto past3 = a >= L::Splat(0x1.38p+1);

    const V p = Select(past1, L::Splat(1.0), Select(past0, L::Splat(2.0), L::Splat(1.0)));
    const V q = Select(past2, L::Splat(1.5), Select(past0, L::Splat(1.0), L::Splat(0.0)));
    const V numerator = Select(past3, L::Splat(-1.0), p * a - q);
    const V denominator = Select(past3, a, p + q * a);
    const V t = numerator / denominator;

    const V head = Select(past3, L::Splat(0x1.921fb54442d18p+0),
                          Select(past2, L::Splat(0x1.f730bd281f69bp-1),
                                 Select(past1, L::Splat(0x1.921fb54442d18p-1),
                                        Select(past0, L::Splat(0x1.dac670561bb4fp-2), L::Splat(0.0)))));
    const V tail = Select(past3, L::Splat(0x1.1a62633145c07p-54),
                          Select(past2, L::Splat(0x1.007887af0cbbdp-56),
                                 Select(past1, L::Splat(0x1.1a62633145c07p-55),
                                        Select(past0, L::Splat(0x1.a2b7f222f65e2p-56), L::Splat(0.0)))));

    const V z = t * t;
    const V w = z * z;
    const V even = z * (0x1.555555555550dp-2 +
                        w * (0x1.24924920083ffp-3 +
                             w * (0x1.745cdc54c206ep-4 +
                                  w * (0x1.10d66a0d03d51p-4 + w * (0x1.97b4b24760debp-5 + w * 0x1.0ad3ae322da11p-6)))));
    const V odd = w * (-0x1.999999998ebc4p-3 +
                       w * (-0x1.c71c6fe231671p-4 +
                            w * (-0x1.3b0f2af749a6dp-4 + w * (-0x1.dde2d52defd9ap-5 + w * -0x1.2b4442c6a6c2fp-5))));
    const V magnitude = head - ((t * (even + odd) - tail) - t);
    return FlipSignBy(magnitude, x);
}

// |x| below this reduces exactly: the three leading parts of π/2, of 33
// significant bits each, multiply exactly while k has at most 20 bits: 1647098.5,
// just below (2²⁰ − 1/2)·π/2. The model's angles, all arctangents, lie far within.
inline constexpr double kReductionBound = 0x1.921fa8p+20;

// x − k·π/2 as a head and a tail, with k the nearest integer to x·2/π, and k mod 4.
template <typename V>
struct Reduced {
    V head;
    V tail;
    IntOf<V> quadrant;
};

// The rounding error of s = a + b, whatever the magnitudes (Knuth's two-sum).
template <typename V>
V SumError(V a, V b, V s)
{
    const V bPart = s - a;
    return (a - (s - bPart)) + (b - bPart);
}

// The Cody–Waite reduction by π/2 for 0 ≤ x < kReductionBound: π/2 in three
// parts of 33 bits and a tail of 53. Each product k·part is exact and each
// difference is taken with its rounding error, so that the reduced value keeps
// its relative accuracy even where x lies next to a multiple of π/2.
template <typename V>
Reduced<V> ReduceByHalfPi(V x)
{
    using L = Lanes<V>;
    // Adding 1.5·2⁵² rounds to an integer, which the low bits then hold.
    const V shifter = L::Splat(0x1.8p52);
    const V shifted = x * 0x1.45f306dc9c883p-1 + shifter;
    const V k = shifted - shifter;

    const V first = x - k * 0x1.921fb54400000p+0;
    const V part2 = -(k * 0x1.0b4611a600000p-34);
    const V second = first + part2;
    const V part3 = -(k * 0x1.3198a2e000000p-69);
    const V third = second + part3;
    const V tail = (SumError(first, part2, second) + SumError(second, part3, third)) - k * 0x1.b839a252049c1p-104;
    const V head = third + tail;
    return Reduced<V>{head, (third - head) + tail, Bits(shifted) & 3};
}

// tan(x + y) for |x + y| ≤ π/4 + a little, or −1/tan(x + y) where cotangent is
// set, with y a tail below half an ulp of x. Near ±π/4 the identity
// tan(π/4 − u) = 1 − 2 tan u/(1 + tan u) keeps it accurate; the
// reciprocal is refined by one Newton step from a head of 21 bits.
template <typename V, typename Mask>
V TanKernel(V x, V y, Mask cotangent)
{
    using L = Lanes<V>;
    const auto negative = x < L::Splat(0.0);
    const V ax = Abs(x);
    const V ay = Select(negative, -y, y);
    const auto nearQuarter = ax >= L::Splat(0x1.59428p-1);
    const V u = Select(nearQuarter, (0x1.921fb54442d18p-1 - ax) + (0x1.1a62633145c07p-55 - ay), ax);
    const V v = Select(nearQuarter, L::Splat(0.0), ay);

    const V z = u * u;
    const V w = z * z;
    const V oddPart = 0x1.111111110fe7ap-3 +
                      w * (0x1.664f48406d637p-6 +
                           w * (0x1.d6d22c9560328p-9 +
                                w * (0x1.344d8f2f26501p-11 + w * (0x1.47e88a03792a6p-14 + w * -0x1.375cbdb605373p-16))));
    const V evenPart =
        z * (0x1.ba1ba1bb341fep-5 +
             w * (0x1.226e3e96e8493p-7 +
                  w * (0x1.7dbc8fee08315p-10 +
                       w * (0x1.026f71a8d1068p-12 + w * (0x1.2b80f32f0a7e9p-14 + w * 0x1.b2a7074bf7ad4p-16)))));
    const V s = z * u;
    V r = v + z * (s * (oddPart + evenPart) + v);
    r = r + 0x1.5555555555563p-2 * s;
    const V sum = u + r;

    const V sign = Select(cotangent, L::Splat(-1.0), L::Splat(1.0));
    const V nearQuarterValue = sign - 2.0 * (u - (sum * sum / (sum + sign) - r));

    constexpr std::int64_t kHighWord = static_cast<std::int64_t>(0xffffffff00000000U);
    const V sumHead = FromBits<V>(Bits(sum) & kHighWord);
    const V sumTail = r - (sumHead - u);
    const V reciprocal = -1.0 / sum;
    const V reciprocalHead = FromBits<V>(Bits(reciprocal) & kHighWord);
    const V residual = 1.0 + reciprocalHead * sumHead;
    const V negativeReciprocal = reciprocalHead + reciprocal * (residual + reciprocalHead * sumTail);

    const V magnitude = Select(nearQuarter, nearQuarterValue, Select(cotangent, negativeReciprocal, sum));
    return FlipSignBy(magnitude, x);
}

// sin(x + y) for |x + y| ≤ π/4 + a little: a polynomial of degree 13 in x, y entering once.
template <typename V>
V SinKernel(V x, V y)
{
    const V z = x * x;
    const V v = z * x;
    const V r = 0x1.111111110f8a6p-7 +
                z * (-0x1.a01a019c161d5p-13 +
                     z * (0x1.71de357b1fe7dp-19 + z * (-0x1.ae5e68a2b9cebp-26 + z * 0x1.5d93a5acfd57cp-33)));
    return x - ((z * (0.5 * y - v * r) - y) - v * -0x1.5555555555549p-3);
}

// cos(x + y) for |x + y| ≤ π/4 + a little: 1 − x²/2 taken with its rounding
// error, plus a polynomial of degree 14.
template <typename V>
V CosKernel(V x, V y)
{
    const V z = x * x;
    const V r = z * (0x1.555555555554cp-5 +
                     z * (-0x1.6c16c16c15177p-10 +
                          z * (0x1.a01a019cb1590p-16 +
                               z * (-0x1.27e4f809c52adp-22 + z * (0x1.1ee9ebdb4b1c4p-29 + z * -0x1.8fae9be8838d4p-37)))));
    const V half = 0.5 * z;
    const V w = 1.0 - half;
    return w + (((1.0 - w) - half) + (z * r - x * y));
}

template <typename V>
V NotANumber()
{
    return Lanes<V>::Splat(__builtin_nan(""));
}

// The tangent of |x| < kReductionBound; NaN beyond, where the reduction would
// not be exact, and for ±inf and NaN. tan(±0) = ±0.
template <typename V>
V Tan(V x)
{
    const V a = Abs(x);
    const Reduced<V> reduced = ReduceByHalfPi(a);
    const V magnitude = TanKernel(reduced.head, reduced.tail, (reduced.quadrant & 1) != 0);
    return Select(a < Lanes<V>::Splat(kReductionBound), FlipSignBy(magnitude, x), NotANumber<V>());
}

template <typename V>
struct SineCosine {
    V sin;
    V cos;
};

// The sine and cosine of |x| < kReductionBound from one reduction; NaN beyond,
// and for ±inf and NaN. sin(±0) = ±0.
template <typename V>
SineCosine<V> SinCos(V x)
{
    const V a = Abs(x);
    const Reduced<V> reduced = ReduceByHalfPi(a);
    const V sine = SinKernel(reduced.head, reduced.tail);
    const V cosine = CosKernel(reduced.head, reduced.tail);
    const auto odd = (reduced.quadrant & 1) != 0;
    // The quadrants 2 and 3 negate the sine of |x|, 1 and 2 the cosine.
    const IntOf<V> sineSign = (reduced.quadrant & 2) << 62;
    const IntOf<V> cosineSign = ((reduced.quadrant + 1) & 2) << 62;
    const V sin = FromBits<V>(Bits(Select(odd, cosine, sine)) ^ sineSign);
    const V cos = FromBits<V>(Bits(Select(odd, sine, cosine)) ^ cosineSign);
    const auto exact = a < Lanes<V>::Splat(kReductionBound);
    return SineCosine<V>{Select(exact, FlipSignBy(sin, x), NotANumber<V>()), Select(exact, cos, NotANumber<V>())};
}

// The natural logarithm: x = 2^k·(1 + f) with √2/2 ≤ 1 + f < √2, and
// log(1 + f) = f − f²/2 + s·(f²/2 + R(s²)) with s = f/(2 + f); k·ln 2 is added
// in a head and a tail. Subnormals are scaled by 2⁵⁴ first. log(±0) = −inf,
// log(x < 0) = NaN, log(+inf) = +inf, NaN stays NaN.
template <typename V>
V Log(V x)
{
    using L = Lanes<V>;
    using Int = IntOf<V>;
    const auto subnormal = x < L::Splat(0x1p-1022);
    const Int bits = Bits(Select(subnormal, x * 0x1p54, x));
    const Int mantissa = bits & 0x000fffffffffffff;
    // Adding this carries into the exponent where 1 + f would reach √2.
    const Int halved = (mantissa + 0x00095f6400000000) & 0x0010000000000000;
    const Int exponent = ((bits >> 52) & 0x7ff) - Select(subnormal, L::SplatInt(1023 + 54), L::SplatInt(1023)) +
                         (halved >> 52);
    const V f = FromBits<V>(mantissa | (halved ^ 0x3ff0000000000000)) - 1.0;

    const V s = f / (2.0 + f);
    const V z = s * s;
    const V w = z * z;
    const V even = w * (0x1.999999997fa04p-2 + w * (0x1.c71c51d8e78afp-3 + w * 0x1.39a09d078c69fp-3));
    const V odd =
        z * (0x1.5555555555593p-1 + w * (0x1.2492494229359p-2 + w * (0x1.7466496cb03dep-3 + w * 0x1.2f112df3e5244p-3)));
    const V halfSquare = 0.5 * f * f;
    const V k = L::ToDouble(exponent);
    const V result = k * 0x1.62e42fee00000p-1 -
                     ((halfSquare - (s * (halfSquare + (odd + even)) + k * 0x1.a39ef35793c76p-33)) - f);

    const V infinity = L::Splat(__builtin_inf());
    const V special = Select(x == L::Splat(0.0), -infinity, Select(x < L::Splat(0.0), NotANumber<V>(), x + x));
    return Select(Both(x > L::Splat(0.0), x < infinity), result, special);
}

} // namespace feedzone::numerics::FEEDZONE_NUMERICS_TARGET
