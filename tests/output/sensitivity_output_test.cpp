// The sensitivity's JSON, CSV and text against the analysis they write: every
// number read back to the same double, null or empty where a value does not
// exist, statuses as the sweep writes them, rows in their orders.
#include "output/sensitivity_csv.h"
#include "output/sensitivity_json.h"
#include "output/sensitivity_table.h"

#include "analysis/statuses.h"
#include "output/csv.h"
#include "model/double_chars.h"
#include "model/parameter_table.h"
#include "tests/support/default_parameters.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace feedzone {
namespace {

// A parameter set and the relative change of its sensitivity run: 0.2 means 20% down and up.
struct Fixture {
    const char* name;
    OperatingParameters params;
    double change;
};

// The defaults; a set whose f_bc low side faults in Case 1 while its other
// cases compute and whose base lies outside the range; a flight width of 0,
// whose sides are the base; a base whose every case faults.
const Fixture kFixtures[] = {
    {"defaults", test::DefaultParameters(), 0.1},
    {"f_bc 0.22", test::DefaultParametersWith([](OperatingParameters& p) { p.BarrelFrictionCircum = 0.22; }), 0.2},
    {"b 0", test::DefaultParametersWith([](OperatingParameters& p) { p.FlightWidthAxial = 0.0; }), 0.5},
    {"D 0", test::DefaultParametersWith([](OperatingParameters& p) { p.BarrelDiameter = 0.0; }), 0.1},
};

// A JSON number or null as the optional it stands for.
std::optional<double> Optional(const nlohmann::json& value)
{
    // JSON null stands for a missing value; any other entry is read as a double.
    return value.is_null() ? std::nullopt : std::optional<double>(value.get<double>());
}

std::optional<std::string> OptionalText(const nlohmann::json& value)
{
    return value.is_null() ? std::nullopt : std::optional<std::string>(value.get<std::string>());
}

// The range condition that a base or side violates, as its text, or nullopt when the point lies
// within range.
std::optional<std::string> Validity(const SensitivityPoint& point)
{
    return point.rangeViolation ? std::optional<std::string>(RangeConditionText(*point.rangeViolation)) : std::nullopt;
}

// Checks one point's JSON entries against the point itself: Q and case status indexed by case,
// where Q is null exactly when CaseOutput has no value, then the run status and the validity.
void ExpectPoint(const SensitivityPoint& point, const nlohmann::json& Q, const nlohmann::json& status,
                 const nlohmann::json& caseStatus, const nlohmann::json& validity)
{
    for (std::size_t c = 0; c < kConveyingCases.size(); ++c) {
        // Optionals of double compare exactly, so each number must read back from the JSON as the
        // same double.
        EXPECT_EQ(Optional(Q.at(c)), CaseOutput(point, c)) << "case " << c + 1;
        EXPECT_EQ(caseStatus.at(c), CaseStatusText(point.evaluation.cases[c]));
    }
    EXPECT_EQ(status, RunStatusText(point.evaluation.ending));
    EXPECT_EQ(OptionalText(validity), Validity(point));
}

TEST(SensitivityOutput, JsonHoldsTheAnalysisBitForBit)
{
    for (const Fixture& fixture : kFixtures) {
        // Only cases 1 and 3 are checked. The chosen case sets "case", which is written 1-based,
        // and the by_swing order.
        for (std::size_t caseIndex : {std::size_t{0}, std::size_t{2}}) {
            SCOPED_TRACE(std::string(fixture.name) + " case " + std::to_string(caseIndex + 1));
            const Sensitivity sensitivity = ComputeSensitivity(fixture.params, fixture.change);
            const nlohmann::json json = nlohmann::json::parse(SensitivityJson(sensitivity, caseIndex));
            EXPECT_EQ(json["case"], caseIndex + 1);
            EXPECT_EQ(json["change"].get<double>(), fixture.change);
            ExpectPoint(sensitivity.basePoint, json["Q"], json["status"], json["case_status"], json["validity"]);
            // SwingOrder gives parameter indices ranked by swing for the chosen case. by_swing
            // lists their names in that order, while "parameters" keeps the table's order.
            const auto order = SwingOrder(sensitivity, caseIndex);
            ASSERT_EQ(json["by_swing"].size(), kParameterCount);
            ASSERT_EQ(json["parameters"].size(), kParameterCount);
            for (std::size_t p = 0; p < kParameterCount; ++p) {
                SCOPED_TRACE(kParameters[p].optionName);
                EXPECT_EQ(json["by_swing"][p], kParameters[order[p]].optionName);
                const nlohmann::json& row = json["parameters"][p];
                const ParameterSensitivity& result = sensitivity.parameters[p];
                EXPECT_EQ(row["param"], kParameters[p].optionName);
                // The unchanged value is read from the fixture through the table's member pointer.
                EXPECT_EQ(row["value"].get<double>(), fixture.params.*kParameters[p].field);
                EXPECT_EQ(row["value_low"].get<double>(), result.low.value);
                EXPECT_EQ(row["value_high"].get<double>(), result.high.value);
                for (std::size_t c = 0; c < kConveyingCases.size(); ++c) {
                    EXPECT_EQ(Optional(row["elasticity"][c]), result.elasticity[c]);
                }
                ExpectPoint(result.low, row["Q_low"], row["status_low"], row["case_status_low"], row["validity_low"]);
                ExpectPoint(result.high, row["Q_high"], row["status_high"], row["case_status_high"],
                            row["validity_high"]);
            }
        }
    }
}

// An empty cell means no value; otherwise DoubleFromChars must consume the whole field, and a
// shorter read is flagged as a failure.
std::optional<double> CsvNumber(const std::string& field)
{
    if (field.empty()) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto read = DoubleFromChars(field.data(), field.data() + field.size(), value);
    EXPECT_EQ(read.ptr, field.data() + field.size()) << field;
    return value;
}

TEST(SensitivityOutput, CsvHasARowPerParameterInTableOrder)
{
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        const Sensitivity sensitivity = ComputeSensitivity(fixture.params, fixture.change);
        const std::vector<CsvRecord> records = ParseCsv(SensitivityCsv(sensitivity));
        // One header record plus one row per parameter, in table order.
        ASSERT_EQ(records.size(), kParameterCount + 1);
        const std::vector<std::string>& header = records.front().fields;
        // Four leading columns (the parameter, its value and both side values), five per case, and
        // four trailing columns: both run statuses and both validities.
        ASSERT_EQ(header.size(), 4 + 5 * kConveyingCases.size() + 4);
        EXPECT_EQ(header[4], "elasticity1");
        EXPECT_EQ(header[10], "Q2_low");
        EXPECT_EQ(header.back(), "validity_high");
        for (std::size_t p = 0; p < kParameterCount; ++p) {
            const std::vector<std::string>& row = records[p + 1].fields;
            ASSERT_EQ(row.size(), header.size());
            const ParameterSensitivity& result = sensitivity.parameters[p];
            EXPECT_EQ(row[0], kParameters[p].optionName);
            EXPECT_EQ(CsvNumber(row[1]), fixture.params.*kParameters[p].field);
            EXPECT_EQ(CsvNumber(row[2]), result.low.value);
            EXPECT_EQ(CsvNumber(row[3]), result.high.value);
            for (std::size_t c = 0; c < kConveyingCases.size(); ++c) {
                // Case c's block starts at column 4 + 5c: its elasticity, low and high Q, then low
                // and high case status. Case 2's low Q is column 10, as the header check shows.
                const std::size_t at = 4 + 5 * c;
                EXPECT_EQ(CsvNumber(row[at]), result.elasticity[c]);
                EXPECT_EQ(CsvNumber(row[at + 1]), CaseOutput(result.low, c));
                EXPECT_EQ(CsvNumber(row[at + 2]), CaseOutput(result.high, c));
                EXPECT_EQ(row[at + 3], CaseStatusText(result.low.evaluation.cases[c]));
                EXPECT_EQ(row[at + 4], CaseStatusText(result.high.evaluation.cases[c]));
            }
            const std::size_t end = header.size();
            EXPECT_EQ(row[end - 4], RunStatusText(result.low.evaluation.ending));
            EXPECT_EQ(row[end - 3], RunStatusText(result.high.evaluation.ending));
            // A point within range leaves its validity cell empty.
            EXPECT_EQ(row[end - 2], Validity(result.low).value_or(""));
            EXPECT_EQ(row[end - 1], Validity(result.high).value_or(""));
        }
    }
}

