/*
 * Evaluates a two-axis map chunk by chunk. RunMap walks the grid in blocks of at most
 * kMapChunkSets points, and MapChunkEvaluator fills one reused MapChunk per block with its axis
 * values and the batch evaluation's results, spread over the threads of one RunSteering that
 * counts the whole map. Because the chunk is reused, a reference handed to visit holds its data
 * only until the next block is evaluated. MapChunk's accessors read a set back as parameters,
 * class, quantity or evaluation. MapGrid copies an evenly sampled subset of points out of each
 * chunk as it arrives, and LimitLine gives the zone limit along the axis that does not carry it.
 */
#include "analysis/operating_map.h"

#include "analysis/derived_quantities.h"
#include "analysis/parallel_pieces.h"
#include "analysis/zone_limits.h"
#include "model/parameter_table.h"

#include <algorithm>
#include <cmath>

namespace feedzone {

namespace {

// Indices of LD and PR in kParameters; the static_asserts make a reordered table fail to compile
// instead of giving limit lines for the wrong parameter.
constexpr std::size_t kLengthToDiameter = 2;
constexpr std::size_t kPressureRatio = 6;
static_assert(kParameters[kLengthToDiameter].field == &OperatingParameters::LengthToDiameter);
static_assert(kParameters[kPressureRatio].field == &OperatingParameters::PressureRatio);

// Values at indices first to first + count - 1 of the whole sweep, so a chunk's values match the
// ones the full sweep and MapGrid compute.
std::vector<double> AxisValues(const SweepRequest& sweep, std::size_t first, std::size_t count)
{
    std::vector<double> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = SweepValue(sweep, first + i);
    }
    return values;
}

} // namespace

// Fills a chunk's values and results; the chunk's arrays are kept from one
// block to the next.
class MapChunkEvaluator {
public:
    // The chunk keeps a pointer to the caller's request, so the request must outlive the evaluator
    // and every chunk it hands out. m_base holds each held parameter as a double, which the batch
    // input reads with stride 0.
    MapChunkEvaluator(const MapRequest& request, RunSteering& steering)
        : m_request(request), m_rows(AxisSweep(request, 0)), m_columns(AxisSweep(request, 1)), m_steering(steering)
    {
        m_chunk.m_request = &m_request;
        for (std::size_t p = 0; p < kParameterCount; ++p) {
            m_base[p] = request.base.*kParameters[p].field;
        }
    }

    const MapChunk& Evaluate(std::size_t firstRow, std::size_t rows, std::size_t firstColumn, std::size_t columns)
    {
        MapChunk& chunk = m_chunk;
        chunk.m_firstRow = firstRow;
        chunk.m_firstColumn = firstColumn;
        // resize keeps each vector's capacity, so blocks after the first allocate nothing unless
        // one is larger; the last, smaller block only shrinks the sizes.
        chunk.m_rowValues = AxisValues(m_rows, firstRow, rows);
        chunk.m_columnValues = AxisValues(m_columns, firstColumn, columns);
        const std::size_t sets = rows * columns;
        chunk.m_Q.resize(sets * kBatchCases);
        chunk.m_phi.resize(sets * kBatchCases);
        chunk.m_caseStatus.resize(sets * kBatchCases);
        chunk.m_endingKind.resize(sets);
        chunk.m_endingFault.resize(sets);
        chunk.m_endingStage.resize(sets);
        chunk.m_endingSite.resize(sets);
        chunk.m_validity.resize(sets);

        const std::size_t rowParameter = m_request.axes[0].parameter;
        const std::size_t columnParameter = m_request.axes[1].parameter;
        // The outer axis runs over the block's rows and steps only the row parameter, by one value
        // per row. The inner count runs over the columns, with stride 1 on the column values and 0
        // elsewhere, so set k pairs row k / columns with column k % columns.
        const BatchAxis rowAxis{rows, [rowParameter] {
                                    std::array<std::ptrdiff_t, kParameterCount> strides{};
                                    strides[rowParameter] = 1;
                                    return strides;
                                }()};
        BatchInput input;
        for (std::size_t p = 0; p < kParameterCount; ++p) {
            input.parameters[p] = {&m_base[p], 0};
        }
        input.parameters[rowParameter] = {chunk.m_rowValues.data(), 0};
        input.parameters[columnParameter] = {chunk.m_columnValues.data(), 1};
        input.count = columns;
        input.outer = std::span<const BatchAxis>(&rowAxis, 1);
        const BatchOutput output{chunk.m_Q.data(),          chunk.m_phi.data(),         chunk.m_caseStatus.data(),
                                 chunk.m_endingKind.data(), chunk.m_endingFault.data(), chunk.m_endingStage.data(),
                                 chunk.m_endingSite.data(), chunk.m_validity.data()};
        // Each piece writes only its own sets' slots. Advance counts toward rows * columns over
        // the whole map. A cancellation or failure raises here, so RunMap stops before any later
        // visit.
        ForEachPiece(m_steering, 0, sets, [&input, &output](std::size_t begin, std::size_t end) {
            EvaluateBatchSets(input, output, begin, end);
        });
        return chunk;
    }

private:
    const MapRequest& m_request;
    SweepRequest m_rows;
    SweepRequest m_columns;
    RunSteering& m_steering;
    std::array<double, kParameterCount> m_base{};
    MapChunk m_chunk;
};

