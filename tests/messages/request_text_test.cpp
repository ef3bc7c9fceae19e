// The words of an unusable question, with the arguments named as the command
// line and as a function name them.
#include "messages/request_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace feedzone {
namespace {

// Order: lower end, upper end, log switch, bulk density, volume target, mass target, then the
// joining character. A space gives "--target Q"; '=' gives "target=Q".
constexpr ArgumentNames kCommandLine{"FROM", "TO", "--log", "--bulk-density", "--target", "--target-kg-h", ' '};
constexpr ArgumentNames kFunction{"lo", "hi", "log", "bulk_density", "target", "target_kg_h", '='};

TEST(RequestText, EachFaultInEachFrontEndsNames)
{
    struct Case {
        SolvePlanFault fault;
        // The user's texts for the volume target, the mass target and the bulk density, in that
        // order. They are echoed as typed, so "0\n" comes back quoted with the newline escaped.
        TargetTexts given;
        std::string commandLine;
        std::string function;
    };
    // 2.2250738585072014e-308 is the smallest normal double. The shared tail follows either "is"
    // (volume target) or "is <value> cm3/s," (mass target).
    const std::string tooSmall = " closer to 0 than the smallest output solve can resolve, 2.2250738585072014e-308 "
                                 "cm3/s in size; give 0 or a larger target";
    // 1.7976931348623157e+308 is the largest finite double. Unlike the small tail, this one never
    // prints the fault's value.
    const std::string tooLarge = " is more than the largest output solve can seek, 1.7976931348623157e+308 cm3/s in size";
    // The fault's number appears only where a mass target was given and the value is below
    // resolution: it is printed between the given texts and the tail. Infinite values come from
    // the given texts alone.
    const std::vector<Case> cases{
        {{RequestFault::EqualEnds}, {}, "FROM and TO must differ", "lo and hi must differ"},
        {{RequestFault::LogarithmicEnds}, {}, "--log needs FROM and TO above 0", "log needs lo and hi above 0"},
        {{RequestFault::BulkDensity}, {"80", "", "0\n"}, "--bulk-density must be a positive number, not '0\\n'",
         "bulk_density must be a positive number, not '0\\n'"},
        {{RequestFault::TargetCount}, {}, "give one target: --target Q (cm3/s) or --target-kg-h X with --bulk-density RHO",
         "give one target: target=Q (cm3/s) or target_kg_h=X with bulk_density=RHO"},
        {{RequestFault::MassTargetWithoutBulkDensity}, {"", "150", ""}, "--target-kg-h needs --bulk-density",
         "target_kg_h needs bulk_density"},
        {{RequestFault::TargetBeyondDoubles, std::numeric_limits<double>::infinity()}, {"inf", "", ""},
         "--target inf" + tooLarge, "target=inf" + tooLarge},
        {{RequestFault::TargetBeyondDoubles, -std::numeric_limits<double>::infinity()}, {"", "-1e308", "0.1"},
         "--target-kg-h -1e308 at --bulk-density 0.1" + tooLarge, "target_kg_h=-1e308 at bulk_density=0.1" + tooLarge},
        {{RequestFault::TargetBelowResolution, 1e-320}, {"1e-320", "", ""}, "--target 1e-320 is" + tooSmall,
         "target=1e-320 is" + tooSmall},
        {{RequestFault::TargetBelowResolution, 2.777777777778e-311}, {"", "1e-300", "1e10"},
         "--target-kg-h 1e-300 at --bulk-density 1e10 is 2.777777777778e-311 cm3/s," + tooSmall,
         "target_kg_h=1e-300 at bulk_density=1e10 is 2.777777777778e-311 cm3/s," + tooSmall},
    };
    for (const Case& c : cases) {
        // Empty TargetTexts work for faults whose words name no value the user typed.
        EXPECT_EQ(SolvePlanFaultText(c.fault, kCommandLine, c.given), c.commandLine);
        EXPECT_EQ(SolvePlanFaultText(c.fault, kFunction, c.given), c.function);
    }
}

} // namespace
} // namespace feedzone
