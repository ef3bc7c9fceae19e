/*
 * Checks that an IoFault caught as a Fault still gives back the error number it was thrown with.
 */
#include "run/io_fault.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace feedzone {
namespace {

TEST(IoFault, IsAFaultCarryingItsErrorNumber)
{
    try {
        throw IoFault(ENOSPC);
    } catch (const Fault& fault) {
        const auto* io = dynamic_cast<const IoFault*>(&fault);
        ASSERT_NE(io, nullptr);
        EXPECT_EQ(io->ErrorNumber(), ENOSPC);
    }
}

} // namespace
} // namespace feedzone
