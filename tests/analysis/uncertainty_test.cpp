// Uncertainty runs: the uniform numbers they start from, the distributions
// drawn from them, the statistics, and the run itself against the model set
// by set, on one thread and on two.
#include "analysis/uncertainty.h"

#include "analysis/physical_range.h"
#include "analysis/sobol_table.h"
#include "analysis/unit_draws.h"
#include "model/parameter_table.h"
#include "run/evaluation.h"

#include <boost/random/sobol.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace feedzone {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::size_t kFba = 7;
constexpr std::size_t kFbc = 8;
constexpr std::size_t kFs = 9;
constexpr std::size_t kPR = 6;

Distribution Uniform(double low, double high)
{
    return {DistributionKind::Uniform, {low, high, 0.0}};
}

Distribution Triangular(double low, double mode, double high)
{
    return {DistributionKind::Triangular, {low, mode, high}};
}

Distribution Normal(double mean, double sd)
{
    return {DistributionKind::Normal, {mean, sd, 0.0}};
}

TEST(UnitDraws, BitsBecomeNumbersStrictlyInsideTheUnitInterval)
{
    EXPECT_EQ(UnitOfBits(0), 0x1p-53);
    EXPECT_EQ(UnitOfBits(~std::uint64_t{0}), 1.0 - 0x1p-53);
    EXPECT_LT(UnitOfBits(~std::uint64_t{0}), 1.0);
    EXPECT_EQ(UnitOfBits(std::uint64_t{1} << 63), 0.5 + 0x1p-53);
    // The 12 bits below the top 52 do not count.
    EXPECT_EQ(UnitOfBits(0xfff), UnitOfBits(0));
}

// The generator is Threefry-2x64-20 as its authors publish it: their known
// answers (counter, key -> first word), so that no library version or
// platform can change the samples a seed draws.
TEST(UnitDraws, CounterBitsAreThreefryKnownAnswers)
{
    const struct {
        std::uint64_t index, dimension, seed, stream, expected;
    } cases[] = {
        {0, 0, 0, 0, 0xc2b6e3a8c2c69865},
        {~0ULL, ~0ULL, ~0ULL, ~0ULL, 0xe02cb7c4d95d277a},
        {0x243f6a8885a308d3, 0x13198a2e03707344, 0xa4093822299f31d0, 0x082efa98ec4e6c89, 0x263c7d30bb0f0af1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CounterBits(c.seed, c.stream, c.index, c.dimension), c.expected) << std::hex << c.expected;
    }
}

// Sample i is the same whichever chunk draws it, with either sequence.
TEST(UnitDraws, ChunksDrawTheSameNumbers)
{
    const std::vector<std::uint64_t> keys{kFba, kFs};
    for (const UnitSequence sequence : {UnitSequence::Random, UnitSequence::Sobol}) {
        std::vector<double> whole(2 * 100);
        DrawUnits(sequence, 7, keys, 0, 100, whole);
        std::vector<double> front(2 * 37);
        std::vector<double> back(2 * 63);
        DrawUnits(sequence, 7, keys, 0, 37, front);
        DrawUnits(sequence, 7, keys, 37, 63, back);
        for (std::size_t d = 0; d < 2; ++d) {
            for (std::size_t k = 0; k < 100; ++k) {
                const double piece = k < 37 ? front[d * 37 + k] : back[d * 63 + k - 37];
                EXPECT_EQ(whole[d * 100 + k], piece) << "dimension " << d << ", sample " << k;
                EXPECT_GT(piece, 0.0);
                EXPECT_LT(piece, 1.0);
            }
        }
        std::vector<double> otherSeed(2 * 100);
        DrawUnits(sequence, 8, keys, 0, 100, otherSeed);
        EXPECT_NE(whole, otherSeed);
    }
}

