// The CSV table of a sweep: the swept parameter's column, then the result
// columns of each point, and under uncertainty the spread of each point's outputs.
#pragma once

#include "analysis/sweep.h"
#include "analysis/uncertainty.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace feedzone {

// Writes the CSV table of a sweep into a text: the header on construction, then
// one record per point. The first column is named by the parameter's symbol.
class SweepCsvWriter {
public:
    // withSpread adds the columns completed (the samples that complete inside
    // the physical range) and per case Q1_p5_cm3_per_s, Q1_p50_cm3_per_s,
    // Q1_p95_cm3_per_s, ..., then with a bulk density mass1_p5_kg_per_h, ...,
    // empty where no sample completed.
    SweepCsvWriter(std::string& out, std::size_t parameter, std::optional<double> bulkDensity,
                   bool withSpread = false);

    // spread: the point's uncertainty run, where the writer has the spread's columns.
    void Append(const SweepPoint& point, const UncertaintyResult* spread = nullptr);

private:
    std::string& m_out;
    std::optional<double> m_bulkDensity;
};

// The whole table of computed points, with room reserved for all of them first.
void AppendSweepCsv(std::string& out, std::size_t parameter, const std::vector<SweepPoint>& points,
                    std::optional<double> bulkDensity);

} // namespace feedzone
