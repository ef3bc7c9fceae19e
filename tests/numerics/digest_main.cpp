// Prints, per function, a hash of its bits over the hard arguments and two
// million random ones: built natively and as WebAssembly, the two outputs
// must be equal (tests/web/numerics_test.mjs). Every NaN counts as one.
#include "tests/numerics/arguments.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using namespace feedzone::numerics_test;

constexpr int kRandomCount = 1000000;

// FNV-1a over the values' bytes.
class Hash {
public:
    void Add(double value)
    {
        const std::uint64_t bits = std::isnan(value) ? 0x7ff8000000000000U : __builtin_bit_cast(std::uint64_t, value);
        for (int byte = 0; byte < 8; ++byte) {
            m_state = (m_state ^ ((bits >> (8 * byte)) & 0xffU)) * 0x100000001b3U;
        }
    }
    std::uint64_t Value() const { return m_state; }

private:
    std::uint64_t m_state = 0xcbf29ce484222325U;
};

} // namespace

int main()
{
    for (const Function function : kFunctions) {
        std::vector<double> arguments = TargetedArguments(function);
        for (const double x : ModelRangeArguments(function, kRandomCount, 0x5eed5000)) {
            arguments.push_back(x);
        }
        for (const double x : WideArguments(function, kRandomCount, 0x5eed6000)) {
            arguments.push_back(x);
        }
        Hash hash;
        for (const double x : arguments) {
            hash.Add(Evaluate(function, x));
        }
        std::printf("%s %zu %016llx\n", NameOf(function), arguments.size(),
                    static_cast<unsigned long long>(hash.Value()));
    }
    return 0;
}