// The largest number of points of n in one of g x g cells of the unit square.
std::size_t FullestCell(const std::vector<double>& draws, std::size_t n, std::size_t g)
{
    std::vector<std::size_t> cells(g * g);
    for (std::size_t k = 0; k < n; ++k) {
        const auto x = static_cast<std::size_t>(draws[k] * static_cast<double>(g));
        const auto y = static_cast<std::size_t>(draws[n + k] * static_cast<double>(g));
        ++cells[x * g + y];
    }
    return *std::max_element(cells.begin(), cells.end());
}

// 1024 shifted Sobol points fill 16 x 16 cells about four each (no more than
// 7 over 200 seeds), as random points do not (the fullest cell then holds 9 to 15).
TEST(UnitDraws, SobolPointsStayEvenAfterTheirShift)
{
    constexpr std::size_t kPoints = 1024;
    const std::vector<std::uint64_t> keys{kFbc, kFs};
    std::vector<double> draws(2 * kPoints);
    for (const std::uint64_t seed : {1U, 2U, 99U}) {
        DrawUnits(UnitSequence::Sobol, seed, keys, 0, kPoints, draws);
        EXPECT_LE(FullestCell(draws, kPoints, 16), 7U) << "seed " << seed;
    }
    DrawUnits(UnitSequence::Random, 1, keys, 0, kPoints, draws);
    EXPECT_GT(FullestCell(draws, kPoints, 16), 7U);
}

// The rows the runs keep of Boost.Random's default Sobol table are its rows,
// and give its points in every dimension a run can have.
TEST(UnitDraws, SobolTableIsBoostsFirstRows)
{
    using Default = boost::random::default_sobol_table;
    for (std::size_t n = 0; n < SobolDirectionTable::num_polynomials; ++n) {
        ASSERT_EQ(SobolDirectionTable::polynomial(n), Default::polynomial(n)) << n;
        for (std::size_t degree = 0; degree < SobolDirectionTable::max_degree; ++degree) {
            EXPECT_EQ(SobolDirectionTable::minit(n, degree), Default::minit(n, degree)) << n << ", " << degree;
        }
    }
    boost::random::sobol_engine<std::uint64_t, 64, SobolDirectionTable> kept(kParameterCount);
    boost::random::sobol whole(kParameterCount);
    for (std::size_t i = 0; i < 1000 * kParameterCount; ++i) {
        ASSERT_EQ(kept(), whole()) << i;
    }
}

TEST(Distributions, DrawsByTheInverseDistributionFunction)
{
    struct DrawCase {
        const char* name;
        Distribution distribution;
        std::size_t parameter;
        double u;
        double expected;
        double tolerance;
    };
    const DrawCase cases[] = {
        {"uniform middle", Uniform(0.6, 0.9), kFbc, 0.5, 0.75, 1e-15},
        {"uniform low end", Uniform(0.6, 0.9), kFbc, 0x1p-53, 0.6, 1e-15},
        {"triangular at the mode", Triangular(0.0, 0.25, 1.0), kFs, 0.25, 0.25, 1e-15},
        {"triangular below the mode", Triangular(0.0, 0.5, 1.0), kFs, 0.125, 0.25, 1e-15},
        {"triangular above the mode", Triangular(0.0, 0.5, 1.0), kFs, 0.875, 0.75, 1e-15},
        {"normal far above its bound", Normal(52.0, 2.0), 5, 0.5, 52.0, 1e-12},
        {"normal one sd up", Normal(52.0, 2.0), 5, 0.8413447460685429, 54.0, 1e-9},
        // Truncated at 0: the half-normal, whose median is 0.6744897501960817 sd.
        {"half-normal median", Normal(0.0, 1.0), kFs, 0.5, 0.6744897501960817, 1e-12},
        {"half-normal low end", Normal(0.0, 1.0), kFs, 0x1p-53, 0.0, 1e-15},
        // PR is truncated at 1.
        {"PR truncated at 1", Normal(1.0, 10.0), kPR, 0.5, 7.744897501960817, 1e-11},
    };
    for (const DrawCase& c : cases) {
        ASSERT_EQ(CheckDistribution(c.distribution, c.parameter), std::nullopt) << c.name;
        EXPECT_NEAR(ParameterDraw(c.distribution, c.parameter)(c.u), c.expected, c.tolerance) << c.name;
    }
}

