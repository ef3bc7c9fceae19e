// A text the user gave, echoed between quotes: control characters of every kind
// show as escapes, so a message stays one line; everything else stays as typed.
#include "messages/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace feedzone {
namespace {

TEST(QuotedText, EscapesControlCharactersAndLeavesTheRest)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"1.4x", "'1.4x'"},
        {"", "''"},
        {"6\n5", "'6\\n5'"},
        {"a\r\nb\tc", "'a\\r\\nb\\tc'"},
        {std::string("nul\0here", 8), "'nul\\x00here'"},
        {"\x1b[31mred", "'\\x1B[31mred'"},
        {"del\x7f", "'del\\x7F'"},
        // C1 controls and the line and paragraph separators, in UTF-8.
        {"next\xc2\x85line", "'next\\u0085line'"},
        {"a\xe2\x80\xa8" "b\xe2\x80\xa9" "c", "'a\\u2028b\\u2029c'"},
        // Printable characters beside them stay.
        {"1,4 µm ½ – ü\xc2\xa0", "'1,4 µm ½ – ü\xc2\xa0'"},
        {"C:\\dir", "'C:\\dir'"},
        // A lead byte at the end is no character to escape.
        {"end\xc2", "'end\xc2'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(QuotedText(c.text), c.expected);
    }
}

} // namespace
} // namespace feedzone
