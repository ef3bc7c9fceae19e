// The batch evaluation against EvaluateParameterSet, set by set and bit for bit:
// hand-picked sets on every ending, a seeded random run through the fault and
// rejection ranges on one, two and three threads, broadcast and reversed columns,
// arrays of more than one axis, and the edges of the call itself.
#include "analysis/batch_evaluation.h"
#include "analysis/parallel_pieces.h"

#include "model/parameter_table.h"
#include "run/evaluation.h"
#include "tests/support/default_parameters.h"

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace feedzone {
namespace {

using test::DefaultParametersWith;

// Sentinels put in every output element before a batch runs; a test compares with a fresh
// BatchResults to prove an element stayed unwritten, so neither value may be one an evaluation can
// write.
constexpr double kUnwrittenNumber = -12345.0;
constexpr std::uint8_t kUnwrittenCode = 0xEE;
// The hand-picked and random sets feed these to the model as parameter values, so non-numbers
// reach the evaluation too.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Output arrays for count sets, every element filled with a value no evaluation writes.
struct BatchResults {
    // The per-case columns Q, phi and caseStatus hold kBatchCases entries per set, laid out set by
    // set, so case i of set s sits at s * kBatchCases + i; the other columns hold one entry per
    // set.
    explicit BatchResults(std::size_t count)
        : Q(count * kBatchCases, kUnwrittenNumber), phi(count * kBatchCases, kUnwrittenNumber),
          caseStatus(count * kBatchCases, kUnwrittenCode), endingKind(count, kUnwrittenCode),
          endingFault(count, kUnwrittenCode), endingStage(count, kUnwrittenCode), endingSite(count, kUnwrittenCode),
          validity(count, kUnwrittenCode)
    {
    }

    // The pointers stay valid only while the vectors keep their storage, and the brace order must
    // follow BatchOutput's member order, since braces bind by position.
    BatchOutput Output()
    {
        return {Q.data(),          phi.data(),         caseStatus.data(), endingKind.data(),
                endingFault.data(), endingStage.data(), endingSite.data(), validity.data()};
    }

    std::vector<double> Q;
    std::vector<double> phi;
    std::vector<std::uint8_t> caseStatus;
    std::vector<std::uint8_t> endingKind;
    std::vector<std::uint8_t> endingFault;
    std::vector<std::uint8_t> endingStage;
    std::vector<std::uint8_t> endingSite;
    std::vector<std::uint8_t> validity;
};

// Compares bit patterns rather than using ==, so NaN matches itself and +0 is told apart from -0;
// both matter, since faulted cases are expected to hold NaN and the random sets include signed
// zeros.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) {
            return false;
        }
    }
    return true;
}

// Every column must match, the double columns by bits and the byte columns by plain vector
// equality.
bool SameBits(const BatchResults& a, const BatchResults& b)
{
    return SameBits(a.Q, b.Q) && SameBits(a.phi, b.phi) && a.caseStatus == b.caseStatus &&
           a.endingKind == b.endingKind && a.endingFault == b.endingFault && a.endingStage == b.endingStage &&
           a.endingSite == b.endingSite && a.validity == b.validity;
}

// The sets as rows of ten values, as a C-ordered array of count rows holds them:
// each column starts at its parameter in the first row and steps by ten.
class SetRows {
public:
    // Walks each set's fields in kParameters order, so column i of the rows is parameter
    // kParameters[i]; an Input points into m_values, so this object must outlive every
    // EvaluateBatch call that reads it.
    explicit SetRows(const std::vector<OperatingParameters>& sets) : m_count(sets.size())
    {
        m_values.reserve(sets.size() * kParameterCount);
        for (const OperatingParameters& set : sets) {
            for (const ParameterDescription& parameter : kParameters) {
                m_values.push_back(set.*parameter.field);
            }
        }
    }

    BatchInput Input() const
    {
        BatchInput input;
        for (std::size_t i = 0; i < kParameterCount; ++i) {
            // Column i starts at offset i and steps kParameterCount elements; with ten parameters
            // and three sets, column 2 reads m_values[2], [12] and [22].
            input.parameters[i] = {m_values.data() + i, static_cast<std::ptrdiff_t>(kParameterCount)};
        }
        input.count = m_count;
        return input;
    }

private:
    std::vector<double> m_values;
    std::size_t m_count;
};

