// The solid-plug force balance: the three retarding terms of a conveying case and
// the conveying angle and volumetric output that follow from them. Raises
// ArithmeticFault on a zero divisor, an invalid operation (a parameter that is not
// a finite number among them) or an overflow.
#pragma once

#include "model/arithmetic_fault.h"
#include "model/channel_geometry.h"
#include "model/operating_parameters.h"

#include <array>
#include <optional>

namespace feedzone {

enum class ConveyingCase {
    FullFrictionWithPressureRise = 1,
    NoFlightFriction = 2,
    NoTrailingFlightFriction = 3,
    FullFrictionNoPressureRise = 4,
};

// The cases in the order every run evaluates them.
inline constexpr std::array<ConveyingCase, 4> kConveyingCases{
    ConveyingCase::FullFrictionWithPressureRise, ConveyingCase::NoFlightFriction,
    ConveyingCase::NoTrailingFlightFriction, ConveyingCase::FullFrictionNoPressureRise};

struct CaseTerms {
    double flight = 0.0;
    double root = 0.0;
    double pressure = 0.0;
};

struct Throughput {
    double phi = 0.0; // conveying angle, rad
    double Q = 0.0;   // volumetric output, cm3/s
};

// One case of a parameter set: its result, or the kind and site of the fault that ended it.
struct CaseOutcome {
    std::optional<ArithmeticFaultKind> fault; // set when the case faulted
    FaultSite faultSite = FaultSite::Unnamed; // meaningful only with a fault
    Throughput result;                       // meaningful only without a fault
};

using CaseOutcomes = std::array<CaseOutcome, kConveyingCases.size()>;

CaseTerms ComputeCaseTerms(ConveyingCase conveyingCase, const OperatingParameters& params,
                           const ChannelGeometry& geometry);

Throughput ComputeThroughput(const CaseTerms& terms, const OperatingParameters& params,
                             const ChannelGeometry& geometry);

// The four cases, each on its own: a fault in one leaves the others. What the
// cases share is computed once; each case gives the same numbers, and faults with
// the same kind, as ComputeCaseTerms and ComputeThroughput for it alone.
CaseOutcomes ComputeConveyingCases(const OperatingParameters& params, const ChannelGeometry& geometry);

// The force balance of the four cases short of their outputs, for closed forms
// over the model: each case's terms and their sum M, B, and the pressure term's
// factor c of ln(PR) (P = ln(PR) c). A quantity whose computation faults is
// not finite; nothing is raised.
struct ForceBalance {
    std::array<CaseTerms, kConveyingCases.size()> terms;
    std::array<double, kConveyingCases.size()> M{};
    double B = 0.0;
    double pressureFactor = 0.0;
};

ForceBalance ComputeForceBalance(const OperatingParameters& params, const ChannelGeometry& geometry);

} // namespace feedzone