// A normal with its mean far below the bound keeps its draws above the bound, rising with u.
TEST(Distributions, TruncatedNormalStaysInRange)
{
    const ParameterDraw draw(Normal(-3.0, 0.5), kFba);
    double previous = -kInfinity;
    for (const double u : {0x1p-53, 0.001, 0.25, 0.5, 0.75, 0.999, 1.0 - 0x1p-53}) {
        const double value = draw(u);
        EXPECT_TRUE(AboveLowerBound(kFba, value)) << u;
        EXPECT_GE(value, previous) << u;
        EXPECT_TRUE(std::isfinite(value)) << u;
        previous = value;
    }
}

TEST(Distributions, RefusesWhatCannotBeDrawn)
{
    struct FaultCase {
        const char* name;
        Distribution distribution;
        std::size_t parameter;
        DistributionFault expected;
    };
    const FaultCase cases[] = {
        {"infinite end", Uniform(0.1, kInfinity), kFbc, DistributionFault::NotFinite},
        {"NaN sd", Normal(0.5, std::nan("")), kFbc, DistributionFault::NotFinite},
        {"LO equal to HI", Uniform(0.7, 0.7), kFbc, DistributionFault::EmptyRange},
        {"LO above HI", Triangular(0.9, 0.8, 0.6), kFbc, DistributionFault::EmptyRange},
        {"mode below LO", Triangular(0.6, 0.5, 0.9), kFbc, DistributionFault::ModeOutside},
        {"mode above HI", Triangular(0.6, 1.0, 0.9), kFbc, DistributionFault::ModeOutside},
        {"sd zero", Normal(0.5, 0.0), kFbc, DistributionFault::SpreadNotPositive},
        {"sd negative", Normal(0.5, -0.1), kFbc, DistributionFault::SpreadNotPositive},
        {"uniform up to an excluded bound", Uniform(-1.0, 0.0), kFbc, DistributionFault::NoMassInRange},
        {"uniform up to a reached bound", Uniform(-1.0, 0.0), kFs, DistributionFault::NoMassInRange},
        {"triangular below PR 1", Triangular(0.0, 0.5, 1.0), kPR, DistributionFault::NoMassInRange},
        {"normal 40 sd below", Normal(-40.0, 1.0), kFs, DistributionFault::NoMassInRange},
    };
    for (const FaultCase& c : cases) {
        EXPECT_EQ(CheckDistribution(c.distribution, c.parameter), c.expected) << c.name;
    }
    // Mass partly below the bound is drawn; those draws fall outside the range.
    EXPECT_EQ(CheckDistribution(Uniform(-0.1, 0.5), kFbc), std::nullopt);
    EXPECT_EQ(CheckDistribution(Normal(-30.0, 1.0), kFs), std::nullopt);
}

TEST(SampleStatistics, PercentilesInterpolateAsNumpyDoes)
{
    std::vector<double> values{4.0, 1.0, 3.0, 2.0};
    // h = 3 p / 100: 0.15, 1.5 and 2.85.
    EXPECT_DOUBLE_EQ(Percentile(values, 5.0), 1.15);
    EXPECT_DOUBLE_EQ(Percentile(values, 50.0), 2.5);
    EXPECT_DOUBLE_EQ(Percentile(values, 95.0), 3.85);
    EXPECT_EQ(Percentile(values, 100.0), 4.0);
    EXPECT_EQ(Percentile(values, 0.0), 1.0);

    std::vector<double> eight{9.0, 2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0};
    const SampleSummary summary = Summarize(eight);
    EXPECT_EQ(summary.count, 8U);
    EXPECT_DOUBLE_EQ(summary.mean, 5.0);
    EXPECT_DOUBLE_EQ(summary.sd, std::sqrt(32.0 / 7.0));
    EXPECT_DOUBLE_EQ(summary.p50, 4.5);
}

