// The direction numbers of the Sobol points an uncertainty run draws: the first
// kParameterCount dimensions of Boost.Random's default table (Joe and Kuo's
// primitive polynomials and starting values), enough to vary every parameter at
// once, in the form Boost.Random's sobol_engine takes a table. Its whole table
// of 3667 dimensions would add some 150 kB to the page's module; a test holds
// these rows against it.
#pragma once

#include "model/operating_parameters.h"

#include <array>
#include <cstddef>

namespace feedzone {

struct SobolDirectionTable {
    using value_type = unsigned short;

    static constexpr unsigned max_dimension = kParameterCount;
    static constexpr unsigned num_polynomials = max_dimension - 1;
    static constexpr unsigned max_degree = 5; // the degree of the last polynomial, 47

    // The primitive polynomial of dimension n + 1, its coefficients as bits.
    static value_type polynomial(std::size_t n) { return kPolynomials[n]; }

    // The starting direction number `degree` of dimension dim + 1.
    static value_type minit(std::size_t dim, std::size_t degree) { return kStartingValues[dim][degree]; }

private:
    static constexpr std::array<value_type, num_polynomials> kPolynomials{3, 7, 11, 13, 19, 25, 37, 41, 47};
    static constexpr std::array<std::array<value_type, max_degree>, num_polynomials> kStartingValues{{
        {1, 0, 0, 0, 0},
        {1, 3, 0, 0, 0},
        {1, 3, 1, 0, 0},
        {1, 1, 1, 0, 0},
        {1, 1, 3, 3, 0},
        {1, 3, 5, 13, 0},
        {1, 1, 5, 5, 17},
        {1, 1, 5, 5, 5},
        {1, 1, 7, 11, 19},
    }};
};

} // namespace feedzone
