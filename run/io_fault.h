// A write or close failure after the report file was opened. Carries the
// operating system's error number; the message is the fault box text for it.
#pragma once

#include "model/fault.h"

#include <string>

namespace feedzone {

class IoFault : public Fault {
public:
    explicit IoFault(int errorNumber);
    int ErrorNumber() const noexcept { return m_errorNumber; }

private:
    int m_errorNumber;
};

// The fault box message for an error number, mapped by meaning.
std::string IoFaultMessage(int errorNumber);

} // namespace feedzone