TEST(SampleStatistics, SmallSamples)
{
    const SampleSummary none = Summarize({});
    EXPECT_EQ(none.count, 0U);
    EXPECT_TRUE(std::isnan(none.mean) && std::isnan(none.sd) && std::isnan(none.p5) && std::isnan(none.p95));
    std::vector<double> one{3.5};
    const SampleSummary single = Summarize(one);
    EXPECT_EQ(single.mean, 3.5);
    EXPECT_TRUE(std::isnan(single.sd));
    EXPECT_EQ(single.p5, 3.5);
    EXPECT_EQ(single.p95, 3.5);
}

TEST(UncertaintyRequest, RefusesWhatCannotRun)
{
    UncertaintyRequest request;
    request.base = kDefaultParameters;
    EXPECT_EQ(CheckUncertaintyRequest(request)->fault, UncertaintyRequestFault::NothingVaried);

    request.vary = {{kFbc, Uniform(0.6, 0.9)}};
    EXPECT_EQ(CheckUncertaintyRequest(request), std::nullopt);
    for (const std::size_t samples : {std::size_t{0}, kMaxUncertaintySamples + 1}) {
        request.samples = samples;
        EXPECT_EQ(CheckUncertaintyRequest(request)->fault, UncertaintyRequestFault::SamplesOutOfRange) << samples;
    }
    request.samples = kMaxUncertaintySamples;
    EXPECT_EQ(CheckUncertaintyRequest(request), std::nullopt);

    request.vary = {{kFs, Uniform(0.1, 0.2)}, {kFbc, Uniform(0.6, 0.9)}, {kFs, Normal(0.2, 0.1)}};
    const auto twice = CheckUncertaintyRequest(request);
    EXPECT_EQ(twice->fault, UncertaintyRequestFault::VariedTwice);
    EXPECT_EQ(twice->parameter, kFs);

    request.vary = {{kFs, Uniform(0.1, 0.2)}, {kFbc, Uniform(0.9, 0.6)}};
    const auto distribution = CheckUncertaintyRequest(request);
    EXPECT_EQ(distribution->fault, UncertaintyRequestFault::Distribution);
    EXPECT_EQ(distribution->parameter, kFbc);
    EXPECT_EQ(distribution->place, 1U);
    EXPECT_EQ(distribution->distribution, DistributionFault::EmptyRange);
}

// What a run hands out, gathered chunk by chunk.
struct Visited {
    std::vector<double> drawn;
    std::vector<double> Q;
    std::vector<SetClass> fate;
    std::vector<std::uint8_t> validity;
};

