#include "cli/sweep.h"

#include "cli/csv.h"
#include "cli/parameter_options.h"
#include "cli/result_columns.h"

#include <cmath>

namespace feedzone::cli {

double SweepValue(const SweepRequest& request, std::size_t i)
{
    const double t = static_cast<double>(i) / static_cast<double>(request.steps - 1);
    return std::lerp(request.from, request.to, t);
}

std::vector<SweepPoint> ComputeSweep(const SweepRequest& request)
{
    std::vector<SweepPoint> points;
    points.reserve(request.steps);
    OperatingParameters params = request.base;
    double OperatingParameters::*field = kParameterOptions[request.parameter].field;
    for (std::size_t i = 0; i < request.steps; ++i) {
        params.*field = SweepValue(request, i);
        points.push_back({params.*field, EvaluateOperatingPoint(params)});
    }
    return points;
}

void AppendSweepCsv(std::string& out, std::size_t parameter, const std::vector<SweepPoint>& points,
                    std::optional<double> bulkDensity)
{
    CsvRecordWriter record(out);
    record.Text(kParameterOptions[parameter].symbol);
    WriteResultHeader(record, bulkDensity.has_value());
    record.End();
    for (const SweepPoint& point : points) {
        record.Number(point.value);
        WriteResultFields(record, point.outcome, bulkDensity.has_value(), bulkDensity);
        record.End();
    }
}

} // namespace feedzone::cli