// The axis is stepped from the request's base, so CheckSweepRequest judges it with the other
// parameters the map holds.
SweepRequest AxisSweep(const MapRequest& request, std::size_t axis)
{
    const MapAxis& stepped = request.axes[axis];
    return {stepped.parameter, stepped.from, stepped.to, stepped.steps, request.base, stepped.spacing};
}

// Axes are checked in order before the shared-parameter test, so a bad first axis is reported even
// when both axes step the same parameter.
std::optional<MapRequestFault> CheckMapRequest(const MapRequest& request)
{
    for (std::size_t axis = 0; axis < kMapAxes; ++axis) {
        if (const auto fault = CheckSweepRequest(AxisSweep(request, axis))) {
            return MapAxisFault{axis, *fault};
        }
    }
    if (request.axes[0].parameter == request.axes[1].parameter) {
        return MapSameParameter{};
    }
    return std::nullopt;
}

// Example: with 4 columns, set 9 takes row value 2 and column value 1. Every other parameter comes
// from the request's base.
OperatingParameters MapChunk::ParametersAt(std::size_t set) const
{
    OperatingParameters params = m_request->base;
    params.*kParameters[m_request->axes[0].parameter].field = m_rowValues[set / Columns()];
    params.*kParameters[m_request->axes[1].parameter].field = m_columnValues[set % Columns()];
    return params;
}

SetClass MapChunk::ClassAt(std::size_t set) const
{
    return ClassOfSet(static_cast<ModelEndingKind>(m_endingKind[set]), m_validity[set]);
}

// Results are stored kBatchCases per set, so case c of set s sits at s * kBatchCases + c. Output
// falls through to the raw Q.
double MapChunk::QuantityAt(std::size_t set, std::size_t caseIndex, MapQuantity quantity, double bulkDensity) const
{
    const std::size_t at = set * kBatchCases + caseIndex;
    switch (quantity) {
    case MapQuantity::MassOutput:
        return MassOutput(m_Q[at], bulkDensity);
    case MapQuantity::Angle:
        return Degrees(m_phi[at]);
    case MapQuantity::Output:
        break;
    }
    return m_Q[at];
}

std::optional<RangeViolation> MapChunk::RangeViolationAt(std::size_t set) const
{
    return RangeViolationOfCode(m_validity[set]);
}

// A set whose run did not end Ok is evaluated again in full. Otherwise only each case's phi and Q
// are rebuilt, and the other fields stay as a default Evaluation has them.
Evaluation MapChunk::EvaluationAt(std::size_t set) const
{
    if (static_cast<ModelEndingKind>(m_endingKind[set]) != ModelEndingKind::Ok) {
        return EvaluateParameterSet(ParametersAt(set));
    }
    Evaluation evaluation;
    for (std::size_t c = 0; c < kBatchCases; ++c) {
        evaluation.cases[c].result = {m_phi[set * kBatchCases + c], m_Q[set * kBatchCases + c]};
    }
    return evaluation;
}

// Example: 1000 columns give 65536 / 1000 = 65 whole rows, 65000 sets per chunk. 100000 columns
// give one row split into 65536 and 34464 columns. The division needs columns above zero.
void RunMap(const MapRequest& request, const RunControl& control, const std::function<void(const MapChunk&)>& visit)
{
    const std::size_t rows = request.axes[0].steps;
    const std::size_t columns = request.axes[1].steps;
    const std::size_t rowsPerChunk = std::max<std::size_t>(1, kMapChunkSets / columns);
    const std::size_t columnsPerChunk = std::min(columns, kMapChunkSets);
    RunSteering steering(control, rows * columns);
    MapChunkEvaluator evaluator(request, steering);
    for (std::size_t row = 0; row < rows; row += rowsPerChunk) {
        for (std::size_t column = 0; column < columns; column += columnsPerChunk) {
            visit(evaluator.Evaluate(row, std::min(rowsPerChunk, rows - row), column,
                                     std::min(columnsPerChunk, columns - column)));
        }
    }
    // Only reached when no chunk raised: sends the last progress report, then raises a failure of
    // that callback.
    steering.Finish();
}

