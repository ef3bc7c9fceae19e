// The CSV table of a sweep: the swept parameter's column, then the result
// columns of each point.
#pragma once

#include "analysis/sweep.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace feedzone::cli {

// Writes the CSV table of a sweep into a text: the header on construction, then
// one record per point. The first column is named by the parameter's symbol.
class SweepCsvWriter {
public:
    SweepCsvWriter(std::string& out, std::size_t parameter, std::optional<double> bulkDensity);

    void Append(const SweepPoint& point);

private:
    std::string& m_out;
    std::optional<double> m_bulkDensity;
};

// The whole table of computed points, with room reserved for all of them first.
void AppendSweepCsv(std::string& out, std::size_t parameter, const std::vector<SweepPoint>& points,
                    std::optional<double> bulkDensity);

} // namespace feedzone::cli
