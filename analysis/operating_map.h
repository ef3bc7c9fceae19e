// An operating map: two of the ten parameters stepped over a grid, each axis
// spaced as a sweep spaces its values, the others held, and every point through
// the batch evaluation. The points come in chunks, in the order of a C-ordered
// (n1, n2) array: the first parameter outer, the second fastest. A front end that
// streams the chunks needs memory for one chunk, whatever the size of the map.
#pragma once

#include "analysis/batch_evaluation.h"
#include "analysis/run_control.h"
#include "analysis/set_class.h"
#include "analysis/sweep.h"
#include "model/operating_parameters.h"
#include "run/evaluation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace feedzone {

struct MapAxis {
    std::size_t parameter = 0; // index into kParameters
    double from = 0.0;
    double to = 0.0;
    std::size_t steps = kMinSweepSteps;
    SweepSpacing spacing = SweepSpacing::Even;
};

inline constexpr std::size_t kMapAxes = 2;

struct MapRequest {
    std::array<MapAxis, kMapAxes> axes; // the first outer, the second fastest
    OperatingParameters base;           // the values of the parameters not stepped
};

// The axis as the sweep of its parameter from the base, whose values it takes.
SweepRequest AxisSweep(const MapRequest& request, std::size_t axis);

// Why a map cannot be computed: an axis the sweep would refuse (the first axis
// checked first), or a second axis that steps the first one's parameter.
struct MapAxisFault {
    std::size_t axis = 0;
    SweepRequestFault fault = SweepRequestFault::StepsOutOfRange;
};
struct MapSameParameter {};
using MapRequestFault = std::variant<MapAxisFault, MapSameParameter>;

std::optional<MapRequestFault> CheckMapRequest(const MapRequest& request);

// What a map shows of a case: its output in cm3/s, in kg/h at a bulk density,
// or its conveying angle in degrees.
enum class MapQuantity { Output, MassOutput, Angle };

// A block of the map: rows of the first axis by columns of the second, with the
// batch evaluation's results; set k lies in row k / Columns(), column
// k % Columns() of the block.
class MapChunk {
public:
    std::size_t FirstRow() const { return m_firstRow; }
    std::size_t FirstColumn() const { return m_firstColumn; }
    std::size_t Rows() const { return m_rowValues.size(); }
    std::size_t Columns() const { return m_columnValues.size(); }
    std::size_t Sets() const { return Rows() * Columns(); }
    double RowValue(std::size_t row) const { return m_rowValues[row]; }
    double ColumnValue(std::size_t column) const { return m_columnValues[column]; }

    OperatingParameters ParametersAt(std::size_t set) const;
    SetClass ClassAt(std::size_t set) const;
    // The case's quantity at a set, NaN where the case faulted; bulkDensity is
    // read for MassOutput only.
    double QuantityAt(std::size_t set, std::size_t caseIndex, MapQuantity quantity, double bulkDensity) const;
    // The first condition of the physical range broken, or nothing.
    std::optional<RangeViolation> RangeViolationAt(std::size_t set) const;
    // The evaluation of the set, as EvaluateParameterSet gives it: the cases
    // and the ending from the batch's results where the run completed (the
    // geometry is not kept), evaluated again where it stopped, so that a
    // diagnosis has all it needs.
    Evaluation EvaluationAt(std::size_t set) const;

private:
    friend class MapChunkEvaluator;

    const MapRequest* m_request = nullptr;
    std::size_t m_firstRow = 0;
    std::size_t m_firstColumn = 0;
    std::vector<double> m_rowValues;
    std::vector<double> m_columnValues;
    std::vector<double> m_Q;   // kBatchCases per set
    std::vector<double> m_phi; // kBatchCases per set
    std::vector<std::uint8_t> m_caseStatus; // kBatchCases per set
    std::vector<std::uint8_t> m_endingKind;
    std::vector<std::uint8_t> m_endingFault;
    std::vector<std::uint8_t> m_endingStage;
    std::vector<std::uint8_t> m_endingSite;
    std::vector<std::uint8_t> m_validity;
};

// The most sets in one chunk: whole rows of the second axis where a row fits,
// else pieces of one row.
inline constexpr std::size_t kMapChunkSets = std::size_t{1} << 16;

// Evaluates a request that CheckMapRequest accepts, chunk after chunk in the
// order of the points, each over the control's threads as EvaluateBatch splits
// its sets, and hands each chunk to visit. The results do not depend on the
// threads. The control's token ends the run with RunCancelled, the chunks
// before handed to visit.
void RunMap(const MapRequest& request, const RunControl& control, const std::function<void(const MapChunk&)>& visit);

// Up to `most` indices of 0 to count - 1, evenly spread, the ends included:
// the rows or columns that a picture of limited size keeps.
std::vector<std::size_t> SampledIndices(std::size_t count, std::size_t most);

// The chosen quantity of one case and each point's class over the map, or over
// rows and columns spread evenly across it, gathered from the chunks as they
// come: memory for the kept points only.
class MapGrid {
public:
    MapGrid(const MapRequest& request, std::size_t mostPerAxis, std::size_t caseIndex, MapQuantity quantity,
            double bulkDensity);

    void Add(const MapChunk& chunk);

    // The kept values of each axis.
    const std::vector<double>& AxisValues(std::size_t axis) const { return m_values[axis]; }
    // Row i (first axis), column j: point i * columns + j.
    double Value(std::size_t i, std::size_t j) const { return m_quantities[i * m_values[1].size() + j]; }
    SetClass ClassOf(std::size_t i, std::size_t j) const
    {
        return static_cast<SetClass>(m_classes[i * m_values[1].size() + j]);
    }

private:
    std::size_t m_caseIndex;
    MapQuantity m_quantity;
    double m_bulkDensity;
    std::array<std::vector<double>, kMapAxes> m_values;
    std::array<std::vector<std::size_t>, kMapAxes> m_kept; // the indices on the whole axes, ascending
    std::vector<double> m_quantities;
    std::vector<std::uint8_t> m_classes;
};

// The zone's limit across the map where an axis steps PR or LD: pr_max (PR) or
// ld_min (LD) at each of the given values of the other axis, nothing where it
// does not exist. The pressure ratio's limit is taken where both axes could
// carry one.
struct MapLimitLine {
    std::size_t limitAxis = 0; // the axis whose parameter the limit is a value of
    std::vector<std::optional<double>> limits; // one per value of the other axis
};

std::optional<MapLimitLine> LimitLine(const MapRequest& request,
                                      const std::array<std::vector<double>, kMapAxes>& axisValues);

} // namespace feedzone
