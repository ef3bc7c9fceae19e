// feedzone-cli map run in-process: its CSV row for row against the sweeps of the
// second parameter at each value of the first, chunks that cut rows, and the
// faults of its arguments with their words and statuses.
#include "cli/program/command_line.h"
#include "cli/program/commands.h"
#include "model/number_text.h"
#include "tests/cli/command_in_process.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <string>
#include <vector>

namespace feedzone::cli {
namespace {

using test::CommandResult;
using test::RunInProcess;

// Splits the text into its lines at each CR LF pair, dropping the pairs; an empty text gives no
// lines at all.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The text before the first comma, or the whole line when it has none; on a map row that is the P1
// value.
std::string FirstField(const std::string& line)
{
    return line.substr(0, line.find(','));
}

// Each P1 value's rows are the sweep of P2 at that value, field for field:
// values, statuses, reasons and validity, over ok points, faults, rejected runs
// and points outside the physical range, with and without mass columns.
TEST(MapCommandLine, RowsAreTheSweepsOfTheSecondParameter)
{
    struct Case {
        std::vector<std::string> axes; // P1 FROM1 TO1 STEPS1 P2 FROM2 TO2 STEPS2
        std::vector<std::string> held; // options of the map and of each sweep
        // Whether --log1 and --log2 are passed to map; only logarithmic2 reaches the sweeps, as
        // --log, since each sweep holds P1 at a single value.
        bool logarithmic1 = false;
        bool logarithmic2 = false;
    };
    const std::vector<Case> cases{
        {{"H", "0.1", "4", "5", "PR", "0.5", "1e40", "7"}, {}, false, true},
        {{"N", "10", "120", "3", "b", "0", "8", "9"}, {"--bulk-density", "0.55"}, false, false},
        {{"PR", "1", "1e30", "4", "fbc", "0.2", "1.2", "3"}, {"-D", "7"}, true, false},
    };
    for (const Case& c : cases) {
        const std::vector<std::string>& axes = c.axes;
        std::vector<std::string> arguments{"map"};
        arguments.insert(arguments.end(), axes.begin(), axes.end());
        arguments.insert(arguments.end(), c.held.begin(), c.held.end());
        // Appends each flag whose case field is set, after the held options, so the map sees the
        // same options the sweeps get.
        for (const auto& [flag, given] : {std::pair{"--log1", c.logarithmic1}, std::pair{"--log2", c.logarithmic2}}) {
            if (given) {
                arguments.emplace_back(flag);
            }
        }
        const CommandResult map = RunInProcess(arguments);
        ASSERT_EQ(map.status, ExitStatus::Success) << map.err;
        const std::vector<std::string> mapLines = Lines(map.out);
        // STEPS1 counts the blocks of P1 values and STEPS2 the lines in each block; the first case
        // gives 5 * 7 = 35 data lines plus the header, 36 in all.
        const std::size_t rows = std::stoul(axes[3]);
        const std::size_t columns = std::stoul(axes[7]);
        ASSERT_EQ(mapLines.size(), 1 + rows * columns);
        // The header starts with the two axis names and a comma each, e.g. "H,PR,"; the remainder
        // is checked against the sweep's own header below.
        EXPECT_EQ(mapLines[0].substr(0, axes[0].size() + axes[4].size() + 2), axes[0] + "," + axes[4] + ",");

        std::string previousValue;
        for (std::size_t row = 0; row < rows; ++row) {
            const std::string value = FirstField(mapLines[1 + row * columns]);
            EXPECT_NE(value, previousValue);
            previousValue = value;
            // A one-letter parameter is given as a short option and a longer name as a long one: H
            // becomes -H and PR becomes --PR, which fix P1 in the sweep.
            const std::string option = (axes[0].size() == 1 ? "-" : "--") + axes[0];
            std::vector<std::string> sweep{"sweep", axes[4], axes[5], axes[6], axes[7], option, value};
            // The held options go to every sweep as to the map, so a sweep differs from its map
            // block only in the fixed P1 value.
            sweep.insert(sweep.end(), c.held.begin(), c.held.end());
            if (c.logarithmic2) {
                sweep.emplace_back("--log");
            }
            const CommandResult swept = RunInProcess(sweep);
            ASSERT_EQ(swept.status, ExitStatus::Success) << swept.err;
            const std::vector<std::string> sweepLines = Lines(swept.out);
            ASSERT_EQ(sweepLines.size(), 1 + columns);
            // Cutting the P1 name and its comma off the map's header must leave exactly the
            // sweep's header: the map only puts a P1 column in front.
            EXPECT_EQ(mapLines[0].substr(axes[0].size() + 1), sweepLines[0]);
            for (std::size_t column = 0; column < columns; ++column) {
                // Each data line of the block is the P1 value, a comma and the sweep's line of the
                // same index, so values, statuses, reasons and validity must all agree.
                EXPECT_EQ(mapLines[1 + row * columns + column], value + "," + sweepLines[1 + column])
                    << "row " << row << ", column " << column;
            }
        }
    }
}

// A row longer than a chunk is cut into pieces, and the lines still come in
// order, the second parameter fastest.
TEST(MapCommandLine, LongRowsStreamInOrder)
{
    const std::size_t columns = 70'001;
    // N runs from 1 to 70001 in 70001 steps, so point k of a row is the whole number k and prints
    // as CountText(k); LD takes just the two values 2 and 8.
    const CommandResult map = RunInProcess({"map", "LD", "2", "8", "2", "N", "1", "70001", CountText(columns)});
    ASSERT_EQ(map.status, ExitStatus::Success) << map.err;
    const std::vector<std::string> lines = Lines(map.out);
    ASSERT_EQ(lines.size(), 1 + 2 * columns);
    // Samples every 9999th data line across both rows: k below 70001 is in the LD 2 row, the rest
    // in the LD 8 row, and N is 1 + k % columns; e.g. k = 79992 gives LD 8 and N 9992.
    for (std::size_t k = 0; k < 2 * columns; k += 9'999) {
        const std::string& line = lines[1 + k];
        EXPECT_EQ(FirstField(line), k < columns ? "2" : "8");
        EXPECT_EQ(FirstField(line.substr(line.find(',') + 1)), CountText(1 + k % columns));
    }
}

// Each faulty map argument ends with its status, nothing on standard output and one line on
// standard error naming the axis or option at fault.
TEST(MapCommandLine, ArgumentFaultsNameTheAxis)
{
    struct Case {
        std::vector<std::string> arguments;
        ExitStatus status;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"N", "1", "2", "3", "N", "1", "2", "3"}, ExitStatus::Usage, "P1 and P2 must be two different parameters, not both N"},
        {{"N", "1", "2", "3", "X", "1", "2", "3"}, ExitStatus::Usage,
         "unknown parameter 'X' to map: use D, H, LD, S, b, N, PR, fba, fbc, fs or a long name such as length-to-diameter"},
        {{"-N", "5", "N", "1", "2", "3", "PR", "1", "2", "3"}, ExitStatus::Usage, "-N cannot be given while N is mapped"},
        {{"N", "1", "2", "3", "PR", "1", "2", "1"}, ExitStatus::Usage,
         "STEPS2 must be a whole number from 2 to 10000000, not '1'"},
        {{"N", "1", "1", "3", "PR", "1", "2", "3"}, ExitStatus::Usage, "FROM1 and TO1 must differ"},
        {{"N", "1", "2", "3", "PR", "0", "2", "3", "--log2"}, ExitStatus::Usage, "--log2 needs FROM2 and TO2 above 0"},
        {{"N", "1", "2", "3", "PR", "1", "2x", "3"}, ExitStatus::InputRejected,
         "input rejected: TO2: '2x' is not a decimal number with '.' as decimal separator"},
        {{"N", "1", "2", "3", "PR", "1", "2", "3", "--quantity", "kg_per_h"}, ExitStatus::Usage,
         "--quantity kg_per_h needs --bulk-density"},
        {{"N", "1", "2", "3", "PR", "1", "2", "3", "--bulk-density", "0"}, ExitStatus::Usage,
         "--bulk-density must be a positive number, not '0'"},
        {{"N", "1", "2", "3", "PR", "1", "2", "3", "--case", "5"}, ExitStatus::Usage, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"map"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandResult result = RunInProcess(arguments);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_EQ(result.out, "");
        // An empty message checks the status and the empty output alone: the words for --case 5
        // are left unchecked.
        if (!c.message.empty()) {
            EXPECT_EQ(result.err, "feedzone-cli: " + c.message + "\n");
        }
    }
}

} // namespace
} // namespace feedzone::cli
