/*
 * Runs batches of parameter sets through EvaluateParameterSet into columns the caller owns.
 * EvaluateBatch checks the input, then hands ranges of set numbers to ForEachPiece, and
 * EvaluateBatchSets evaluates each range. Within a range, Rows finds where each row's values start
 * along the outer axes, ParametersOf reads one set from there, and Write stores its results into
 * every non-null output column. RangeCode and RangeViolationOfCode turn a range verdict into one
 * byte and back.
 */
#include "analysis/batch_evaluation.h"

#include "analysis/parallel_pieces.h"
#include "model/fault_site.h"
#include "model/parameter_table.h"
#include "run/evaluation.h"
#include "run/run_ending.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <span>
#include <vector>

namespace feedzone {
namespace {

// BatchStatusOf adds 1 to a fault kind and leaves 0 for Ok; these checks hold that each kind lands
// on the status of its own name, and the last that FaultSite values up to Output fit endingSite's
// byte.
static_assert(BatchStatusOf(ArithmeticFaultKind::DivisionByZero) == BatchStatus::DivisionByZero);
static_assert(BatchStatusOf(ArithmeticFaultKind::InvalidOperation) == BatchStatus::InvalidOperation);
static_assert(BatchStatusOf(ArithmeticFaultKind::Overflow) == BatchStatus::Overflow);
static_assert(static_cast<int>(FaultSite::Output) <= std::numeric_limits<std::uint8_t>::max());

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using BatchColumns = std::array<BatchColumn, kParameterCount>;

OperatingParameters ParametersOf(const BatchColumns& columns, std::size_t place)
{
    OperatingParameters params;
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        const BatchColumn& column = columns[i];
        // The product is signed so that a negative stride reads before values: place 3 at stride
        // -2 reads values[-6].
        params.*kParameters[i].field = column.values[static_cast<std::ptrdiff_t>(place) * column.stride];
    }
    return params;
}

// The rows of count sets one after another, from a given one: the columns
// moved to the start of the current row by the outer axes' strides.
class Rows {
public:
    Rows(const BatchInput& input, std::size_t row)
        : m_outer(input.outer), m_index(input.outer.size()), m_start(input.parameters)
    {
        // Splits row into one index per outer axis, last axis first, like digits in mixed radix,
        // and moves the starts there: with extents {2, 3}, row 4 gives index 1 on the last axis,
        // then 1 on the first.
        for (std::size_t axis = m_outer.size(); axis-- > 0;) {
            m_index[axis] = row % m_outer[axis].extent;
            row /= m_outer[axis].extent;
            Move(axis, static_cast<std::ptrdiff_t>(m_index[axis]));
        }
    }

    const BatchColumns& Start() const { return m_start; }

    // To the next row, the last axis fastest; after the last row back to the first.
    void Next()
    {
        for (std::size_t axis = m_outer.size(); axis-- > 0;) {
            if (++m_index[axis] < m_outer[axis].extent) {
                Move(axis, 1);
                return;
            }
            // The index has just reached the extent, so stepping 1 - index goes from the last
            // place back to place 0: at extent 3, back by 2. The loop then carries into the next
            // outer axis.
            Move(axis, 1 - static_cast<std::ptrdiff_t>(m_index[axis]));
            m_index[axis] = 0;
        }
    }

private:
    void Move(std::size_t axis, std::ptrdiff_t steps)
    {
        for (std::size_t i = 0; i < kParameterCount; ++i) {
            m_start[i].values += steps * m_outer[axis].strides[i];
        }
    }

