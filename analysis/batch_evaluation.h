// Many parameter sets through the model at once, each exactly as
// EvaluateParameterSet takes it, for front ends that hold their sets as arrays.
// The parameters come in as ten columns, each read with its own strides, so that
// an array of any shape, broadcast or transposed, is read where it lies; the
// results go out as columns into arrays the caller owns; nothing is allocated per
// set. The work may be split over threads; the results do not depend on how.
#pragma once

#include "analysis/physical_range.h"
#include "analysis/run_control.h"
#include "model/arithmetic_fault.h"
#include "model/conveying.h"
#include "model/operating_parameters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace feedzone {

// The values of one parameter: set i reads values[i * stride]. A stride of 0
// gives every set the same value, a negative one walks back from values.
struct BatchColumn {
    const double* values = nullptr;
    std::ptrdiff_t stride = 0;
};

// An axis around the one the columns' own strides walk, as an array of more
// than one dimension has them: stepping one place along it moves parameter p's
// values by strides[p].
struct BatchAxis {
    std::size_t extent = 0;
    std::array<std::ptrdiff_t, kParameterCount> strides{};
};

// The sets, their parameters in the order of kParameters: count sets along the
// columns' strides, as rows of an array whose outer axes, outermost first, are
// outer (none for a plain list). The sets are taken, and their results written,
// in the order of a C-ordered array: the last index fastest. The axes belong to
// the caller.
struct BatchInput {
    std::array<BatchColumn, kParameterCount> parameters{};
    std::size_t count = 0;
    std::span<const BatchAxis> outer;
};

// count times the extents of the outer axes.
std::size_t BatchSetCount(const BatchInput& input);

inline constexpr std::size_t kBatchCases = kConveyingCases.size();

// A case's status, and the fault of a set's ending: none, or the fault's kind.
enum class BatchStatus : std::uint8_t { Ok = 0, DivisionByZero = 1, InvalidOperation = 2, Overflow = 3 };

constexpr BatchStatus BatchStatusOf(ArithmeticFaultKind kind)
{
    return static_cast<BatchStatus>(static_cast<int>(kind) + 1);
}

// Where the results go: arrays the caller owns. The set columns hold a value
// per set (BatchSetCount), the case columns kBatchCases values per set, set after
// set, case 1 first (a row of kBatchCases per set). A null column is not written.
struct BatchOutput {
    double* Q = nullptr;                 // per case: output, cm3/s; NaN where the case faulted
    double* phi = nullptr;               // per case: conveying angle, rad; NaN where the case faulted
    std::uint8_t* caseStatus = nullptr;  // per case: BatchStatus
    std::uint8_t* endingKind = nullptr;  // per set: ModelEndingKind's value
    std::uint8_t* endingFault = nullptr; // per set: BatchStatus, Ok unless the ending is a fault
    std::uint8_t* endingStage = nullptr; // per set: ModelEnding's stage: 0 the geometry (and Ok), 1 to 4 the cases
    std::uint8_t* endingSite = nullptr;  // per set: FaultSite's value, Unnamed unless the ending is a fault
    std::uint8_t* validity = nullptr;    // per set: RangeCode of the first broken condition, 0 inside the range
};

// The physical range's verdict on a set in one byte: 0 inside the range, else
// the broken condition and, for a conveying angle, the case.
std::uint8_t RangeCode(const std::optional<RangeViolation>& violation);
std::optional<RangeViolation> RangeViolationOfCode(std::uint8_t code);

// Evaluates the sets of input into output, split over control.threads as
// ForEachPiece (analysis/parallel_pieces.h) splits work; the results do not
// depend on how. Raises std::invalid_argument, before anything is written,
// when sets are given and a column has no values; RunCancelled when the
// control's token is cancelled (the sets done by then are written); an
// exception of a piece again after every thread has ended.
void EvaluateBatch(const BatchInput& input, const BatchOutput& output, const RunControl& control = {});

// Evaluates sets begin to end - 1 of input (in the order of BatchSetCount) on
// the calling thread: the work of one piece, for runs that split their own.
void EvaluateBatchSets(const BatchInput& input, const BatchOutput& output, std::size_t begin, std::size_t end);

} // namespace feedzone
