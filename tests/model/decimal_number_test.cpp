/*
 * Tests ReadDecimalNumber, which reads one text with a given decimal separator into an optional
 * double, and ReadParameterTexts, which reads the ten parameter texts into OperatingParameters or
 * nothing. Parameterised suites give each text shape with its expected bit pattern or failure,
 * covering accepted and rejected shapes, exponent range, long mantissas and the comma separator.
 * The ReadParameterTexts tests check defaults, the table's field order, how one bad field fails
 * the stage, and the choice of separator.
 */
#include "model/operating_parameters.h"
#include "model/parameter_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace feedzone {
namespace {

constexpr double kSmallestDenormal = std::numeric_limits<double>::denorm_min();
constexpr double kSmallestNormal = std::numeric_limits<double>::min();
constexpr double kLargest = std::numeric_limits<double>::max();

struct ReadCase {
    std::string text;
    char separator;
    // An empty expected value means the text must be rejected.
    std::optional<double> expected; // nothing: the text fails
};

// gtest calls this to name a case. Texts longer than 40 characters are cut, so the cases with
// hundreds of digits stay readable.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << '"' << (c.text.size() > 40 ? c.text.substr(0, 40) + "..." : c.text) << "\" with '" << c.separator << '\'';
}

ReadCase Reads(std::string text, double expected, char separator = '.')
{
    return {std::move(text), separator, expected};
}

ReadCase Fails(std::string text, char separator = '.') { return {std::move(text), separator, std::nullopt}; }

class ReadDecimalNumberTest : public testing::TestWithParam<ReadCase> {};

// Values compare bit for bit, so that the sign of zero and denormals count.
TEST_P(ReadDecimalNumberTest, ReadsExactlyOrFails)
{
    // EXPECT_EQ counts -0.0 equal to 0.0, so the sign bit is compared on its own. Cases such as
    // "-." and "-2.4E-324" must keep a negative zero.
    const ReadCase& c = GetParam();
    const std::optional<double> value = ReadDecimalNumber(c.text, c.separator);
    if (!c.expected) {
        // value_or only feeds the failure message, so a wrongly accepted text shows what it read
        // as.
        EXPECT_FALSE(value.has_value()) << "read as " << value.value_or(0.0);
        return;
    }
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, *c.expected);
    EXPECT_EQ(std::signbit(*value), std::signbit(*c.expected));
}

// Only spaces may surround the number. A lone separator reads as zero, and "-." as negative zero.
// An exponent marker with no digits, as in "1E" or "1E+", leaves the value as it is. Leading zeros
// are fine.
INSTANTIATE_TEST_SUITE_P(AcceptedShapes, ReadDecimalNumberTest,
                         testing::Values(Reads("6.5", 6.5), Reads("  6.5  ", 6.5), Reads("+6.5", 6.5),
                                         Reads("-6.5", -6.5), Reads(".5", 0.5), Reads("5.", 5.0), Reads(".", 0.0),
                                         Reads("+.", 0.0), Reads("-.", -0.0), Reads("-0", -0.0), Reads("1e3", 1000.0),
                                         Reads("2.5E-2", 0.025), Reads("1E", 1.0), Reads("1E+", 1.0), Reads("1e-", 1.0),
                                         Reads(".E5", 0.0), Reads("007", 7.0), Reads("1000.0", 1000.0),
                                         Reads("0.1", 0.1), Reads("52.0 ", 52.0), Reads("   -.25e+1", -2.5)));

// Rejected: signs with no mantissa, the wrong separator or grouping, inner spaces, units,
// infinities and NaN in any case, tabs and newlines, doubled signs, an exponent with no mantissa
// or a fractional one, hex, underscores, an embedded NUL, and non-ASCII bytes.
INSTANTIATE_TEST_SUITE_P(RejectedShapes, ReadDecimalNumberTest,
                         testing::Values(Fails(""), Fails("   "), Fails("+"), Fails("-"), Fails(" - "), Fails("6,5"),
                                         Fails("1,000.0"), Fails("- 6.5"), Fails("5 E3"), Fails("6.5cm"), Fails("INF"),
                                         Fails("NAN"), Fails("inf"), Fails("\t6.5"), Fails("6.5\t"), Fails("6.5\n"),
                                         Fails("6 .5"), Fails("1.2.3"), Fails("+-1"), Fails("-+1"), Fails("--1"),
                                         Fails("E5"), Fails("e"), Fails("1E5.0"), Fails("1EE5"), Fails("1E+-5"),
                                         Fails("0x10"), Fails("1_000"), Fails(std::string("6.5\0", 4)),
                                         Fails("\xef\xbc\x96")));

