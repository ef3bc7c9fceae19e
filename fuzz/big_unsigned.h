// Unsigned integers of any size for the exact checks of the harnesses: built from
// decimal digits, multiplied by small factors, shifted, compared and subtracted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace feedzone::fuzz {

class BigUnsigned {
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    // digits: only '0' to '9'.
    static BigUnsigned FromDecimalDigits(std::string_view digits);
    static BigUnsigned PowerOfTen(unsigned exponent);

    bool IsZero() const noexcept { return m_limbs.empty(); }
    unsigned BitLength() const noexcept;
    std::string ToDecimalDigits() const;

    void MultiplyBy(std::uint32_t factor);
    void Add(std::uint32_t addend);
    BigUnsigned ShiftedLeft(unsigned bits) const;
    // Requires *this >= subtrahend.
    void Subtract(const BigUnsigned& subtrahend);

    friend int Compare(const BigUnsigned& left, const BigUnsigned& right) noexcept;

private:
    void Trim() noexcept;
    // Returns the remainder.
    std::uint32_t DivideBy(std::uint32_t divisor);

    std::vector<std::uint32_t> m_limbs; // least significant first, no leading zero limb
};

} // namespace feedzone::fuzz
