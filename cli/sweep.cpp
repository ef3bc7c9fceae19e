/*
 * Runs a one-parameter sweep over evenly spaced values and writes the points as CSV. RunSweep
 * copies the base parameters, overwrites the swept field through the pointer to member taken from
 * kParameterOptions, evaluates the copy and hands each point to a visitor. ComputeSweep collects
 * those points into a vector. SweepCsvWriter writes the header in its constructor and one row per
 * Append.
 */
#include "cli/sweep.h"

#include "cli/csv.h"
#include "cli/parameter_options.h"
#include "cli/result_columns.h"

#include <cmath>

namespace feedzone::cli {

namespace {

// About what one record takes with the full seventeen significant digits.
constexpr std::size_t kSweepCsvBytesPerPoint = 200;

} // namespace

double SweepValue(const SweepRequest& request, std::size_t i)
{
    // t runs from 0 at i = 0 to 1 at i = steps - 1, so both ends land exactly: from 0 to 10 in 5
    // steps gives 0, 2.5, 5, 7.5, 10.
    const double t = static_cast<double>(i) / static_cast<double>(request.steps - 1);
    return std::lerp(request.from, request.to, t);
}

void RunSweep(const SweepRequest& request, const std::function<void(const SweepPoint&)>& visit)
{
    OperatingParameters params = request.base;
    double OperatingParameters::*field = kParameterOptions[request.parameter].field;
    for (std::size_t i = 0; i < request.steps; ++i) {
        // Only the swept field changes between points; every other field keeps its value from
        // request.base.
        params.*field = SweepValue(request, i);
        visit({params.*field, EvaluateOperatingPoint(params)});
    }
}

std::vector<SweepPoint> ComputeSweep(const SweepRequest& request)
{
    std::vector<SweepPoint> points;
    points.reserve(request.steps);
    RunSweep(request, [&points](const SweepPoint& point) { points.push_back(point); });
    return points;
}

SweepCsvWriter::SweepCsvWriter(std::string& out, std::size_t parameter, std::optional<double> bulkDensity)
    : m_out(out), m_bulkDensity(bulkDensity)
{
    CsvRecordWriter record(m_out);
    record.Text(kParameterOptions[parameter].symbol);
    // The mass columns appear exactly when a bulk density is given; Append passes the same flag,
    // so its rows match this header.
    WriteResultHeader(record, m_bulkDensity.has_value());
    record.End();
}

void SweepCsvWriter::Append(const SweepPoint& point)
{
    CsvRecordWriter record(m_out);
    record.Number(point.value);
    WriteResultFields(record, point.outcome, m_bulkDensity.has_value(), m_bulkDensity);
    record.End();
}

void AppendSweepCsv(std::string& out, std::size_t parameter, const std::vector<SweepPoint>& points,
                    std::optional<double> bulkDensity)
{
    // One extra record covers the header line, so out does not have to grow repeatedly while many
    // points are appended.
    out.reserve(out.size() + (points.size() + 1) * kSweepCsvBytesPerPoint);
    SweepCsvWriter writer(out, parameter, bulkDensity);
    for (const SweepPoint& point : points) {
        writer.Append(point);
    }
}

} // namespace feedzone::cli