// Exponent digits stop at the one that brings the exponent to 500 or more.
INSTANTIATE_TEST_SUITE_P(
    ExponentAndRange, ReadDecimalNumberTest,
    testing::Values(Fails("1E400"), Fails("-1E400"), Fails("1E500"), Fails("1E5000"), Fails("0E5000"),
                    Fails("1E0005000"), Fails("1E4999"), Reads("1E-400", 0.0), Reads("-1E-400", -0.0),
                    Reads("1E-4999", 0.0), Reads("0E4999", 0.0), Reads("1E-0499", 0.0), Reads("1E308", 1e308),
                    Reads("1.7976931348623157E308", kLargest), Reads("1.7976931348623158E308", kLargest),
                    Fails("1.7976931348623159E308"), Fails("1E309"), Reads("2.2250738585072014E-308", kSmallestNormal),
                    Reads("4.9E-324", kSmallestDenormal), Reads("-4.9E-324", -kSmallestDenormal),
                    Reads("2.5E-324", kSmallestDenormal), Reads("2.4E-324", 0.0), Reads("-2.4E-324", -0.0),
                    Reads("1E-330", 0.0), Reads("1.5E-323", 3 * kSmallestDenormal)));

// Every mantissa digit counts, however many leading or trailing zeros surround it.
INSTANTIATE_TEST_SUITE_P(
    LongMantissas, ReadDecimalNumberTest,
    testing::Values(Reads(std::string("0.") + std::string(499, '0') + "1E500", 1.0),
                    Reads(std::string(600, '0') + "6.5" + std::string(600, '0'), 6.5),
                    Reads(std::string("1") + std::string(400, '0') + "E-400", 1.0), Reads(std::string("1") + std::string(308, '0'), 1e308),
                    Fails(std::string("1") + std::string(309, '0')), Reads(std::string("0.") + std::string(340, '0') + "1", 0.0),
                    Reads(std::string("0.") + std::string(323, '0') + "5", kSmallestDenormal),
                    // Exactly halfway between 1 and the next double: rounds to even...
                    Reads("1.00000000000000011102230246251565404236316680908203125", 1.0),
                    // ...and a single digit 1 far beyond the halfway point rounds up.
                    Reads("1.00000000000000011102230246251565404236316680908203125" + std::string(500, '0') + "1",
                          1.0 + std::numeric_limits<double>::epsilon()),
                    Reads(std::string("0.3") + std::string(700, '3'), 1.0 / 3.0)));

// With ',' as the separator, '.' is foreign and makes the text fail, and a second comma fails too.
// Whole numbers need no separator and read the same either way.
INSTANTIATE_TEST_SUITE_P(CommaSeparator, ReadDecimalNumberTest,
                         testing::Values(Reads("6,5", 6.5, ','), Reads(",5", 0.5, ','), Reads("5,", 5.0, ','),
                                         Reads(",", 0.0, ','), Reads("-2,5e-2", -0.025, ','),
                                         Reads(" 1000 ", 1000.0, ','), Fails("6.5", ','), Fails(".", ','),
                                         Fails("1.000,0", ','), Fails("6,5,0", ','), Fails(",,", ',')));