    std::span<const BatchAxis> m_outer;
    std::vector<std::size_t> m_index; // the current row's index on each outer axis
    BatchColumns m_start;
};

std::uint8_t Code(BatchStatus status)
{
    return static_cast<std::uint8_t>(status);
}

// Codes below this one name the conditions before ConveyingAngle; a conveying case of value c
// takes kAngleCode + c - 1.
constexpr std::uint8_t kAngleCode = static_cast<std::uint8_t>(RangeCondition::ConveyingAngle) + 1;

void Write(const BatchOutput& output, std::size_t set, const OperatingParameters& params, const Evaluation& evaluation)
{
    for (std::size_t i = 0; i < kBatchCases; ++i) {
        const CaseOutcome& outcome = evaluation.cases[i];
        // Case columns hold kBatchCases values per set, so set 2 starts at 2 * kBatchCases.
        const std::size_t at = set * kBatchCases + i;
        if (output.Q != nullptr) {
            output.Q[at] = outcome.fault ? kNaN : outcome.result.Q;
        }
        if (output.phi != nullptr) {
            output.phi[at] = outcome.fault ? kNaN : outcome.result.phi;
        }
        if (output.caseStatus != nullptr) {
            output.caseStatus[at] = Code(outcome.fault ? BatchStatusOf(*outcome.fault) : BatchStatus::Ok);
        }
    }
    const ModelEnding& ending = evaluation.ending;
    const bool faulted = ending.kind == ModelEndingKind::Fault;
    if (output.endingKind != nullptr) {
        output.endingKind[set] = static_cast<std::uint8_t>(ending.kind);
    }
    if (output.endingFault != nullptr) {
        output.endingFault[set] = Code(faulted ? BatchStatusOf(ending.faultKind) : BatchStatus::Ok);
    }
    if (output.endingStage != nullptr) {
        output.endingStage[set] = static_cast<std::uint8_t>(ending.stage);
    }
    if (output.endingSite != nullptr) {
        output.endingSite[set] = static_cast<std::uint8_t>(faulted ? ending.site : FaultSite::Unnamed);
    }
    if (output.validity != nullptr) {
        output.validity[set] = RangeCode(FirstRangeViolation(params, evaluation));
    }
}

} // namespace

void EvaluateBatchSets(const BatchInput& input, const BatchOutput& output, std::size_t begin, std::size_t end)
{
    const BatchOutput results = output;
    // A piece may start mid-row: with count 5, begin 12 is row 2, place 2.
    Rows rows(input, begin / input.count);
    std::size_t place = begin % input.count;
    for (std::size_t set = begin; set < end; rows.Next(), place = 0) {
        // Copies of the caller's structures, which no store into a result array
        // can change, so that their pointers are not read again after every store.
        const BatchColumns columns = rows.Start();
        // Stops at the end of the row or of the piece, whichever comes first: set 12 at place 2
        // with count 5 runs to 15 unless end is smaller.
        const std::size_t rowEnd = std::min(end, set + (input.count - place));
        for (; set < rowEnd; ++set, ++place) {
            const OperatingParameters params = ParametersOf(columns, place);
            Write(results, set, params, EvaluateParameterSet(params));
        }
    }
}

std::size_t BatchSetCount(const BatchInput& input)
{
    std::size_t count = input.count;
    for (const BatchAxis& axis : input.outer) {
        count *= axis.extent;
    }
    return count;
}

std::uint8_t RangeCode(const std::optional<RangeViolation>& violation)
{
    if (!violation) {
        return 0;
    }
    // Each condition's value plus 1, so that 0 stays free for no violation.
    const auto condition = static_cast<std::uint8_t>(static_cast<int>(violation->condition) + 1);
    if (violation->condition != RangeCondition::ConveyingAngle) {
        return condition;
    }
    return static_cast<std::uint8_t>(kAngleCode + static_cast<int>(violation->conveyingCase) - 1);
}

std::optional<RangeViolation> RangeViolationOfCode(std::uint8_t code)
{
    if (code == 0) {
        return std::nullopt;
    }
    if (code < kAngleCode) {
        return RangeViolation{static_cast<RangeCondition>(code - 1)};
    }
    // Every code at or above kAngleCode reads back as ConveyingAngle with case code - kAngleCode +
    // 1.
    return RangeViolation{RangeCondition::ConveyingAngle, static_cast<ConveyingCase>(code - kAngleCode + 1)};
}

void EvaluateBatch(const BatchInput& input, const BatchOutput& output, const RunControl& control)
{
    const std::size_t count = BatchSetCount(input);
    // With no sets nothing is read, so null columns are then accepted; otherwise the check comes
    // before any piece writes.
    if (count != 0) {
        for (const BatchColumn& column : input.parameters) {
            if (column.values == nullptr) {
                throw std::invalid_argument("batch column without values");
            }
        }
    }
    RunSteering steering(control, count);
    ForEachPiece(steering, 0, count,
                 [&input, &output](std::size_t begin, std::size_t end) { EvaluateBatchSets(input, output, begin, end); });
    steering.Finish();
}

} // namespace feedzone
