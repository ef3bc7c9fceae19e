// Faults that end a calculation run outside its expected paths: arithmetic faults of
// the model and input/output failures of the report. The message is the text the
// user sees in the fault box; FaultBoxText adds the closing full stop.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace feedzone {

class Fault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fault box shows the message with a full stop appended, unless its last
// byte already has a code no greater than that of "." (as "!", ")" or "." do).
// A multi-byte UTF-8 character always ends in a byte above ".", so it gets one.
std::string FaultBoxText(std::string_view message);

} // namespace feedzone
