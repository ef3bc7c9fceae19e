/*
 * Holds an unsigned integer as 32-bit limbs, least significant first, with the top limb never
 * zero, so zero is the empty vector and a longer vector is the larger value. Decimal text is read
 * by folding nine-digit chunks in with MultiplyBy and Add, and written by peeling nine-digit
 * chunks off with DivideBy. Operations that can leave a zero top limb end in Trim, which Compare
 * and BitLength rely on.
 */
#include "fuzz/big_unsigned.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace feedzone::fuzz {

BigUnsigned::BigUnsigned(std::uint64_t value)
{
    while (value != 0) {
        m_limbs.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

BigUnsigned BigUnsigned::FromDecimalDigits(std::string_view digits)
{
    BigUnsigned result;
    while (!digits.empty()) {
        // At most nine digits per step, because 10^9 still fits a 32-bit factor; "12345678901"
        // becomes 123456789, then × 100 + 1.
        const std::size_t chunkLength = std::min<std::size_t>(digits.size(), 9);
        std::uint32_t chunkValue = 0;
        std::uint32_t chunkScale = 1;
        for (const char digit : digits.substr(0, chunkLength)) {
            chunkValue = chunkValue * 10 + static_cast<std::uint32_t>(digit - '0');
            chunkScale *= 10;
        }
        // The scale follows the chunk's length, so a short last chunk shifts by 10^length, not
        // 10^9.
        result.MultiplyBy(chunkScale);
        result.Add(chunkValue);
        digits.remove_prefix(chunkLength);
    }
    return result;
}

BigUnsigned BigUnsigned::PowerOfTen(unsigned exponent)
{
    BigUnsigned result(1);
    for (; exponent >= 9; exponent -= 9) {
        result.MultiplyBy(1'000'000'000);
    }
    for (; exponent > 0; --exponent) {
        result.MultiplyBy(10);
    }
    return result;
}

unsigned BigUnsigned::BitLength() const noexcept
{
    if (m_limbs.empty()) {
        return 0;
    }
    // E.g. limbs {0, 5} give 32 + 3 = 35 bits.
    return static_cast<unsigned>(32 * (m_limbs.size() - 1)) +
           static_cast<unsigned>(std::bit_width(m_limbs.back()));
}

std::string BigUnsigned::ToDecimalDigits() const
{
    if (IsZero()) {
        return "0";
    }
    std::string reversed;
    BigUnsigned rest = *this;
    while (!rest.IsZero()) {
        // Each step yields nine digits from the low end, written reversed with their leading
        // zeros, so a middle chunk of 7 becomes 000000007.
        std::uint32_t chunk = rest.DivideBy(1'000'000'000);
        for (int i = 0; i < 9; ++i) {
            reversed += static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
    }
    while (reversed.size() > 1 && reversed.back() == '0') {
        reversed.pop_back();
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

void BigUnsigned::MultiplyBy(std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : m_limbs) {
        // A limb times a 32-bit factor plus a carry below 2^32 stays under 2^64, so no bits are
        // lost.
        const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) {
        m_limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    Trim();
}

void BigUnsigned::Add(std::uint32_t addend)
{
    std::uint64_t carry = addend;
    for (std::size_t i = 0; carry != 0; ++i) {
        // The carry can run past the top limb, as when adding 1 to 0xFFFFFFFF, so a limb is
        // appended to take it.
        if (i == m_limbs.size()) {
            m_limbs.push_back(0);
        }
        const std::uint64_t sum = static_cast<std::uint64_t>(m_limbs[i]) + carry;
        m_limbs[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
}

BigUnsigned BigUnsigned::ShiftedLeft(unsigned bits) const
{
    BigUnsigned result;
    if (IsZero()) {
        return result;
    }
    const unsigned wholeLimbs = bits / 32;
    const unsigned partBits = bits % 32;
    result.m_limbs.assign(wholeLimbs, 0);
    std::uint32_t carry = 0;
    for (const std::uint32_t limb : m_limbs) {
        const std::uint64_t shifted = static_cast<std::uint64_t>(limb) << partBits;
        result.m_limbs.push_back(static_cast<std::uint32_t>(shifted) | carry);
        carry = static_cast<std::uint32_t>(shifted >> 32);
    }
    if (carry != 0) {
        result.m_limbs.push_back(carry);
    }
    return result;
}

void BigUnsigned::Subtract(const BigUnsigned& subtrahend)
{
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < m_limbs.size(); ++i) {
        const std::int64_t right = i < subtrahend.m_limbs.size() ? subtrahend.m_limbs[i] : 0;
        // Missing subtrahend limbs count as zero; a negative difference takes 2^32 and borrows one
        // from the next limb.
        std::int64_t difference = static_cast<std::int64_t>(m_limbs[i]) - right - borrow;
        borrow = difference < 0 ? 1 : 0;
        if (difference < 0) {
            difference += std::int64_t{1} << 32;
        }
        m_limbs[i] = static_cast<std::uint32_t>(difference);
    }
    // E.g. 2^32 − 1 turns limbs {0, 1} into {0xFFFFFFFF, 0}, which Trim shortens to one limb.
    Trim();
}

int Compare(const BigUnsigned& left, const BigUnsigned& right) noexcept
{
    if (left.m_limbs.size() != right.m_limbs.size()) {
        return left.m_limbs.size() < right.m_limbs.size() ? -1 : 1;
    }
    for (std::size_t i = left.m_limbs.size(); i-- > 0;) {
        if (left.m_limbs[i] != right.m_limbs[i]) {
            return left.m_limbs[i] < right.m_limbs[i] ? -1 : 1;
        }
    }
    return 0;
}

std::uint32_t BigUnsigned::DivideBy(std::uint32_t divisor)
{
    std::uint64_t remainder = 0;
    for (std::size_t i = m_limbs.size(); i-- > 0;) {
        // The remainder stays below the divisor, so remainder × 2^32 + limb fits 64 bits and each
        // quotient limb fits 32.
        const std::uint64_t dividend = (remainder << 32) | m_limbs[i];
        m_limbs[i] = static_cast<std::uint32_t>(dividend / divisor);
        remainder = dividend % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
}

void BigUnsigned::Trim() noexcept
{
    while (!m_limbs.empty() && m_limbs.back() == 0) {
        m_limbs.pop_back();
    }
}

} // namespace feedzone::fuzz