// The shortest text that reads back as the same double, so a failure message names the exact value
// that differed; 64 characters is more than any double needs.
std::string NumberText(double value)
{
    char buffer[64];
    return {buffer, std::to_chars(std::begin(buffer), std::end(buffer), value).ptr};
}

// Lists the values in kParameters order, the order SetRows lays them out in.
std::string Describe(const OperatingParameters& params)
{
    std::string text = "{";
    for (const ParameterDescription& parameter : kParameters) {
        text += ' ' + NumberText(params.*parameter.field);
    }
    return text + " }";
}

// No fault gives BatchStatus::Ok and a fault gives BatchStatusOf its kind, both as the byte the
// batch writes.
std::uint8_t StatusCode(const std::optional<ArithmeticFaultKind>& fault)
{
    return static_cast<std::uint8_t>(fault ? BatchStatusOf(*fault) : BatchStatus::Ok);
}

// What differs between the batch's results for one set and EvaluateParameterSet
// of its parameters; empty when nothing does.
std::string Difference(const BatchResults& results, std::size_t set, const OperatingParameters& params)
{
    // The reference result: the set evaluated alone, which the batch must reproduce exactly.
    const Evaluation expected = EvaluateParameterSet(params);
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    std::string difference;
    // A faulted case must hold NaN in Q and phi, with any NaN accepted; a case without a fault
    // must match the reference bit for bit.
    for (std::size_t i = 0; i < kBatchCases; ++i) {
        const CaseOutcome& outcome = expected.cases[i];
        const std::size_t at = set * kBatchCases + i;
        const std::string where = " of case " + std::to_string(i + 1);
        if (results.caseStatus[at] != StatusCode(outcome.fault)) {
            difference += " status" + where;
        }
        if (outcome.fault ? !std::isnan(results.Q[at]) : bits(results.Q[at]) != bits(outcome.result.Q)) {
            difference += " Q" + where;
        }
        if (outcome.fault ? !std::isnan(results.phi[at]) : bits(results.phi[at]) != bits(outcome.result.phi)) {
            difference += " phi" + where;
        }
    }
    const ModelEnding& ending = expected.ending;
    const bool faulted = ending.kind == ModelEndingKind::Fault;
    // The fault byte is expected as Ok and the site as Unnamed unless the ending is a Fault, so
    // for the other endings the batch must write these, whatever faultKind the reference ending
    // holds.
    if (results.endingKind[set] != static_cast<std::uint8_t>(ending.kind) ||
        results.endingFault[set] != StatusCode(faulted ? std::optional(ending.faultKind) : std::nullopt) ||
        results.endingStage[set] != ending.stage ||
        results.endingSite[set] != static_cast<std::uint8_t>(faulted ? ending.site : FaultSite::Unnamed)) {
        difference += " ending";
    }
    // The validity byte is decoded and compared with the verdict FirstRangeViolation gives for the
    // set and its reference evaluation.
    if (RangeViolationOfCode(results.validity[set]) != FirstRangeViolation(params, expected)) {
        difference += " validity";
    }
    // The prefix names the set's index and its values, so a failing set can be rerun alone.
    return difference.empty() ? difference : "set " + std::to_string(set) + " " + Describe(params) + ":" + difference;
}

// Every set of a batch against EvaluateParameterSet, with the first few that differ.
void ExpectSameAsEachAlone(const BatchResults& results, const std::vector<OperatingParameters>& sets)
{
    // Counts every differing set but reports only the first ten, so a broken batch does not flood
    // the log; the final expectation still fails on the total.
    std::size_t differing = 0;
    for (std::size_t set = 0; set < sets.size(); ++set) {
        const std::string difference = Difference(results, set, sets[set]);
        if (!difference.empty() && ++differing <= 10) {
            ADD_FAILURE() << difference;
        }
    }
    EXPECT_EQ(differing, 0U);
}