TEST(ReadParameterTexts, DefaultTextsGiveDefaultValues)
{
    ParameterTexts texts = DefaultParameterTexts();
    const std::optional<OperatingParameters> params = ReadParameterTexts(texts, '.').params;
    ASSERT_TRUE(params.has_value());
    EXPECT_EQ(params->BarrelDiameter, 6.5);
    EXPECT_EQ(params->ChannelHeight, 1.4);
    EXPECT_EQ(params->LengthToDiameter, 8.0);
    EXPECT_EQ(params->ScrewPitch, 6.5);
    EXPECT_EQ(params->FlightWidthAxial, 0.65);
    EXPECT_EQ(params->ScrewSpeed, 52.0);
    EXPECT_EQ(params->PressureRatio, 1000.0);
    EXPECT_EQ(params->BarrelFrictionAxial, 0.25);
    EXPECT_EQ(params->BarrelFrictionCircum, 0.75);
    EXPECT_EQ(params->ScrewFriction, 0.25);
    for (const ParameterDescription& parameter : kParameters) {
        // Also checks the text table against kDefaultParameters, field by field, so the two
        // defaults cannot drift apart.
        EXPECT_EQ(params.value().*parameter.field, kDefaultParameters.*parameter.field) << parameter.symbol;
    }
}

// Whole numbers 1 to 10 contain no separator, so ',' reads them as well as '.' would. Each value
// then shows which field it landed in.
TEST(ReadParameterTexts, FieldsLandInTableOrder)
{
    ParameterTexts texts;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        texts[i] = std::to_string(i + 1);
    }
    const std::optional<OperatingParameters> params = ReadParameterTexts(texts, ',').params;
    ASSERT_TRUE(params.has_value());
    const double read[] = {params->BarrelDiameter, params->ChannelHeight,       params->LengthToDiameter,
                           params->ScrewPitch,     params->FlightWidthAxial,    params->ScrewSpeed,
                           params->PressureRatio,  params->BarrelFrictionAxial, params->BarrelFrictionCircum,
                           params->ScrewFriction};
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        EXPECT_EQ(read[i], static_cast<double>(i + 1)) << "field " << i + 1;
    }
}

// One bad text fails the whole stage, wherever it stands; zero and negative values pass.
TEST(ReadParameterTexts, AnyBadFieldFailsTheStage)
{
    for (std::size_t bad = 0; bad < kParameterCount; ++bad) {
        // An empty text, a unit suffix, a value beyond the largest double, and a comma where '.'
        // is expected.
        for (const char* badText : {"", "6.5cm", "1E400", "6,5"}) {
            SCOPED_TRACE(testing::Message() << "field " << bad + 1 << " holds \"" << badText << '"');
            ParameterTexts texts;
            for (std::size_t i = 0; i < kParameterCount; ++i) {
                // Every other field gets its default text, so the one bad text is the only reason
                // for the failure.
                texts[i] = i == bad ? std::string(badText) : std::string(kParameters[i].defaultText);
            }
            EXPECT_FALSE(ReadParameterTexts(texts, '.').params.has_value());
        }
    }
}

TEST(ReadParameterTexts, AcceptsValuesTheModelCannotUse)
{
    // The reader checks only the form and range of each text. Zero, negative values and "1E-400",
    // which underflows to zero, all pass and are left for the model to judge.
    ParameterTexts texts{"0", "-1.4", "0", "-6.5", "0", "-52", "0", "-0.25", "0", "1E-400"};
    const std::optional<OperatingParameters> params = ReadParameterTexts(texts, '.').params;
    ASSERT_TRUE(params.has_value());
    EXPECT_EQ(params->ChannelHeight, -1.4);
    EXPECT_EQ(params->PressureRatio, 0.0);
    EXPECT_EQ(params->ScrewFriction, 0.0);
}

TEST(ReadParameterTexts, CommaSeparatorRejectsTheDefaultTexts)
{
    ParameterTexts texts = DefaultParameterTexts();
    // The default texts contain '.', so they fail under ','. After each '.' is swapped for ',',
    // the same texts read back as the defaults.
    EXPECT_FALSE(ReadParameterTexts(texts, ',').params.has_value());
    for (std::string& text : texts) {
        for (char& c : text) {
            c = c == '.' ? ',' : c;
        }
    }
    const std::optional<OperatingParameters> params = ReadParameterTexts(texts, ',').params;
    ASSERT_TRUE(params.has_value());
    EXPECT_EQ(params->FlightWidthAxial, 0.65);
    EXPECT_EQ(params->PressureRatio, 1000.0);
}

} // namespace
} // namespace feedzone
