// Every vector width gives the scalar build's bits (any NaN for a NaN) on the
// hard arguments and two million random ones per function. An instruction set
// the processor lacks is skipped.
#include "tests/numerics/arguments.h"
#include "tests/numerics/lanes_isa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace feedzone::numerics_test {
namespace {

// Each function is checked on its targeted arguments plus a million model-range and a million wide
// draws; these seeds differ from digest_main's, so the two programs test different random
// arguments.
constexpr int kRandomCount = 1000000;

// One vector build under test: the name it prints under, whether the running processor can execute
// it (decided once, when the suite is instantiated), and its entry point.
struct InstructionSet {
    const char* name;
    bool supported;
    EvaluateLanes evaluate;
};

// Lets gtest print a parameter by its name rather than by its raw bytes.
void PrintTo(const InstructionSet& isa, std::ostream* out) { *out << isa.name; }

// Compares bit patterns, so 0.0 and -0.0 differ; a NaN matches any NaN, because the sign and
// payload of a NaN are not compared.
bool SameValue(double a, double b)
{
    return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0;
}

class LanesIdentityTest : public ::testing::TestWithParam<InstructionSet> {};

TEST_P(LanesIdentityTest, GivesTheScalarBits)
{
    const InstructionSet& isa = GetParam();
    if (!isa.supported) {
        GTEST_SKIP() << "this processor lacks " << isa.name;
    }
    for (const Function function : kFunctions) {
        std::vector<double> arguments = TargetedArguments(function);
        for (const double x : ModelRangeArguments(function, kRandomCount, 0x5eed3000)) {
            arguments.push_back(x);
        }
        for (const double x : WideArguments(function, kRandomCount, 0x5eed4000)) {
            arguments.push_back(x);
        }
        // The lane functions take a multiple of 8 values, the widest build's lane count, so the
        // list is padded with 1.0, which every function accepts; a list of 2,000,003 values gets
        // five pads.
        while (arguments.size() % 8 != 0) {
            arguments.push_back(1.0);
        }
        std::vector<double> lanes(arguments.size());
        isa.evaluate(function, arguments.data(), lanes.data(), arguments.size());

        std::size_t differing = 0;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const double scalar = Evaluate(function, arguments[i]);
            if (!SameValue(lanes[i], scalar)) {
                // Only the first mismatch of each function is reported in detail, in hexfloat to
                // show the exact bits; later ones are only counted, so one broken function cannot
                // flood the log.
                if (differing == 0) {
                    ADD_FAILURE() << NameOf(function) << "(" << std::hexfloat << arguments[i] << "): " << isa.name
                                  << " gives " << lanes[i] << ", the scalar build " << scalar;
                }
                ++differing;
            }
        }
        EXPECT_EQ(differing, 0U) << NameOf(function) << " of " << arguments.size() << " arguments";
    }
}

// sse2 counts as always supported, being the x86-64 baseline; avx2 also needs FMA on the
// processor. The lambda names each instantiated test after its instruction set.
INSTANTIATE_TEST_SUITE_P(
    InstructionSets, LanesIdentityTest,
    ::testing::Values(InstructionSet{"sse2", true, sse2::Evaluate},
                      InstructionSet{"avx2", __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"),
                                     avx2::Evaluate},
                      InstructionSet{"avx512", __builtin_cpu_supports("avx512f") != 0, avx512::Evaluate}),
    [](const ::testing::TestParamInfo<InstructionSet>& info) { return std::string(info.param.name); });

} // namespace
} // namespace feedzone::numerics_test
