// The CSV table of an operating map in long form: a record per point, the
// first parameter outer and the second fastest; the two parameters' columns,
// named by their symbols, then the result columns of a sweep's record.
#pragma once

#include "analysis/operating_map.h"

#include <optional>
#include <string>

namespace feedzone {

// Writes the header on construction, then the records of each chunk.
class MapCsvWriter {
public:
    MapCsvWriter(std::string& out, const MapRequest& request, std::optional<double> bulkDensity);

    void Append(const MapChunk& chunk);

private:
    std::string& m_out;
    std::optional<double> m_bulkDensity;
};

} // namespace feedzone