// The temporary SetRows lives until the end of the full expression, which covers the EvaluateBatch
// call reading its pointers; the results start out holding the sentinels.
BatchResults EvaluateRows(const std::vector<OperatingParameters>& sets, unsigned threads)
{
    BatchResults results(sets.size());
    EvaluateBatch(SetRows(sets).Input(), results.Output(), WithThreads(threads));
    return results;
}

// Sets on every ending: ok, a negative Case 1, and each fault kind in the geometry
// and in the cases, beside sets that compute.
std::vector<OperatingParameters> HandPickedSets()
{
    // HandPickedSetsMatchEachEvaluatedAlone needs at least one set on every ending kind and every
    // case status, so dropping a set here can fail it; CodesKeepTheirNumbers expects L/D 0.70 to
    // fault in stage 1 and 0.74 to end Case1Negative, and 1e-320 is a subnormal double.
    return {
        kDefaultParameters,
        DefaultParametersWith([](auto& p) { p.BarrelDiameter = 0.0; }),
        DefaultParametersWith([](auto& p) { p.BarrelDiameter = 1e-320; }),
        DefaultParametersWith([](auto& p) { p.ChannelHeight = p.BarrelDiameter / 2.0; }),
        DefaultParametersWith([](auto& p) { p.ScrewPitch = 0.0; }),
        DefaultParametersWith([](auto& p) { p.ScrewPitch = 1e308; }),
        DefaultParametersWith([](auto& p) { p.LengthToDiameter = 0.70; }),
        DefaultParametersWith([](auto& p) { p.LengthToDiameter = 0.74; }),
        DefaultParametersWith([](auto& p) { p.LengthToDiameter = 0.9; }),
        DefaultParametersWith([](auto& p) { p.PressureRatio = 0.0; }),
        DefaultParametersWith([](auto& p) { p.PressureRatio = -1.0; }),
        DefaultParametersWith([](auto& p) { p.PressureRatio = 1.0; }),
        DefaultParametersWith([](auto& p) {
            p.PressureRatio = 0.001;
            p.ScrewFriction = 0.73;
        }),
        DefaultParametersWith([](auto& p) {
            p.PressureRatio = 0.001;
            p.ScrewFriction = 0.74;
        }),
        DefaultParametersWith([](auto& p) { p.BarrelFrictionCircum = 0.0; }),
        DefaultParametersWith([](auto& p) { p.FlightWidthAxial = p.ScrewPitch; }),
        DefaultParametersWith([](auto& p) { p.ScrewSpeed = 1e308; }),
        DefaultParametersWith([](auto& p) { p.ScrewSpeed = 0.0; }),
        DefaultParametersWith([](auto& p) { p.BarrelFrictionAxial = kNaN; }),
        DefaultParametersWith([](auto& p) { p.ScrewFriction = -kInfinity; }),
    };
}

// Parameter sets from a fixed seed: values around the defaults, zeros, negatives,
// extremes and values that are no numbers, and sets near the defaults that cross
// the fault and the rejection of Case 1.
class RandomSets {
public:
    explicit RandomSets(std::uint64_t seed) : m_random(seed) {}

