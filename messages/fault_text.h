// Faults in, the fault box's words out: the core's arithmetic fault kinds and the
// operating system's error numbers become the texts the user reads, shared by
// the window and the command line.
#pragma once

#include "model/arithmetic_fault.h"
#include "run/calculation_run.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace feedzone {

// The message for an arithmetic fault of the given kind.
std::string ArithmeticFaultMessage(ArithmeticFaultKind kind);

// The message for an input/output error number, mapped by meaning.
std::string IoFaultMessage(int errorNumber);

// The message for a fault that left a run or an event handler: an ArithmeticFault
// by its kind, an IoFault or a std::system_error of the generic or system category
// by its error number, anything else by its what().
std::string FaultMessage(const std::exception& fault);

// The message of a run that ended in a fault: an arithmetic fault by its kind, a
// write failure by its error number; nothing for every other ending.
std::optional<std::string> RunFaultMessage(const RunOutcome& outcome);

// What the window shows as a run ends: the fault box text of a fault, else the
// message the run showed (empty for a complete run).
std::string WindowText(const RunOutcome& outcome, std::string_view shownMessage);

// The fault box shows the message with a full stop appended, unless its last
// byte already has a code no greater than that of "." (as "!", ")" or "." do).
// A multi-byte UTF-8 character always ends in a byte above ".", so it gets one.
std::string FaultBoxText(std::string_view message);

// FaultBoxText of FaultMessage.
std::string FaultBoxText(const std::exception& fault);

} // namespace feedzone