// Every sample as the model gives it set by set: its drawn values in their
// parameters' fields, its outputs, its fate and its place in the statistics;
// the same from one thread and from two, over several chunks, whatever order
// the parameters are named in. The range of f_bc reaches rejected and invalid
// samples, that of S faulted ones.
TEST(Uncertainty, EverySampleIsTheModelsSet)
{
    UncertaintyRequest request;
    request.base = kDefaultParameters;
    request.vary = {{kFbc, Uniform(-0.05, 0.9)}, {3, Triangular(-0.5, 6.5, 7.0)}, {kFs, Normal(0.25, 0.05)}};
    request.samples = kUncertaintyChunkSamples + 1000;
    request.seed = 42;

    std::array<Visited, 2> visited;
    std::array<UncertaintyResult, 2> results;
    for (const unsigned threads : {1U, 2U}) {
        Visited& seen = visited[threads - 1];
        results[threads - 1] = RunUncertainty(request, WithThreads(threads), [&seen](const UncertaintyChunk& chunk) {
            EXPECT_EQ(chunk.first, seen.fate.size());
            ASSERT_EQ(chunk.drawn.size(), 3U);
            for (std::size_t k = 0; k < chunk.count; ++k) {
                for (const auto& column : chunk.drawn) {
                    seen.drawn.push_back(column[k]);
                }
            }
            seen.Q.insert(seen.Q.end(), chunk.Q.begin(), chunk.Q.end());
            seen.fate.insert(seen.fate.end(), chunk.fate.begin(), chunk.fate.end());
            seen.validity.insert(seen.validity.end(), chunk.validity.begin(), chunk.validity.end());
        });
    }
    ASSERT_EQ(visited[0].fate.size(), request.samples);
    EXPECT_EQ(visited[0].drawn, visited[1].drawn);
    EXPECT_EQ(visited[0].fate, visited[1].fate);
    for (std::size_t c = 0; c < kBatchCases; ++c) {
        EXPECT_EQ(results[0].cases[c].mean, results[1].cases[c].mean);
        EXPECT_EQ(results[0].cases[c].p5, results[1].cases[c].p5);
        EXPECT_EQ(results[0].cases[c].p95, results[1].cases[c].p95);
    }

    const Visited& seen = visited[0];
    std::array<std::size_t, 4> fates{};
    std::array<std::vector<double>, kBatchCases> completed;
    for (std::size_t i = 0; i < request.samples; ++i) {
        OperatingParameters params = kDefaultParameters;
        params.ScrewPitch = seen.drawn[3 * i];
        params.BarrelFrictionCircum = seen.drawn[3 * i + 1];
        params.ScrewFriction = seen.drawn[3 * i + 2];
        const Evaluation evaluation = EvaluateParameterSet(params);
        const std::uint8_t validity = RangeCode(FirstRangeViolation(params, evaluation));
        const SetClass fate = ClassOfSet(evaluation.ending.kind, validity);
        ASSERT_EQ(seen.fate[i], fate) << "sample " << i;
        ASSERT_EQ(seen.validity[i], validity) << "sample " << i;
        ++fates[static_cast<std::size_t>(fate)];
        for (std::size_t c = 0; c < kBatchCases; ++c) {
            const CaseOutcome& outcome = evaluation.cases[c];
            const double Q = seen.Q[i * kBatchCases + c];
            EXPECT_TRUE(outcome.fault ? std::isnan(Q) : Q == outcome.result.Q) << "sample " << i;
            if (fate == SetClass::Completed) {
                completed[c].push_back(outcome.result.Q);
            }
        }
    }
    const UncertaintyResult& result = results[0];
    EXPECT_EQ(result.completed, fates[0]);
    EXPECT_EQ(result.faulted, fates[1]);
    EXPECT_EQ(result.rejected, fates[2]);
    EXPECT_EQ(result.invalid, fates[3]);
    for (const std::size_t count : fates) {
        EXPECT_GT(count, 0U);
    }
    for (std::size_t c = 0; c < kBatchCases; ++c) {
        const SampleSummary expected = Summarize(completed[c]);
        EXPECT_EQ(result.cases[c].count, expected.count);
        EXPECT_EQ(result.cases[c].mean, expected.mean);
        EXPECT_EQ(result.cases[c].sd, expected.sd);
        EXPECT_EQ(result.cases[c].p50, expected.p50);
    }
}

// A parameter draws the same values whatever else is varied, so adding a
// parameter to a study keeps the draws of the others.
TEST(Uncertainty, DrawsBelongToTheirParameter)
{
    UncertaintyRequest alone;
    alone.vary = {{kFbc, Uniform(0.6, 0.9)}};
    UncertaintyRequest together = alone;
    together.vary.push_back({kFba, Normal(0.25, 0.02)});
    const std::vector<double> fbc = DrawSamples(alone, 5, 50);
    const std::vector<double> both = DrawSamples(together, 5, 50);
    EXPECT_EQ(std::vector<double>(both.begin() + 50, both.end()), fbc);
}

} // namespace
} // namespace feedzone
