// Which input moves the output most: for each of the ten parameters, the
// elasticity of every case's output at a parameter set (d ln Q / d ln p) and
// the outputs with the parameter changed by a fraction r down and up, each side
// with its ending and its place in the physical range.
#pragma once

#include "analysis/physical_range.h"
#include "model/operating_parameters.h"
#include "run/evaluation.h"

#include <array>
#include <cstddef>
#include <optional>

namespace feedzone {

inline constexpr double kDefaultSensitivityChange = 0.1;

// A change r that keeps the sign of every parameter and changes it: 0 < r < 1.
bool UsableSensitivityChange(double change);

// The relative step of the central difference, cbrt of the machine epsilon
// (about 6.06e-6): its truncation error, h^2/6 p^3 Q'''/Q, and its rounding
// error, about eps/h, are then of one size, near 4e-11 for a model whose
// outputs vary on the scale of the parameters themselves.
double ElasticityStep();

// The two points of the difference around a value p: p(1 - h) and p(1 + h).
struct DifferencePoints {
    double below = 0.0;
    double above = 0.0;
};

DifferencePoints ElasticityDifferencePoints(double value);

// p f'(p) / f(p) from f at p and at the two points around it, nothing where it
// is undefined: where f faults at p or at either point (an empty value), where
// f(p) is 0, or where f at either point has not the sign of f(p), so that the
// step crosses a zero or a pole, where ln|f| has no derivative. The difference
// is taken over the two points as doubles hold them, not over 2hp. At p = 0
// the elasticity is 0 wherever f(p) computes and is not 0: the factor p makes
// it so for any finite slope, and the model's outputs are smooth in every
// parameter where they compute; the points around 0 are then 0 and f is not
// asked there.
std::optional<double> ElasticityFromDifference(double value, const DifferencePoints& points, std::optional<double> atValue,
                                               std::optional<double> below, std::optional<double> above);

// One parameter set through the model with what the sensitivity shows of it.
struct SensitivityPoint {
    double value = 0.0; // the parameter's value in this set
    Evaluation evaluation;
    std::optional<RangeViolation> rangeViolation; // FirstRangeViolation of the set
};

// A case's output at a point, nothing where the case faulted.
std::optional<double> CaseOutput(const SensitivityPoint& point, std::size_t caseIndex);

struct ParameterSensitivity {
    std::array<std::optional<double>, kConveyingCases.size()> elasticity;
    SensitivityPoint low;  // the parameter at p(1 - r)
    SensitivityPoint high; // the parameter at p(1 + r)
};

struct Sensitivity {
    OperatingParameters base;
    double change = kDefaultSensitivityChange;
    SensitivityPoint basePoint; // value unused: each parameter has its own
    std::array<ParameterSensitivity, kParameterCount> parameters; // in the order of kParameters
};

// Evaluates the base set once and each parameter at four more points: the two
// of its difference (none at p = 0) and its two sides. change must be usable.
Sensitivity ComputeSensitivity(const OperatingParameters& base, double change);

// |Q_high - Q_low| of a case for one parameter, a side that faulted taken at the
// base output, so that the swing is how far the side that computed reaches;
// 0 where neither end is known.
double Swing(const Sensitivity& sensitivity, std::size_t parameter, std::size_t caseIndex);

// The parameters' indices by a case's swing, the largest first; equal swings
// in the order of kParameters.
std::array<std::size_t, kParameterCount> SwingOrder(const Sensitivity& sensitivity, std::size_t caseIndex);

} // namespace feedzone
