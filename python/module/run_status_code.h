// A set's run status in one byte, the index into the package's table of run
// status texts (feedzone._core.run_status_texts): the ending's kind, or for a
// fault 2, then the fault kind's stages in order.
#pragma once

#include "model/conveying.h"
#include "run/run_ending.h"

#include <cstddef>
#include <cstdint>

namespace feedzone::python {

inline constexpr std::size_t kRunStatusStages = kConveyingCases.size() + 1; // the geometry and the cases
inline constexpr auto kFaultCode = static_cast<std::uint8_t>(ModelEndingKind::Fault);

// kind is ModelEndingKind's value, fault the BatchStatus of the ending, stage its stage.
constexpr std::uint8_t RunStatusCode(std::uint8_t kind, std::uint8_t fault, std::uint8_t stage)
{
    if (kind != kFaultCode) {
        return kind;
    }
    return static_cast<std::uint8_t>(kFaultCode + (fault - 1) * kRunStatusStages + stage);
}

} // namespace feedzone::python
