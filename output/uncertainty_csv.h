// The CSV table of an uncertainty run's samples, streamed chunk by chunk: the
// sample's index, the drawn values (one column per varied parameter, named by
// its symbol, in table order), Q per case (and the mass output with a bulk
// density), the run status, the validity (empty inside the physical range, else
// the condition broken) and what the statistics counted the sample as
// (completed, faulted, rejected or invalid).
#pragma once

#include "analysis/uncertainty.h"

#include <optional>
#include <string>

namespace feedzone {

class UncertaintyCsvWriter {
public:
    // Writes the header.
    UncertaintyCsvWriter(std::string& out, const UncertaintyRequest& request, std::optional<double> bulkDensity);

    void Append(const UncertaintyChunk& chunk);

private:
    std::string& m_out;
    std::optional<double> m_bulkDensity;
};

} // namespace feedzone
