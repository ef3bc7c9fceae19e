// A write or close failure after the report file was opened. Carries the
// operating system's error number; the front end turns it into words.
#pragma once

#include "model/fault.h"

namespace feedzone {

class IoFault : public Fault {
public:
    explicit IoFault(int errorNumber);
    int ErrorNumber() const noexcept { return m_errorNumber; }

private:
    int m_errorNumber;
};

} // namespace feedzone
