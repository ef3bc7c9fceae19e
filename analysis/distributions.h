// The distributions a parameter of an uncertainty run is drawn from, each by
// its inverse distribution function from one number u in (0, 1), so that a
// draw is a function of u alone (as a Sobol point needs): uniform and
// triangular in closed form, normal through Boost.Math's quantile, truncated at
// the parameter's lower bound of the physical range.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace feedzone {

enum class DistributionKind { Uniform, Triangular, Normal };

inline constexpr std::size_t kDistributionKinds = 3;

// Its values in the order they are written: uniform LO, HI; triangular LO,
// MODE, HI; normal MEAN, SD.
struct Distribution {
    DistributionKind kind = DistributionKind::Uniform;
    std::array<double, 3> values{};

    friend bool operator==(const Distribution&, const Distribution&) = default;
};

// 2, 3 or 2.
std::size_t DistributionValueCount(DistributionKind kind);

// Why a distribution cannot be drawn for a parameter, in the order checked.
enum class DistributionFault {
    NotFinite,         // a value is an infinity or a NaN
    EmptyRange,        // LO >= HI
    ModeOutside,       // MODE outside [LO, HI]
    SpreadNotPositive, // SD <= 0
    NoMassInRange,     // nothing above the parameter's lower bound: HI at or below it,
                       // or a normal whose mass above it is below kSmallestNormalMass
    TooWide,           // a draw, or a product a triangular draw takes the root of, would
                       // lie beyond the double range: HI - LO overflows, say
};

// A normal keeps at least this share of its mass above the bound (2^-968), so
// that every truncated draw is a normal double.
inline constexpr double kSmallestNormalMass = 0x1p-968;

// The first fault of a distribution for the parameter at the index into kParameters.
std::optional<DistributionFault> CheckDistribution(const Distribution& distribution, std::size_t parameter);

// Draws a parameter's value from u in (0, 1), increasing with u. Uniform: LO +
// u (HI - LO). Triangular: LO + sqrt(u (HI - LO)(MODE - LO)) up to
// u = (MODE - LO) / (HI - LO), HI - sqrt((1 - u)(HI - LO)(HI - MODE)) above.
// Normal: truncated at the parameter's lower bound b, u is spread over the
// mass above it: the value whose upper tail is (1 - u) times the tail above b,
// through the quantile of the complement, so that a bound far below the mean
// costs no precision. Uniform and triangular draws are not truncated: those
// below the bound fall outside the physical range. The distribution must pass
// CheckDistribution.
class ParameterDraw {
public:
    ParameterDraw(const Distribution& distribution, std::size_t parameter);

    double operator()(double u) const;

private:
    Distribution m_distribution;
    double m_split = 0.0;     // triangular: u at the mode
    double m_tailAbove = 1.0; // normal: the mass above the lower bound
};

} // namespace feedzone
