/*
 * Builds the report's three pieces of text for a store to write: the header, one value line per
 * case, and the note block, with each line ending in CR LF. Parameter lines and case lines share
 * ValueLabel's layout and go through FormatFixed. The parameters use the precision and decimals
 * from their table entry; the cases use 7 and 2.
 */
#include "run/report_text.h"

#include "model/parameter_table.h"
#include "run/format_fixed.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace feedzone {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The header: its empty lines and section headings around the parameters' value
// lines, which come from the parameter table in its order.
struct HeaderLine {
    std::string_view text;              // a fixed line, when no parameter is given
    const ParameterDescription* parameter = nullptr;
};

constexpr std::array<HeaderLine, 16> kHeaderLines{{
    {""},
    {{}, &kParameters[0]},
    {{}, &kParameters[1]},
    {{}, &kParameters[2]},
    {{}, &kParameters[3]},
    {{}, &kParameters[4]},
    {{}, &kParameters[5]},
    {{}, &kParameters[6]},
    {""},
    {"    [ Friction Coefficient ]"},
    {{}, &kParameters[7]},
    {{}, &kParameters[8]},
    {{}, &kParameters[9]},
    {""},
    {""},
    {"    [ Calculation Result ]"},
}};

// A value line's label: four spaces, the words, spaces up to column 47, "=" in
// column 48 and two spaces, so that the value starts in column 51.
constexpr std::size_t kLabelIndent = 4;
constexpr std::size_t kEqualsColumn = 48;

std::string ValueLabel(std::string_view words)
{
    std::string label(kLabelIndent, ' ');
    label += words;
    // Words longer than 43 characters are not cut, so the "=" then moves right past column 48;
    // "Output - Case 1 (cm3/sec)" is 25 characters and is padded to 47.
    label.resize(std::max(label.size(), kEqualsColumn - 1), ' ');
    label += "=  ";
    return label;
}

constexpr std::array<std::string_view, 4> kCaseLabels{
    "Output - Case 1 (cm3/sec)",
    "Output - Case 2 (cm3/sec)",
    "Output - Case 3 (cm3/sec)",
    "Output - Case 4 (cm3/sec)",
};
// With these settings, 12345678.9 needs more than 7 integer digits and is written "1.234568E07",
// while 12.3 gives "12.30".
constexpr int kCaseOutputPrecision = 7;
constexpr int kCaseOutputDecimals = 2;

constexpr std::array<std::string_view, 8> kNoteLines{
    "",
    "    <Note>",
    "      Case 1: full friction, and pressure rise",
    "      Case 2: no friction between both flights and solid,",
    "              and no pressure rise",
    "      Case 3: no friction between trailing flight and solid,",
    "              and no pressure rise",
    "      Case 4: full friction, and no pressure rise",
};

} // namespace

std::string ReportHeaderText(const OperatingParameters& params, char decimalSeparator)
{
    std::string text;
    for (const HeaderLine& line : kHeaderLines) {
        if (line.parameter == nullptr) {
            text += line.text;
        } else {
            const ParameterDescription& parameter = *line.parameter;
            text += ValueLabel(parameter.label);
            // Reads the value through the table entry's pointer to a member of
            // OperatingParameters.
            text += FormatFixed(params.*parameter.field, parameter.reportPrecision, parameter.reportDecimals,
                                decimalSeparator);
        }
        // Fixed lines and value lines alike end with CR LF, so the header's empty entries become
        // blank lines.
        text += kLineEnd;
    }
    return text;
}

std::string ReportCaseLineText(int caseNumber, double output, char decimalSeparator)
{
    // at throws std::out_of_range for a case number outside 1 to 4.
    std::string text = ValueLabel(kCaseLabels.at(static_cast<std::size_t>(caseNumber - 1)));
    text += FormatFixed(output, kCaseOutputPrecision, kCaseOutputDecimals, decimalSeparator);
    text += kLineEnd;
    return text;
}

std::string ReportNoteBlockText()
{
    std::string text;
    for (const std::string_view line : kNoteLines) {
        text += line;
        text += kLineEnd;
    }
    return text;
}

} // namespace feedzone
