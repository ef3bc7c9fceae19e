/*
 * Formats failure accounts for fuzz harnesses and ends the process on a broken property.
 * FuzzFailure prints the account and aborts. DoubleText and QuotedBytes render doubles and byte
 * strings so that an account shows their exact values.
 */
#include "fuzz/fuzz_check.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace feedzone::fuzz {

void FuzzFailure(std::string_view account)
{
    std::fwrite(account.data(), 1, account.size(), stderr);
    std::fputc('\n', stderr);
    // abort raises SIGABRT instead of returning, so the fuzzer or the replay run stops on the
    // failing input.
    std::abort();
}

std::string DoubleText(double value)
{
    char buffer[64];
    const auto shortest = std::to_chars(std::begin(buffer), std::end(buffer), value);
    std::string text(buffer, shortest.ptr);
    text += " (bits 0x";
    const auto bits = std::to_chars(std::begin(buffer), std::end(buffer),
                                    std::bit_cast<std::uint64_t>(value), 16);
    text.append(buffer, bits.ptr);
    text += ')';
    return text;
}

std::string QuotedBytes(std::string_view bytes)
{
    std::string text = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
            text += c;
            continue;
        }
        char hex[3] = {'0', '0', '\0'};
        // A byte below 0x10 gives one hex digit, written after the preset '0', so 0x07 becomes
        // "07" and 0x5c ('\\') becomes "5c".
        std::to_chars(byte < 0x10 ? hex + 1 : hex, hex + 2, byte, 16);
        text += "\\x";
        text += hex;
    }
    text += '"';
    return text;
}

} // namespace feedzone::fuzz