    std::vector<OperatingParameters> Next(std::size_t count)
    {
        // Every set starts from the defaults; about 30% move only one or two Case 1 parameters,
        // and the rest redraw every parameter on its own through Value.
        std::vector<OperatingParameters> sets(count, kDefaultParameters);
        for (OperatingParameters& params : sets) {
            if (Uniform(0.0, 1.0) < 0.3) {
                NearCase1Limits(params);
                continue;
            }
            for (const ParameterDescription& parameter : kParameters) {
                params.*parameter.field = Value(params.*parameter.field);
            }
        }
        return sets;
    }

private:
    // A new distribution per draw keeps every value a function of the seed and the order of calls
    // only, so the same sets come back on each run with the same standard library.
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }

    // Uses the lowest bit of one engine draw.
    double Sign() { return (m_random() & 1U) != 0 ? -1.0 : 1.0; }

    // Shares of the 0 to 100 draw: 40 keep the usual value, 45 scale it by 10 to a power in ±0.5
    // (about 0.32 to 3.16 times), 3 give a signed zero, 4 its negation, 3 a huge finite value, 3 a
    // tiny one down to subnormals, 1 a signed infinity and 1 NaN.
    double Value(double usual)
    {
        const double kind = Uniform(0.0, 100.0);
        if (kind < 40.0) {
            return usual;
        }
        if (kind < 85.0) {
            return usual * std::pow(10.0, Uniform(-0.5, 0.5));
        }
        if (kind < 88.0) {
            // Gives +0 or -0, which SameBits tells apart.
            return Sign() * 0.0;
        }
        if (kind < 92.0) {
            return -usual;
        }
        if (kind < 95.0) {
            // Up to the largest finite double, so a product with another large parameter can
            // overflow.
            return Sign() * std::numeric_limits<double>::max() * Uniform(1e-3, 1.0);
        }
        if (kind < 98.0) {
            return Sign() * std::pow(10.0, Uniform(-320.0, -100.0));
        }
        return kind < 99.0 ? Sign() * kInfinity : kNaN;
    }

    // One parameter moves while the others keep their defaults: L/D over 0.6 to 0.85, which covers
    // the hand-picked 0.70 and 0.74, a pressure ratio close to zero, or a small pressure ratio
    // with screw friction over 0.6 to 0.8.
    void NearCase1Limits(OperatingParameters& params)
    {
        switch (m_random() % 3) {
        case 0: params.LengthToDiameter = Uniform(0.6, 0.85); break;
        case 1: params.PressureRatio = Uniform(-0.01, 0.01); break;
        default:
            params.PressureRatio = 0.001;
            params.ScrewFriction = Uniform(0.6, 0.8);
            break;
        }
    }

    std::mt19937_64 m_random;
};

// How many sets of a batch end each way, and how many cases fault with each kind.
struct EndingCounts {
    // at() makes a byte outside the enum's range, such as the unwritten sentinel, throw
    // out_of_range, so the test fails instead of counting past the array.
    explicit EndingCounts(const BatchResults& results)
    {
        for (const std::uint8_t kind : results.endingKind) {
            ++endings.at(kind);
        }
        for (const std::uint8_t status : results.caseStatus) {
            ++statuses.at(status);
        }
    }

    // Indexed by the numbers 0 to 2 and 0 to 3 that CodesKeepTheirNumbers pins for these enums.
    std::array<std::size_t, 3> endings{};  // ModelEndingKind
    std::array<std::size_t, 4> statuses{}; // BatchStatus
};

// Besides matching the reference, the sets must reach every ending kind and every case status at
// least once, or the comparison would leave those paths untried.
TEST(BatchEvaluation, HandPickedSetsMatchEachEvaluatedAlone)
{
    const std::vector<OperatingParameters> sets = HandPickedSets();
    const BatchResults results = EvaluateRows(sets, 1);
    ExpectSameAsEachAlone(results, sets);

    const EndingCounts counts(results);
    for (const std::size_t count : counts.endings) {
        EXPECT_GT(count, 0U);
    }
    for (const std::size_t count : counts.statuses) {
        EXPECT_GT(count, 0U);
    }
}

// The numbers of the codes are what front ends in other languages read.
TEST(BatchEvaluation, CodesKeepTheirNumbers)
{
    // By the expected bytes: the defaults end ok, L/D 0.74 ends Case1Negative in stage 1, D 0
    // faults in stage 0, and L/D 0.70 and speed 1e308 fault in stage 1.
    const std::vector<OperatingParameters> sets{
        kDefaultParameters,
        DefaultParametersWith([](auto& p) { p.LengthToDiameter = 0.74; }),
        DefaultParametersWith([](auto& p) { p.BarrelDiameter = 0.0; }),
        DefaultParametersWith([](auto& p) { p.LengthToDiameter = 0.70; }),
        DefaultParametersWith([](auto& p) { p.ScrewSpeed = 1e308; }),
    };
    const BatchResults results = EvaluateRows(sets, 1);
    EXPECT_EQ(results.endingKind, (std::vector<std::uint8_t>{0, 1, 2, 2, 2}));
    // The fault byte uses the caseStatus numbers: each faulted set's byte equals the status of the
    // case it struck in.
    EXPECT_EQ(results.endingFault, (std::vector<std::uint8_t>{0, 0, 1, 2, 3}));
    EXPECT_EQ(results.endingStage, (std::vector<std::uint8_t>{0, 1, 0, 1, 1}));
    EXPECT_EQ(results.endingSite, (std::vector<std::uint8_t>{0, 0, 2, 21, 25}));
    // Four bytes per set: the first two sets have all cases 0, D 0 marks all four 1, L/D 0.70
    // marks only Case 1 with 2, and the huge speed marks all four 3.
    EXPECT_EQ(results.caseStatus, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 0, 0, 0, 3, 3, 3, 3}));
}