// The table's rows: the words of each line after the blank line.
std::vector<std::vector<std::string>> TableRows(const std::string& text)
{
    // Skips the header lines up to the first blank line, then splits each remaining line at
    // whitespace; multi-word entries therefore become several words.
    std::istringstream lines(text.substr(text.find("\n\n") + 2));
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        rows.emplace_back();
        for (std::string word; words >> word;) {
            rows.back().push_back(word);
        }
    }
    return rows;
}

TEST(SensitivityOutput, TextSortsByTheChosenCasesSwingAndNamesWhatIsMissing)
{
    // The f_bc 0.22 fixture with a 20% change: its base lies outside the range, so the text names
    // the violated condition, and its f_bc low side faults in case 1.
    const Fixture& fixture = kFixtures[1];
    const Sensitivity sensitivity = ComputeSensitivity(fixture.params, fixture.change);
    for (std::size_t caseIndex = 0; caseIndex < kConveyingCases.size(); ++caseIndex) {
        SCOPED_TRACE(caseIndex + 1);
        const std::string text = SensitivityText(sensitivity, caseIndex);
        // rfind from position 0 tests that the text begins with "Case N:".
        EXPECT_EQ(text.rfind("Case " + std::to_string(caseIndex + 1) + ":", 0), 0U);
        EXPECT_NE(text.find("change     20% down and up\n"), std::string::npos);
        EXPECT_NE(text.find("validity   0 < phi_1 < 90 deg\n"), std::string::npos);
        const auto rows = TableRows(text);
        // The header row plus one row per parameter, in the swing order of the chosen case.
        ASSERT_EQ(rows.size(), kParameterCount + 1);
        EXPECT_EQ(rows[0][0], "param");
        const auto order = SwingOrder(sensitivity, caseIndex);
        for (std::size_t i = 0; i < kParameterCount; ++i) {
            EXPECT_EQ(rows[i + 1][0], kParameters[order[i]].optionName);
        }
    }
    // Case 1 faults at f_bc's low side: its output there is "none", its status the fault's.
    const auto rows = TableRows(SensitivityText(sensitivity, 0));
    // In the fbc row, word 4 is case 1's low output, shown as "none"; the status "invalid
    // operation" is split at its space, so word 7 is "invalid".
    const auto fbc = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row[0] == "fbc"; });
    ASSERT_NE(fbc, rows.end());
    EXPECT_EQ((*fbc)[4], "none");
    EXPECT_EQ((*fbc)[7], "invalid");
}

} // namespace
} // namespace feedzone
