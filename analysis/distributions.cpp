#include "analysis/distributions.h"

#include "analysis/physical_range.h"
#include "analysis/unit_draws.h"

#include <boost/math/distributions/normal.hpp>
#include <boost/math/policies/policy.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace feedzone {

namespace {

// Computed in double on every machine: Boost.Math would otherwise promote to
// long double, which is 80 bits on x86-64 and 128 bits in WebAssembly. Its
// errors give their IEEE values rather than exceptions with formatted texts,
// which would more than double the page's module; CheckDistribution keeps every
// argument inside the functions' domains.
namespace policies = boost::math::policies;
using DoublePolicy =
    policies::policy<policies::promote_double<false>, policies::domain_error<policies::ignore_error>,
                     policies::pole_error<policies::ignore_error>, policies::overflow_error<policies::ignore_error>,
                     policies::underflow_error<policies::ignore_error>, policies::denorm_error<policies::ignore_error>,
                     policies::evaluation_error<policies::ignore_error>,
                     policies::rounding_error<policies::ignore_error>,
                     policies::indeterminate_result_error<policies::ignore_error>>;
using Normal = boost::math::normal_distribution<double, DoublePolicy>;

double Low(const Distribution& distribution)
{
    return distribution.values[0];
}

double High(const Distribution& distribution)
{
    return distribution.values[distribution.kind == DistributionKind::Triangular ? 2 : 1];
}

Normal NormalOf(const Distribution& distribution)
{
    return Normal(distribution.values[0], distribution.values[1]);
}

double TailAbove(const Distribution& distribution, std::size_t parameter)
{
    return boost::math::cdf(boost::math::complement(NormalOf(distribution), LowerBoundOf(parameter).value));
}

// Whether every draw is a finite number, and every product that a triangular
// draw takes the root of. A draw increases with u, so the draws at the least and
// the greatest u that UnitOfBits gives hold all the others between them.
bool DrawsFinite(const Distribution& distribution, std::size_t parameter)
{
    if (distribution.kind == DistributionKind::Triangular) {
        const double width = High(distribution) - Low(distribution);
        const double mode = distribution.values[1];
        if (!std::isfinite(width * (mode - Low(distribution))) || !std::isfinite(width * (High(distribution) - mode))) {
            return false;
        }
    }
    const ParameterDraw draw(distribution, parameter);
    return std::isfinite(draw(UnitOfBits(0))) && std::isfinite(draw(UnitOfBits(std::numeric_limits<std::uint64_t>::max())));
}

} // namespace

std::size_t DistributionValueCount(DistributionKind kind)
{
    return kind == DistributionKind::Triangular ? 3 : 2;
}

std::optional<DistributionFault> CheckDistribution(const Distribution& distribution, std::size_t parameter)
{
    const std::size_t count = DistributionValueCount(distribution.kind);
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(distribution.values[i])) {
            return DistributionFault::NotFinite;
        }
    }
    if (distribution.kind == DistributionKind::Normal) {
        if (!(distribution.values[1] > 0.0)) {
            return DistributionFault::SpreadNotPositive;
        }
        if (!(TailAbove(distribution, parameter) >= kSmallestNormalMass)) {
            return DistributionFault::NoMassInRange;
        }
        return DrawsFinite(distribution, parameter) ? std::nullopt : std::optional(DistributionFault::TooWide);
    }
    if (!(Low(distribution) < High(distribution))) {
        return DistributionFault::EmptyRange;
    }
    if (distribution.kind == DistributionKind::Triangular &&
        !(distribution.values[1] >= Low(distribution) && distribution.values[1] <= High(distribution))) {
        return DistributionFault::ModeOutside;
    }
    if (!(High(distribution) > LowerBoundOf(parameter).value)) {
        return DistributionFault::NoMassInRange;
    }
    return DrawsFinite(distribution, parameter) ? std::nullopt : std::optional(DistributionFault::TooWide);
}

ParameterDraw::ParameterDraw(const Distribution& distribution, std::size_t parameter) : m_distribution(distribution)
{
    if (distribution.kind == DistributionKind::Triangular) {
        m_split = (distribution.values[1] - Low(distribution)) / (High(distribution) - Low(distribution));
    } else if (distribution.kind == DistributionKind::Normal) {
        m_tailAbove = TailAbove(distribution, parameter);
    }
}

double ParameterDraw::operator()(double u) const
{
    const double low = Low(m_distribution);
    const double high = High(m_distribution);
    switch (m_distribution.kind) {
    case DistributionKind::Uniform:
        return low + u * (high - low);
    case DistributionKind::Triangular: {
        const double mode = m_distribution.values[1];
        if (u < m_split) {
            return low + std::sqrt(u * (high - low) * (mode - low));
        }
        return high - std::sqrt((1.0 - u) * (high - low) * (high - mode));
    }
    case DistributionKind::Normal:
        break;
    }
    return boost::math::quantile(boost::math::complement(NormalOf(m_distribution), (1.0 - u) * m_tailAbove));
}

} // namespace feedzone