TEST(BatchEvaluation, RandomSetsMatchEachEvaluatedAloneOnAnyNumberOfThreads)
{
    // Three threads take chunks of unequal length.
    const std::vector<OperatingParameters> sets = RandomSets(0xba7c4ULL).Next(4 * kMinUnitsPerPiece + 1);
    const BatchResults oneThread = EvaluateRows(sets, 1);
    ExpectSameAsEachAlone(oneThread, sets);
    // Only the one-thread run is checked against the reference; each other thread count, 0 among
    // them, must reproduce it bit for bit.
    for (const unsigned threads : {2U, 3U, 0U}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        EXPECT_TRUE(SameBits(EvaluateRows(sets, threads), oneThread));
    }

    const EndingCounts counts(oneThread);
    for (const std::size_t count : counts.endings) {
        // Each ending kind and each case status must cover more than 5% of the sets, so the random
        // mix keeps reaching faults and rejections and not only successes.
        EXPECT_GT(count, sets.size() / 20);
    }
    for (const std::size_t count : counts.statuses) {
        EXPECT_GT(count, sets.size() / 20);
    }
}

TEST(BatchEvaluation, StrideZeroBroadcastsAndANegativeStrideWalksBack)
{
    // L/D across the fault and the rejection of Case 1, last value first.
    std::vector<double> ld(3 * kMinUnitsPerPiece);
    for (std::size_t i = 0; i < ld.size(); ++i) {
        // L/D rises from 0.6 to just below 1.2 in equal steps of 0.6 / size.
        ld[i] = 0.6 + 0.6 * static_cast<double>(i) / static_cast<double>(ld.size());
    }
    std::array<double, kParameterCount> defaults{};
    BatchInput input;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        defaults[i] = kDefaultParameters.*kParameters[i].field;
        // Stride 0 makes every set read the same default value.
        input.parameters[i] = {&defaults[i], 0};
    }
    constexpr std::size_t kLengthToDiameter = 2;
    // Fails the build if kParameters is reordered so index 2 is no longer L/D.
    static_assert(kParameters[kLengthToDiameter].field == &OperatingParameters::LengthToDiameter);
    // Starting at the last element with stride -1, set k reads ld[size - 1 - k], the value the
    // expected sets below take.
    input.parameters[kLengthToDiameter] = {ld.data() + ld.size() - 1, -1};
    input.count = ld.size();

    std::vector<OperatingParameters> sets;
    for (std::size_t i = 0; i < ld.size(); ++i) {
        sets.push_back(DefaultParametersWith([&](auto& p) { p.LengthToDiameter = ld[ld.size() - 1 - i]; }));
    }
    for (const unsigned threads : {1U, 2U, 3U}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        BatchResults results(input.count);
        EvaluateBatch(input, results.Output(), WithThreads(threads));
        ExpectSameAsEachAlone(results, sets);
    }
}

