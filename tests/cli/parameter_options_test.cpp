#include "cli/program/parameter_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace feedzone::cli {
namespace {

struct NumberCase {
    std::string text;
    char localeSeparator;
    std::optional<double> value;
};

// "." reads everywhere, the locale's own separator where it is another; a text
// with both, or with a separator of neither, does not read.
TEST(CommandLineNumbers, ReadWithThePointAndWithTheLocalesSeparator)
{
    const NumberCase cases[] = {
        {"0.55", '.', 0.55},     {"0,55", '.', std::nullopt}, {"0.55", ',', 0.55},    {"0,55", ',', 0.55},
        {"-.5", ',', -0.5},      {"-,5", ',', -0.5},          {"1e3", ',', 1000.0},   {" 8.0 ", ',', 8.0},
        {"1.5,0", ',', std::nullopt}, {"1,000.5", ',', std::nullopt}, {"1;5", ',', std::nullopt},
        {"", ',', std::nullopt}, {"nan", '.', std::nullopt},
        // An exponent needs a digit; a nonzero number that rounds to zero lies
        // beyond the range as one that rounds to infinity does.
        {"1e", '.', std::nullopt}, {"1e+", ',', std::nullopt}, {"1E-", '.', std::nullopt},
        {"1e-400", '.', std::nullopt}, {"1e309", '.', std::nullopt}, {"0e5", '.', 0.0},
        {"0,000", ',', 0.0}, {"4.9e-324", '.', 4.9e-324},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text + " with " + c.localeSeparator);
        EXPECT_EQ(ReadCommandLineNumber(c.text, c.localeSeparator), c.value);
        if (c.value) {
            const std::string local = LocaleNumberText(c.text, c.localeSeparator);
            EXPECT_EQ(ReadDecimalNumber(local, c.localeSeparator), c.value) << "the window reads " << local;
        } else {
            EXPECT_EQ(LocaleNumberText(c.text, c.localeSeparator), c.text);
        }
    }
    EXPECT_EQ(LocaleNumberText("8.0", ','), "8,0");
    EXPECT_EQ(LocaleNumberText("8.0", '.'), "8.0");
    EXPECT_EQ(LocaleNumberText("8,0", ','), "8,0");
}

TEST(CommandLineNumbers, ARejectedTextIsToldWhichSeparatorsRead)
{
    EXPECT_EQ(NotACommandLineNumber("0,55", '.'), "'0,55' is not a decimal number with '.' as decimal separator");
    EXPECT_EQ(NotACommandLineNumber("1;5", ','), "'1;5' is not a decimal number with '.' or ',' as decimal separator");
}

} // namespace
} // namespace feedzone::cli
