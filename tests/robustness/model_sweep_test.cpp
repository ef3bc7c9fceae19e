// Robustness of the conveying model: a seeded sweep of more than a million parameter
// sets, ordinary and extreme, through the channel geometry and the four cases, each
// case alone and all four together. The hand-picked sets whose first faulting
// operation is known are the model tests' fault table.
#include "model/arithmetic_fault.h"
#include "model/channel_geometry.h"
#include "model/conveying.h"
#include "model/operating_parameters.h"
#include "model/parameter_table.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace feedzone {
namespace {

// What the model made of one stage: the fault it raised, or the numbers it produced.
struct StageOutcome {
    std::optional<ArithmeticFaultKind> fault;
    std::vector<double> values;

    bool operator==(const StageOutcome& other) const
    {
        if (fault != other.fault || values.size() != other.values.size()) {
            return false;
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (std::bit_cast<std::uint64_t>(values[i]) != std::bit_cast<std::uint64_t>(other.values[i])) {
                return false;
            }
        }
        return true;
    }
};

// Stage 0 is the geometry, stages 1 to 4 the cases; the cases are evaluated each on
// its own, so that one faulting case does not hide the others.
using ModelOutcome = std::array<StageOutcome, 5>;

template <typename Compute>
StageOutcome Evaluate(Compute&& compute)
{
    StageOutcome outcome;
    try {
        outcome.values = compute();
    } catch (const ArithmeticFault& fault) {
        outcome.fault = fault.Kind();
    }
    return outcome;
}

ModelOutcome EvaluateModel(const OperatingParameters& params)
{
    ModelOutcome outcome;
    std::optional<ChannelGeometry> geometry;
    outcome[0] = Evaluate([&] {
        geometry = ComputeChannelGeometry(params);
        const ChannelGeometry& g = *geometry;
        return std::vector<double>{g.theta_b, g.theta_m, g.theta_s, g.e,   g.n, g.W_b,
                                   g.W_m,     g.W_s,     g.D_m,     g.D_s, g.K, g.Z_b};
    });
    if (outcome[0].fault) {
        return outcome;
    }
    for (const ConveyingCase conveyingCase : kConveyingCases) {
        outcome[static_cast<std::size_t>(conveyingCase)] = Evaluate([&] {
            const CaseTerms terms = ComputeCaseTerms(conveyingCase, params, *geometry);
            const Throughput throughput = ComputeThroughput(terms, params, *geometry);
            return std::vector<double>{terms.flight, terms.root, terms.pressure, throughput.phi, throughput.Q};
        });
    }
    return outcome;
}

// The four cases computed together, sharing their common terms, against the
// outcome of each case computed alone: the same fault kinds and the same bits.
bool SameAsTogether(const OperatingParameters& params, const ModelOutcome& alone)
{
    if (alone[0].fault) {
        return true;
    }
    const CaseOutcomes together = ComputeConveyingCases(params, ComputeChannelGeometry(params));
    for (std::size_t i = 0; i < together.size(); ++i) {
        const StageOutcome& single = alone[i + 1];
        StageOutcome joint;
        joint.fault = together[i].fault;
        if (!joint.fault && !single.fault) {
            joint.values = {single.values[0], single.values[1], single.values[2], together[i].result.phi,
                            together[i].result.Q};
        }
        if (!(joint == single)) {
            return false;
        }
    }
    return true;
}

bool AllFinite(const ModelOutcome& outcome)
{
    for (const StageOutcome& stage : outcome) {
        for (const double value : stage.values) {
            if (!std::isfinite(value)) {
                return false;
            }
        }
    }
    return true;
}

std::string NumberText(double value)
{
    char buffer[64];
    const auto end = std::to_chars(std::begin(buffer), std::end(buffer), value).ptr;
    return std::string(buffer, end);
}

std::string Describe(OperatingParameters params)
{
    std::string text = "{";
    for (const ParameterDescription& parameter : kParameters) {
        text += ' ' + NumberText(params.*parameter.field);
    }
    return text + " }";
}

// Parameter sets from a fixed seed: each value ordinary or taken from one of the
// extreme kinds, and some sets built around the faults the model must raise.
class ParameterGenerator {
public:
    explicit ParameterGenerator(std::uint64_t seed) : m_random(seed) {}

    OperatingParameters Next()
    {
        OperatingParameters params = kDefaultParameters;
        for (const ParameterDescription& parameter : kParameters) {
            params.*parameter.field = Value(params.*parameter.field);
        }
        if (Uniform(0.0, 1.0) < 0.15) {
            ApplyFaultPattern(params);
        }
        return params;
    }

private:
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }

