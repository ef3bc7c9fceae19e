// The words of a map that cannot be computed, with each axis's arguments named
// as the command line and as a function name them.
#include "messages/map_text.h"

#include "model/parameter_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace feedzone {
namespace {

// Per axis: the parameter's name, the argument names (from, to, log switch, bulk density, the two
// target names, and the character that joins a name to its value), and the steps name. The target
// names stay empty because no map fault in these tests names a target.
constexpr std::array<MapAxisNames, kMapAxes> kCommandLine{{
    {"P1", {"FROM1", "TO1", "--log1", "--bulk-density", "", "", ' '}, "STEPS1"},
    {"P2", {"FROM2", "TO2", "--log2", "--bulk-density", "", "", ' '}, "STEPS2"},
}};
constexpr std::array<MapAxisNames, kMapAxes> kFunction{{
    {"p1", {"lo1", "hi1", "log1", "bulk_density", "", "", '='}, "n1"},
    {"p2", {"lo2", "hi2", "log2", "bulk_density", "", "", '='}, "n2"},
}};

TEST(MapText, EachFaultWithItsAxisNamed)
{
    struct Case {
        MapRequestFault fault;
        std::string commandLine;
        std::string function;
    };
    // The axis index in each MapAxisFault (0 or 1) picks whose names the text uses. The same sweep
    // fault therefore reads with FROM1 or FROM2. MapSameParameter names both axes.
    const std::vector<Case> cases{
        {MapAxisFault{0, SweepRequestFault::EqualEnds}, "FROM1 and TO1 must differ", "lo1 and hi1 must differ"},
        {MapAxisFault{1, SweepRequestFault::EqualEnds}, "FROM2 and TO2 must differ", "lo2 and hi2 must differ"},
        {MapAxisFault{1, SweepRequestFault::LogarithmicEndNotPositive}, "--log2 needs FROM2 and TO2 above 0",
         "log2 needs lo2 and hi2 above 0"},
        {MapAxisFault{0, SweepRequestFault::StepsOutOfRange}, "STEPS1 must be a whole number from 2 to 10000000",
         "n1 must be a whole number from 2 to 10000000"},
        {MapSameParameter{}, "P1 and P2 must be two different parameters, not both LD",
         "p1 and p2 must be two different parameters, not both LD"},
    };
    // Both axes choose parameter 2, so the same-parameter text has a shared parameter to name, and
    // it shows it by its symbol, LD. The axis faults read the same whatever the axes hold.
    const MapRequest request{{MapAxis{2}, MapAxis{2}}, kDefaultParameters};
    for (const Case& c : cases) {
        // Each fault is checked against both name sets, so everything but the names must read
        // alike in the two front ends.
        EXPECT_EQ(MapRequestFaultText(c.fault, request, kCommandLine), c.commandLine);
        EXPECT_EQ(MapRequestFaultText(c.fault, request, kFunction), c.function);
    }
}

} // namespace
} // namespace feedzone
