// The numbers in (0, 1) that every random draw of an uncertainty run starts
// from, as a function of the seed, the sample's index and a dimension (the
// varied parameter), so that sample i is the same whatever thread, chunk,
// machine or front end draws it: a counter-based generator (Threefry-2x64-20),
// or the points of a Sobol sequence shifted at random modulo 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace feedzone {

// The top 52 of 64 random bits as (k + 0.5) 2^-52, exact in a double: never 0
// or 1 (from 2^-53 to 1 - 2^-53), symmetric about 1/2, and so is 1 - u.
double UnitOfBits(std::uint64_t bits);

// Threefry-2x64 with 20 rounds of the counter (index, dimension) under the key
// (seed, stream): the first of its two words. Stream 0 draws the samples, stream
// 1 the shifts of a Sobol sequence.
std::uint64_t CounterBits(std::uint64_t seed, std::uint64_t stream, std::uint64_t index, std::uint64_t dimension);

// How the uniform numbers of the samples are drawn.
enum class UnitSequence { Random, Sobol };

// Fills draws[d * count + k] with the number of dimension d for sample first + k,
// for dimensions 0 to dimensions - 1. Random: UnitOfBits(CounterBits(seed, 0,
// sample, keys[d])), where keys names each dimension (the varied parameter's
// index, so that a parameter's draws do not change with what else is varied).
// Sobol: point `sample` of Boost.Random's Sobol sequence of `dimensions`
// dimensions, at most kParameterCount (the first point it gives is 1; 0 is not used), its 64 bits cut
// to their top 52, shifted by the top 52 bits of CounterBits(seed, 1, 0,
// keys[d]) modulo 2^52 (a Cranley-Patterson rotation), then as UnitOfBits.
void DrawUnits(UnitSequence sequence, std::uint64_t seed, std::span<const std::uint64_t> keys, std::size_t first,
               std::size_t count, std::span<double> draws);

} // namespace feedzone