// A grid as numpy broadcasts it: D along the outermost axis, L/D across the
// fault and the rejection of Case 1 along the middle one, and the screw speed
// from a transposed table of (L/D, N) along the innermost, last value first;
// the other parameters broadcast. The chunks of a split begin inside rows.
TEST(BatchEvaluation, OuterAxesWalkAnArrayOfAnyShape)
{
    const std::vector<double> diameters{6.5, 5.0, 9.0};
    constexpr std::size_t kLengths = 701;
    constexpr std::size_t kSpeeds = 5;
    std::vector<double> lengths(kLengths);
    for (std::size_t i = 0; i < kLengths; ++i) {
        // L/D from 0.6 to 0.9 inclusive over 701 points, a step of 0.3 / 700.
        lengths[i] = 0.6 + 0.3 * static_cast<double>(i) / static_cast<double>(kLengths - 1);
    }
    // speeds[j * kLengths + i] is the speed of length i and place j: the table's
    // transpose, as a Fortran-ordered array lies.
    std::vector<double> speeds(kLengths * kSpeeds);
    for (std::size_t i = 0; i < kLengths; ++i) {
        for (std::size_t j = 0; j < kSpeeds; ++j) {
            // The speed depends on both indices, 10 + (i mod 7) + 20 j; length 9 at place 2 gives
            // 10 + 2 + 40 = 52, so mixing up either index shows in the results.
            speeds[j * kLengths + i] = 10.0 + static_cast<double>(i % 7) + 20.0 * static_cast<double>(j);
        }
    }
    std::array<double, kParameterCount> defaults{};
    BatchInput input;
    // Axis 0 of extent 3 walks the diameters and axis 1 of extent 701 the lengths; input.count, 5,
    // is the innermost extent, along which each parameter's own stride applies.
    std::array<BatchAxis, 2> outer{};
    outer[0].extent = diameters.size();
    outer[1].extent = kLengths;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        defaults[i] = kDefaultParameters.*kParameters[i].field;
        input.parameters[i] = {&defaults[i], 0};
    }
    constexpr std::size_t kDiameter = 0;
    constexpr std::size_t kLengthToDiameter = 2;
    constexpr std::size_t kSpeed = 5;
    static_assert(kParameters[kDiameter].field == &OperatingParameters::BarrelDiameter);
    static_assert(kParameters[kSpeed].field == &OperatingParameters::ScrewSpeed);
    input.parameters[kDiameter] = {diameters.data(), 0};
    // The diameter's inner stride is 0 and its stride along axis 0 is 1, so it changes only with
    // the outermost index.
    outer[0].strides[kDiameter] = 1;
    input.parameters[kLengthToDiameter] = {lengths.data(), 0};
    outer[1].strides[kLengthToDiameter] = 1;
    // The speed starts at place 4 of length 0, steps back kLengths elements per inner set and
    // forward one element per length, so set (d, i, k) reads speeds[(4 - k) * 701 + i].
    input.parameters[kSpeed] = {speeds.data() + (kSpeeds - 1) * kLengths, -static_cast<std::ptrdiff_t>(kLengths)};
    outer[1].strides[kSpeed] = 1;
    input.count = kSpeeds;
    input.outer = outer;
    // 3 * 701 * 5 = 10515 sets.
    ASSERT_EQ(BatchSetCount(input), diameters.size() * kLengths * kSpeeds);

    std::vector<OperatingParameters> sets;
    for (const double diameter : diameters) {
        for (std::size_t i = 0; i < kLengths; ++i) {
            // Places run from 4 down to 0 to follow the negative inner stride.
            for (std::size_t j = kSpeeds; j-- > 0;) {
                sets.push_back(DefaultParametersWith([&](auto& p) {
                    p.BarrelDiameter = diameter;
                    p.LengthToDiameter = lengths[i];
                    p.ScrewSpeed = speeds[j * kLengths + i];
                }));
            }
        }
    }
    BatchResults oneThread(sets.size());
    EvaluateBatch(input, oneThread.Output(), WithThreads(1));
    ExpectSameAsEachAlone(oneThread, sets);
    const EndingCounts counts(oneThread);
    // Only the ending kinds have to appear here; the case statuses are not counted.
    for (const std::size_t count : counts.endings) {
        EXPECT_GT(count, 0U);
    }
    for (const unsigned threads : {2U, 3U}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        BatchResults results(sets.size());
        EvaluateBatch(input, results.Output(), WithThreads(threads));
        // Each split must reproduce the one-thread results bit for bit.
        EXPECT_TRUE(SameBits(results, oneThread));
    }
}

