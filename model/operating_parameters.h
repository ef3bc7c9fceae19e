// The ten operating parameters of one run and the reading stage that turns the
// ten field texts into them, all or nothing. The decimal separator is supplied
// by the caller (the front end takes it from the user's regional settings).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace feedzone {

struct OperatingParameters {
    double BarrelDiameter = 0.0;       // D, cm
    double ChannelHeight = 0.0;        // H, cm
    double LengthToDiameter = 0.0;     // LD
    double ScrewPitch = 0.0;           // S, cm
    double FlightWidthAxial = 0.0;     // b, cm
    double ScrewSpeed = 0.0;           // N, revolutions per minute
    double PressureRatio = 0.0;        // PR
    double BarrelFrictionAxial = 0.0;  // f_ba
    double BarrelFrictionCircum = 0.0; // f_bc
    double ScrewFriction = 0.0;        // f_s
};

inline constexpr std::size_t kParameterCount = 10;

// Texts in the order of the fields of OperatingParameters.
using ParameterTexts = std::array<std::string, kParameterCount>;

// The texts the window's fields hold when it opens.
ParameterTexts DefaultParameterTexts();

// The decimal-number reading rule: optional blanks (code 32 only), one optional
// sign, digits with at most one decimal separator (at least a digit or the
// separator), an optional exponent, optional blanks. Returns nothing for a text
// that does not have this shape or whose value lies beyond the double range.
std::optional<double> ReadDecimalNumber(std::string_view text, char decimalSeparator);

// The decimal separator of regional settings whose decimal point is the given
// UTF-8 text: its one byte, or "." when the point takes more than one byte.
char DecimalSeparatorOf(std::string_view utf8DecimalPoint);

// The parameters read from their texts, or the index of the first text that fails.
struct ParameterReading {
    std::optional<OperatingParameters> params;
    std::size_t failedText = 0; // meaningful only without params
};

// Reads the ten texts in order and stops at the first that fails.
ParameterReading ReadParameterTexts(const ParameterTexts& texts, char decimalSeparator);

} // namespace feedzone