    double Sign() { return (m_random() & 1U) != 0 ? -1.0 : 1.0; }

    double Scaled(double value, double lowPower, double highPower)
    {
        return value * std::pow(10.0, Uniform(lowPower, highPower));
    }

    double Value(double usual)
    {
        const double kind = Uniform(0.0, 100.0);
        if (kind < 25.0) {
            return usual;
        }
        if (kind < 80.0) {
            return Scaled(usual, -0.7, 0.7);
        }
        if (kind < 83.0) {
            return Sign() * 0.0;
        }
        if (kind < 87.0) {
            return -Scaled(usual, -0.7, 0.7);
        }
        if (kind < 90.0) {
            const std::uint64_t significand = (m_random() & ((std::uint64_t{1} << 52) - 1)) | 1U;
            return Sign() * std::bit_cast<double>(significand);
        }
        if (kind < 92.0) {
            return Sign() * std::numeric_limits<double>::min() * Uniform(1.0, 1e3);
        }
        if (kind < 95.0) {
            return Sign() * std::numeric_limits<double>::max() * Uniform(1e-10, 1.0);
        }
        if (kind < 97.5) {
            return Sign() * Scaled(1.0, -300.0, -5.0);
        }
        return Sign() * Scaled(1.0, 5.0, 300.0);
    }

    // Around the defaults: the documented faults and the values just beside them.
    void ApplyFaultPattern(OperatingParameters& params)
    {
        params = kDefaultParameters;
        switch (m_random() % 9) {
        case 0: params.ChannelHeight = params.BarrelDiameter / 2.0; break;
        case 1: params.ScrewPitch = 0.0; break;
        case 2: params.PressureRatio = Uniform(-2.0, 2.0) > 0.0 ? 0.0 : -Scaled(1.0, -3.0, 3.0); break;
        case 3: params.BarrelFrictionCircum = 0.0; break;
        case 4: params.LengthToDiameter = Uniform(0.5, 0.8); break;
        case 5: params.FlightWidthAxial = params.ScrewPitch; break;
        case 6: params.BarrelDiameter = 0.0; break;
        case 7: params.ScrewSpeed = std::numeric_limits<double>::max() * Uniform(1e-3, 1.0); break;
        default: params.ScrewFriction = 1.0 / std::tan(Uniform(0.2, 0.6)); break;
        }
    }

    std::mt19937_64 m_random;
};

// More than a million sets: every stage either yields finite numbers or raises one
// of the three faults, and the outcome does not depend on floating-point exception
// flags that earlier, unrelated arithmetic left raised.
TEST(ModelRobustness, SweepYieldsFiniteNumbersOrAFault)
{
    constexpr std::size_t kSets = std::size_t{1} << 20;
    ParameterGenerator generator(0x5eedf00dULL);
    std::array<std::size_t, 3> faultsByKind{};
    std::size_t finiteStages = 0;
    std::vector<std::string> failures;

    for (std::size_t set = 0; set < kSets; ++set) {
        const OperatingParameters params = generator.Next();
        std::feclearexcept(FE_ALL_EXCEPT);
        const ModelOutcome clean = EvaluateModel(params);
        std::feraiseexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
        const ModelOutcome stale = EvaluateModel(params);

        if (!AllFinite(clean) && failures.size() < 10) {
            failures.push_back("not finite for " + Describe(params));
        }
        if (clean != stale && failures.size() < 10) {
            failures.push_back("depends on raised exception flags for " + Describe(params));
        }
        if (!SameAsTogether(params, clean) && failures.size() < 10) {
            failures.push_back("cases computed together differ from each alone for " + Describe(params));
        }
        for (const StageOutcome& stage : clean) {
            if (stage.fault) {
                ++faultsByKind[static_cast<std::size_t>(*stage.fault)];
            } else if (!stage.values.empty()) {
                ++finiteStages;
            }
        }
    }
    std::feclearexcept(FE_ALL_EXCEPT);

    for (const std::string& failure : failures) {
        ADD_FAILURE() << failure;
    }
    // The sweep is only worth something if it reaches every ending.
    EXPECT_GT(finiteStages, kSets);
    EXPECT_GT(faultsByKind[static_cast<std::size_t>(ArithmeticFaultKind::DivisionByZero)], 1000U);
    EXPECT_GT(faultsByKind[static_cast<std::size_t>(ArithmeticFaultKind::InvalidOperation)], 1000U);
    EXPECT_GT(faultsByKind[static_cast<std::size_t>(ArithmeticFaultKind::Overflow)], 1000U);
}

} // namespace
} // namespace feedzone