// An outer axis of extent 0 leaves no sets, whatever count says.
TEST(BatchEvaluation, AnEmptyOuterAxisLeavesNoSets)
{
    const std::vector<OperatingParameters> sets = HandPickedSets();
    const SetRows rows(sets);
    BatchInput input = rows.Input();
    // The test relies on a value-initialised axis having extent 0.
    const std::array<BatchAxis, 1> outer{};
    input.outer = outer;
    EXPECT_EQ(BatchSetCount(input), 0U);
    BatchResults results(sets.size());
    EvaluateBatch(input, results.Output(), WithThreads(2));
    // A fresh BatchResults holds only sentinels, so a match shows nothing was written.
    EXPECT_TRUE(SameBits(results, BatchResults(sets.size())));
}

TEST(BatchEvaluation, OnlyTheGivenColumnsAreWritten)
{
    const std::vector<OperatingParameters> sets = HandPickedSets();
    const BatchResults all = EvaluateRows(sets, 1);
    BatchResults some(sets.size());
    BatchOutput output = some.Output();
    // A null column is skipped: the other columns must still match a full run, and the skipped
    // ones keep their sentinels.
    output.phi = nullptr;
    output.endingStage = nullptr;
    EvaluateBatch(SetRows(sets).Input(), output, WithThreads(1));

    EXPECT_TRUE(SameBits(some.Q, all.Q));
    EXPECT_EQ(some.caseStatus, all.caseStatus);
    EXPECT_EQ(some.endingSite, all.endingSite);
    EXPECT_EQ(some.phi, BatchResults(sets.size()).phi);
    EXPECT_EQ(some.endingStage, BatchResults(sets.size()).endingStage);
}

TEST(BatchEvaluation, NoSetsWritesNothingAndNeedsNoColumns)
{
    BatchResults results(1);
    // A default BatchInput holds no sets, and even with 0 threads the call must neither throw nor
    // touch the single set's sentinels.
    EXPECT_NO_THROW(EvaluateBatch(BatchInput{}, results.Output(), WithThreads(0)));
    EXPECT_TRUE(SameBits(results, BatchResults(1)));
}

TEST(BatchEvaluation, AColumnWithoutValuesIsRefusedBeforeAnythingIsWritten)
{
    const std::vector<OperatingParameters> sets = HandPickedSets();
    const SetRows rows(sets);
    BatchInput input = rows.Input();
    // A null values pointer in the last column must throw invalid_argument before any output is
    // written, so the check has to run ahead of the first evaluation.
    input.parameters[9].values = nullptr;
    BatchResults results(sets.size());
    EXPECT_THROW(EvaluateBatch(input, results.Output(), WithThreads(1)), std::invalid_argument);
    EXPECT_TRUE(SameBits(results, BatchResults(sets.size())));
}

// Every verdict of the physical range survives its one-byte code, and the codes differ.
TEST(BatchEvaluation, RangeCodesKeepTheConditionAndTheCase)
{
    std::vector<std::optional<RangeViolation>> verdicts{std::nullopt};
    // Each RangeCondition before ConveyingAngle on its own, then ConveyingAngle once per conveying
    // case, after the verdict of no violation.
    for (int condition = 0; condition < static_cast<int>(RangeCondition::ConveyingAngle); ++condition) {
        verdicts.push_back(RangeViolation{static_cast<RangeCondition>(condition)});
    }
    for (const ConveyingCase conveyingCase : kConveyingCases) {
        verdicts.push_back(RangeViolation{RangeCondition::ConveyingAngle, conveyingCase});
    }
    std::vector<std::uint8_t> codes;
    for (const std::optional<RangeViolation>& verdict : verdicts) {
        codes.push_back(RangeCode(verdict));
        EXPECT_EQ(RangeViolationOfCode(codes.back()), verdict);
    }
    std::sort(codes.begin(), codes.end());
    // After sorting, no equal neighbours means all the codes differ, and the smallest code must be
    // 0.
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
    EXPECT_EQ(codes.front(), 0);
}

} // namespace
} // namespace feedzone
