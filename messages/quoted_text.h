// A text the user gave, echoed in a message between single quotes. Control
// characters would break the message's one line (a line feed, a carriage return)
// or hide in it (a tab, an escape), so they show as escapes: \n, \r, \t, \xHH for
// the other C0 controls and DEL, \uHHHH for the C1 controls of UTF-8 and for the
// line and paragraph separators U+2028 and U+2029. Every other byte, a backslash
// among them, stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace feedzone {

// "'6\n5'" for the three characters 6, line feed, 5.
std::string QuotedText(std::string_view text);

} // namespace feedzone
