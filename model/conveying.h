// The solid-plug force balance: the three retarding terms of a conveying case and
// the conveying angle and volumetric output that follow from them. Raises
// ArithmeticFault on a zero divisor, an invalid operation (a parameter that is not
// a finite number among them) or an overflow.
#pragma once

#include "model/channel_geometry.h"
#include "model/operating_parameters.h"

#include <array>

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

CaseTerms ComputeCaseTerms(ConveyingCase conveyingCase, const OperatingParameters& params,
                           const ChannelGeometry& geometry);

Throughput ComputeThroughput(const CaseTerms& terms, const OperatingParameters& params,
                             const ChannelGeometry& geometry);

} // namespace feedzone