// Adding (kept - 1) / 2 before dividing rounds j (count - 1) / (kept - 1) to the nearest index.
// Example: count 10, most 4 gives 0, 3, 6, 9. A most of 0 or 1 counts as 2, so kept - 1 is never
// zero when kept < count. A count of 0 gives no index, a count of 1 gives [0].
std::vector<std::size_t> SampledIndices(std::size_t count, std::size_t most)
{
    const std::size_t kept = std::min(count, std::max<std::size_t>(most, 2));
    std::vector<std::size_t> indices(kept);
    for (std::size_t j = 0; j < kept; ++j) {
        indices[j] = kept == count ? j : (j * (count - 1) + (kept - 1) / 2) / (kept - 1);
    }
    return indices;
}

// Sizes the grid for the kept points only. A point no chunk has covered keeps a value-initialised
// quantity and class.
MapGrid::MapGrid(const MapRequest& request, std::size_t mostPerAxis, std::size_t caseIndex, MapQuantity quantity,
                 double bulkDensity)
    : m_caseIndex(caseIndex), m_quantity(quantity), m_bulkDensity(bulkDensity)
{
    for (std::size_t axis = 0; axis < kMapAxes; ++axis) {
        const SweepRequest sweep = AxisSweep(request, axis);
        m_kept[axis] = SampledIndices(sweep.steps, mostPerAxis);
        for (const std::size_t index : m_kept[axis]) {
            m_values[axis].push_back(SweepValue(sweep, index));
        }
    }
    m_quantities.resize(m_values[0].size() * m_values[1].size());
    m_classes.resize(m_quantities.size());
}

// The kept indices are ascending, so two binary searches find those inside the chunk's range. The
// chunks tile the map, so each kept point is written by exactly one chunk.
void MapGrid::Add(const MapChunk& chunk)
{
    const auto keptWithin = [](const std::vector<std::size_t>& kept, std::size_t first, std::size_t count) {
        const auto begin = std::lower_bound(kept.begin(), kept.end(), first);
        const auto end = std::lower_bound(begin, kept.end(), first + count);
        return std::pair(begin, end);
    };
    const auto [rowsBegin, rowsEnd] = keptWithin(m_kept[0], chunk.FirstRow(), chunk.Rows());
    const auto [columnsBegin, columnsEnd] = keptWithin(m_kept[1], chunk.FirstColumn(), chunk.Columns());
    for (auto row = rowsBegin; row != rowsEnd; ++row) {
        const auto i = static_cast<std::size_t>(row - m_kept[0].begin());
        for (auto column = columnsBegin; column != columnsEnd; ++column) {
            const auto j = static_cast<std::size_t>(column - m_kept[1].begin());
            const std::size_t set = (*row - chunk.FirstRow()) * chunk.Columns() + (*column - chunk.FirstColumn());
            const std::size_t point = i * m_values[1].size() + j;
            m_quantities[point] = chunk.QuantityAt(set, m_caseIndex, m_quantity, m_bulkDensity);
            m_classes[point] = static_cast<std::uint8_t>(chunk.ClassAt(set));
        }
    }
}

// Prefers an axis stepping PR, else one stepping LD, else gives nothing. Only the other axis's
// parameter changes from the base, and limits holds one entry per given value in that order.
std::optional<MapLimitLine> LimitLine(const MapRequest& request,
                                      const std::array<std::vector<double>, kMapAxes>& axisValues)
{
    const auto steps = [&request](std::size_t parameter) {
        return std::find_if(request.axes.begin(), request.axes.end(),
                            [parameter](const MapAxis& axis) { return axis.parameter == parameter; });
    };
    auto limitAxis = steps(kPressureRatio);
    if (limitAxis == request.axes.end()) {
        limitAxis = steps(kLengthToDiameter);
    }
    if (limitAxis == request.axes.end()) {
        return std::nullopt;
    }
    MapLimitLine line;
    line.limitAxis = static_cast<std::size_t>(limitAxis - request.axes.begin());
    const std::size_t otherAxis = kMapAxes - 1 - line.limitAxis;
    const std::size_t other = request.axes[otherAxis].parameter;
    const bool pressureRatio = limitAxis->parameter == kPressureRatio;
    OperatingParameters params = request.base;
    for (const double value : axisValues[otherAxis]) {
        params.*kParameters[other].field = value;
        const ZoneLimits limits = ComputeZoneLimits(params);
        line.limits.push_back(pressureRatio ? limits.prMax : limits.ldMin);
    }
    return line;
}

} // namespace feedzone
