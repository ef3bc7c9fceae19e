/*
 * Wraps a user's text in single quotes, walking it byte by byte. C0 controls, DEL, the UTF-8 C1
 * controls and the two line separators are replaced with escapes, so the message stays on one
 * line.
 */
#include "messages/quoted_text.h"

#include <array>
#include <cstddef>

namespace feedzone {

namespace {

constexpr std::array<char, 16> kHexDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kC1Lead = 0xC2;         // UTF-8 lead byte of U+0080 to U+00BF
constexpr unsigned char kC1LastTrail = 0x9F;    // ... of which U+0080 to U+009F are controls
constexpr unsigned char kSeparatorLead = 0xE2;  // U+2028 and U+2029: E2 80 A8 and E2 80 A9
constexpr unsigned char kSeparatorMiddle = 0x80;

std::string Hex(unsigned value, int digits)
{
    std::string text;
    // Writes the low 4*digits bits of value as upper-case hex, most significant first: Hex(0x9F,
    // 2) takes 9 at shift 4 and F at shift 0, giving "9F".
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        text += kHexDigits[(value >> static_cast<unsigned>(shift)) & 0xFU];
    }
    return text;
}

std::string ControlEscape(unsigned char byte)
{
    switch (byte) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    // Any other control byte gets two hex digits, so 0x1B becomes \x1B and DEL becomes \x7F.
    return "\\x" + Hex(byte, 2);
}

unsigned char ByteAt(std::string_view text, std::size_t index)
{
    // Reading past the end gives 0, which passes none of the lead or trail tests, so a multi-byte
    // sequence cut short at the end is copied unchanged.
    return index < text.size() ? static_cast<unsigned char>(text[index]) : 0;
}

} // namespace

std::string QuotedText(std::string_view text)
{
    std::string quoted = "'";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = ByteAt(text, i);
        const unsigned char next = ByteAt(text, i + 1);
        if (byte < 0x20 || byte == kDelete) {
            quoted += ControlEscape(byte);
        } else if (byte == kC1Lead && next >= 0x80 && next <= kC1LastTrail) {
            quoted += "\\u00" + Hex(next, 2);
            i += 1;
        } else if (byte == kSeparatorLead && next == kSeparatorMiddle &&
                   (ByteAt(text, i + 2) == 0xA8 || ByteAt(text, i + 2) == 0xA9)) {
            quoted += "\\u20" + Hex(ByteAt(text, i + 2) - 0x80U, 2);
            i += 2;
        } else {
            quoted += static_cast<char>(byte);
        }
    }
    return quoted + "'";
}

} // namespace feedzone
