/*
 * Maps a seed, a sample index and a dimension key to a number in (0, 1). CounterBits gives 64 bits
 * from Threefry, and UnitOfBits keeps the top 52 and centres them in their step. DrawUnits fills
 * one column per dimension, either straight from CounterBits or from Sobol points rotated by a
 * per-dimension shift drawn from a separate stream.
 */
#include "analysis/unit_draws.h"

#include "analysis/sobol_table.h"

// Random123 knows WebAssembly's compiler but not its architecture, on which its
// GCC settings stop the build. Threefry needs none of them but the few below:
// it only adds, rotates and exclusive-ors 64-bit words, the same on every machine.
#if defined(__EMSCRIPTEN__)
#define __gccfeatures_dot_hpp
#define R123_STATIC_INLINE static inline
#define R123_FORCE_INLINE(decl) decl __attribute__((always_inline))
#define R123_CUDA_DEVICE
#define R123_ASSERT(x)
#define R123_BUILTIN_EXPECT(expr, likely) __builtin_expect(expr, likely)
#endif
#include <Random123/threefry.h>
#include <boost/random/sobol.hpp>

#include <cassert>
#include <vector>

namespace feedzone {

namespace {

constexpr int kFractionBits = 52;
constexpr int kDroppedBits = 64 - kFractionBits;
constexpr double kUnitStep = 0x1p-52;
constexpr std::uint64_t kSampleStream = 0;
constexpr std::uint64_t kShiftStream = 1;

} // namespace

double UnitOfBits(std::uint64_t bits)
{
    // Below 2^52 the integer converts exactly, and adding 0.5 keeps it exact: bits of 0 give
    // 2^-53, the midpoint of the lowest step.
    return (static_cast<double>(bits >> kDroppedBits) + 0.5) * kUnitStep;
}

std::uint64_t CounterBits(std::uint64_t seed, std::uint64_t stream, std::uint64_t index, std::uint64_t dimension)
{
    r123::Threefry2x64 generator;
    const r123::Threefry2x64::ctr_type counter{{index, dimension}};
    const r123::Threefry2x64::key_type key{{seed, stream}};
    return generator(counter, key)[0];
}

void DrawUnits(UnitSequence sequence, std::uint64_t seed, std::span<const std::uint64_t> keys, std::size_t first,
               std::size_t count, std::span<double> draws)
{
    const std::size_t dimensions = keys.size();
    assert(draws.size() >= dimensions * count);
    // Returning here also keeps a Sobol engine of zero dimensions from being built.
    if (dimensions == 0 || count == 0) {
        return;
    }
    if (sequence == UnitSequence::Random) {
        for (std::size_t d = 0; d < dimensions; ++d) {
            for (std::size_t k = 0; k < count; ++k) {
                draws[d * count + k] = UnitOfBits(CounterBits(seed, kSampleStream, first + k, keys[d]));
            }
        }
        return;
    }
    constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
    std::vector<std::uint64_t> shifts(dimensions);
    for (std::size_t d = 0; d < dimensions; ++d) {
        // There is one shift per dimension, taken from index 0 of the shift stream, so every
        // sample of that dimension moves by the same amount.
        shifts[d] = CounterBits(seed, kShiftStream, 0, keys[d]) >> kDroppedBits;
    }
    boost::random::sobol_engine<std::uint64_t, 64, SobolDirectionTable> points(dimensions);
    points.seed(first);
    for (std::size_t k = 0; k < count; ++k) {
        for (std::size_t d = 0; d < dimensions; ++d) {
            // The engine gives a point's coordinates one call at a time, so d must run inside k.
            // Adding and masking wraps modulo 2^52: a point of 3 × 2^50 with a shift of 2^51 gives
            // 2^50, which is 0.25 + 2^-53 after UnitOfBits.
            const std::uint64_t shifted = ((points() >> kDroppedBits) + shifts[d]) & kFractionMask;
            draws[d * count + k] = UnitOfBits(shifted << kDroppedBits);
        }
    }
}

} // namespace feedzone
