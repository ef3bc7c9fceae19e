#include "analysis/sweep.h"

#include "analysis/batch_evaluation.h"
#include "analysis/parallel_pieces.h"
#include "model/double_chars.h"
#include "model/parameter_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace feedzone {

namespace {

constexpr int kRoundDecimalDigits = 15;
constexpr double kRoundDecimalReachUlps = 2.0;

// The double nearest to the value rounded to fifteen significant digits, when
// that lies within a few units in the last place; otherwise the value itself.
// A sweep from 0.6 then steps through 0.62, not 0.6199999999999999.
double NearbyRoundDecimal(double value)
{
    std::array<char, 32> text{};
    const auto written = DoubleToChars(text.data(), text.data() + text.size(), value,
                                       std::chars_format::general, kRoundDecimalDigits);
    double rounded = value;
    DoubleFromChars(text.data(), written.ptr, rounded);
    const double ulp = std::nextafter(std::abs(value), std::numeric_limits<double>::infinity()) - std::abs(value);
    return std::abs(rounded - value) <= kRoundDecimalReachUlps * ulp ? rounded : value;
}

// from * (to / from)^t for ends above zero; through the logarithms where the
// ratio of the ends leaves the range of normal doubles.
double LogarithmicValue(double from, double to, double t)
{
    const double ratio = to / from;
    if (std::isnormal(ratio)) {
        return from * std::pow(ratio, t);
    }
    return std::exp(std::log(from) * (1.0 - t) + std::log(to) * t);
}

} // namespace

double SweepValue(const SweepRequest& request, std::size_t i)
{
    if (i == 0) {
        return request.from;
    }
    const std::size_t last = request.steps - 1;
    if (i == last) {
        return request.to;
    }
    const double intervals = static_cast<double>(last);
    const double low = std::min(request.from, request.to);
    const double high = std::max(request.from, request.to);
    // The round decimal near a value may lie just beyond an end when the ends are
    // a few units in the last place apart (0.3 beside 0.30000000000000004): the
    // values between stay within the interval.
    if (request.spacing == SweepSpacing::Logarithmic) {
        return std::clamp(NearbyRoundDecimal(LogarithmicValue(request.from, request.to, static_cast<double>(i) / intervals)),
                          low, high);
    }
    const double weighted =
        (request.from * static_cast<double>(last - i) + request.to * static_cast<double>(i)) / intervals;
    if (std::isfinite(weighted)) {
        return std::clamp(NearbyRoundDecimal(weighted), low, high);
    }
    // Ends so large that the weighted sum overflows: each end is weighted by its
    // share first, which keeps every term, and so the sum, within the interval.
    const double t = static_cast<double>(i) / intervals;
    return std::clamp(request.from * (1.0 - t) + request.to * t, low, high);
}

std::optional<SweepRequestFault> CheckSweepRequest(const SweepRequest& request)
{
    if (request.steps < kMinSweepSteps || request.steps > kMaxSweepSteps) {
        return SweepRequestFault::StepsOutOfRange;
    }
    if (request.from == request.to) {
        return SweepRequestFault::EqualEnds;
    }
    if (request.spacing == SweepSpacing::Logarithmic && !(request.from > 0.0 && request.to > 0.0)) {
        return SweepRequestFault::LogarithmicEndNotPositive;
    }
    return std::nullopt;
}

void RunSweep(const SweepRequest& request, const std::function<void(const SweepPoint&)>& visit,
              const RunControl& control)
{
    RunSteering steering(control, request.steps);
    const std::size_t chunkPoints = std::min(request.steps, kSweepChunkPoints);
    std::vector<double> values(chunkPoints);
    std::vector<double> Q(chunkPoints * kBatchCases);
    std::vector<double> phi(chunkPoints * kBatchCases);
    std::vector<std::uint8_t> endingKind(chunkPoints);
    std::vector<std::uint8_t> validity(chunkPoints);

    BatchInput input;
    for (std::size_t p = 0; p < kParameterCount; ++p) {
        input.parameters[p] = {&(request.base.*kParameters[p].field), 0};
    }
    input.parameters[request.parameter] = {values.data(), 1};
    const BatchOutput output{Q.data(), phi.data(), nullptr, endingKind.data(), nullptr, nullptr, nullptr,
                             validity.data()};
    double OperatingParameters::*field = kParameters[request.parameter].field;

    for (std::size_t first = 0; first < request.steps; first += chunkPoints) {
        input.count = std::min(chunkPoints, request.steps - first);
        for (std::size_t k = 0; k < input.count; ++k) {
            values[k] = SweepValue(request, first + k);
        }
        ForEachPiece(steering, 0, input.count,
                     [&input, &output](std::size_t begin, std::size_t end) { EvaluateBatchSets(input, output, begin, end); });
        for (std::size_t k = 0; k < input.count; ++k) {
            SweepPoint point{values[k], {}, request.base, RangeViolationOfCode(validity[k])};
            point.params.*field = values[k];
            if (static_cast<ModelEndingKind>(endingKind[k]) == ModelEndingKind::Ok && !point.rangeViolation) {
                // Completed inside the range: the cases from the batch; the
                // geometry, which only a diagnosis reads, is not kept.
                for (std::size_t c = 0; c < kBatchCases; ++c) {
                    point.outcome.cases[c].result = {phi[k * kBatchCases + c], Q[k * kBatchCases + c]};
                }
            } else {
                // The whole evaluation, which a diagnosis of the point reads.
                point.outcome = EvaluateParameterSet(point.params);
            }
            visit(point);
            if ((k + 1) % kUnitsPerStep == 0) {
                steering.Poll();
                steering.RaiseIfStopped();
            }
        }
    }
    steering.Finish();
}

std::vector<SweepPoint> ComputeSweep(const SweepRequest& request, const RunControl& control)
{
    std::vector<SweepPoint> points;
    points.reserve(request.steps);
    RunSweep(request, [&points](const SweepPoint& point) { points.push_back(point); }, control);
    return points;
}

} // namespace feedzone
