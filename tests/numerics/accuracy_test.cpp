// The functions against MPFR's correctly rounded values at 128 bits: at most
// one ulp everywhere, on the hard arguments and on a million random ones per
// function and range. The largest error found is printed and recorded.
#include "numerics/functions.h"
#include "tests/numerics/arguments.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace feedzone::numerics_test {
namespace {

constexpr int kRandomCount = 1000000;

class Reference {
public:
    Reference()
    {
        mpfr_init2(m_x, 53);
        mpfr_init2(m_exact, 128);
        mpfr_init2(m_difference, 256);
    }
    ~Reference()
    {
        mpfr_clear(m_x);
        mpfr_clear(m_exact);
        mpfr_clear(m_difference);
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // The error of value in ulps of the exact f(x), the ulp taken in the
    // exact value's binade (2^-1074 below the normal range). A NaN, an
    // infinity or a zero must be matched exactly, as must the NaN of tan, sin
    // and cos from the reduction's bound on.
    double UlpError(Function function, double x, double value)
    {
        if (function != Function::Atan && function != Function::Log &&
            !(std::abs(x) < numerics::portable::kReductionBound)) {
            return std::isnan(value) ? 0.0 : kMismatch;
        }
        mpfr_set_d(m_x, x, MPFR_RNDN);
        switch (function) {
        case Function::Atan:
            mpfr_atan(m_exact, m_x, MPFR_RNDN);
            break;
        case Function::Tan:
            mpfr_tan(m_exact, m_x, MPFR_RNDN);
            break;
        case Function::Sin:
            mpfr_sin(m_exact, m_x, MPFR_RNDN);
            break;
        case Function::Cos:
            mpfr_cos(m_exact, m_x, MPFR_RNDN);
            break;
        case Function::Log:
            mpfr_log(m_exact, m_x, MPFR_RNDN);
            break;
        }
        if (!mpfr_regular_p(m_exact)) {
            const double expected = mpfr_get_d(m_exact, MPFR_RNDN);
            const bool same = std::isnan(expected) ? std::isnan(value)
                                                   : value == expected && std::signbit(value) == std::signbit(expected);
            return same ? 0.0 : kMismatch;
        }
        if (!std::isfinite(value)) {
            return kMismatch;
        }
        const long ulpExponent = std::max(mpfr_get_exp(m_exact) - 1, -1022L) - 52;
        mpfr_set_d(m_difference, value, MPFR_RNDN);
        mpfr_sub(m_difference, m_difference, m_exact, MPFR_RNDN);
        mpfr_mul_2si(m_difference, m_difference, -ulpExponent, MPFR_RNDN);
        return std::abs(mpfr_get_d(m_difference, MPFR_RNDN));
    }

    static constexpr double kMismatch = 1.0e300;

private:
    mpfr_t m_x;
    mpfr_t m_exact;
    mpfr_t m_difference;
};

struct Worst {
    double ulps = 0.0;
    double x = 0.0;
};

Worst LargestError(Function function, const std::vector<double>& arguments)
{
    Reference reference;
    Worst worst;
    for (const double x : arguments) {
        const double error = reference.UlpError(function, x, Evaluate(function, x));
        if (!(error <= worst.ulps)) {
            worst = Worst{error, x};
        }
    }
    return worst;
}

void ExpectWithinOneUlp(Function function, const char* range, const std::vector<double>& arguments)
{
    const Worst worst = LargestError(function, arguments);
    std::printf("%-5s %-8s %8zu arguments: largest error %.4f ulp at x = %a\n", NameOf(function), range,
                arguments.size(), worst.ulps, worst.x);
    ::testing::Test::RecordProperty(std::string(NameOf(function)) + "_" + range + "_max_ulp",
                                    std::to_string(worst.ulps));
    EXPECT_LE(worst.ulps, 1.0) << NameOf(function) << " in the " << range << " range, at x = " << worst.x << " ("
                               << std::hexfloat << worst.x << ")";
}

class AccuracyTest : public ::testing::TestWithParam<Function> {};

TEST_P(AccuracyTest, WithinOneUlpOnTheHardArguments)
{
    ExpectWithinOneUlp(GetParam(), "targeted", TargetedArguments(GetParam()));
}

TEST_P(AccuracyTest, WithinOneUlpWhereTheModelCallsIt)
{
    ExpectWithinOneUlp(GetParam(), "model", ModelRangeArguments(GetParam(), kRandomCount, 0x5eed1000));
}

TEST_P(AccuracyTest, WithinOneUlpAcrossItsWholeDomain)
{
    ExpectWithinOneUlp(GetParam(), "wide", WideArguments(GetParam(), kRandomCount, 0x5eed2000));
}

INSTANTIATE_TEST_SUITE_P(Functions, AccuracyTest, ::testing::ValuesIn(kFunctions),
                         [](const ::testing::TestParamInfo<Function>& info) { return std::string(NameOf(info.param)); });

} // namespace
} // namespace feedzone::numerics_test
