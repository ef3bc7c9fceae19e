// The ten operating parameters as the command line and CSV files name them: by
// symbol (-D, --LD, ...) and by the kebab-case of their OperatingParameters field.
#pragma once

#include "model/operating_parameters.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace feedzone::cli {

struct ParameterOption {
    std::string_view symbol;   // "LD"; a single letter is also a short option
    std::string_view longName; // "length-to-diameter"
    std::string_view meaning;  // one line for --help
    std::string_view axisTitle;
    double OperatingParameters::*field;
};

// In the order of the fields of OperatingParameters and of ParameterTexts.
inline constexpr std::array<ParameterOption, kParameterCount> kParameterOptions{{
    {"D", "barrel-diameter", "barrel diameter (cm)", "barrel diameter D (cm)",
     &OperatingParameters::BarrelDiameter},
    {"H", "channel-height", "channel height (cm)", "channel height H (cm)",
     &OperatingParameters::ChannelHeight},
    {"LD", "length-to-diameter", "length of the zone L/D (-)", "L/D (-)",
     &OperatingParameters::LengthToDiameter},
    {"S", "screw-pitch", "screw pitch (cm)", "screw pitch S (cm)", &OperatingParameters::ScrewPitch},
    {"b", "flight-width-axial", "flight width parallel to the screw axis (cm)",
     "axial flight width b (cm)", &OperatingParameters::FlightWidthAxial},
    {"N", "screw-speed", "screw speed (rpm)", "screw speed N (rpm)", &OperatingParameters::ScrewSpeed},
    {"PR", "pressure-ratio", "pressure ratio (-)", "pressure ratio PR (-)",
     &OperatingParameters::PressureRatio},
    {"fba", "barrel-friction-axial", "barrel-solid friction, axial (-)",
     "barrel friction f_ba, axial (-)", &OperatingParameters::BarrelFrictionAxial},
    {"fbc", "barrel-friction-circum", "barrel-solid friction, circumferential (-)",
     "barrel friction f_bc, circumferential (-)", &OperatingParameters::BarrelFrictionCircum},
    {"fs", "screw-friction", "screw-solid friction (-)", "screw friction f_s (-)",
     &OperatingParameters::ScrewFriction},
}};

// The index into kParameterOptions of a symbol or long name, matched exactly.
std::optional<std::size_t> FindParameter(std::string_view name);

} // namespace feedzone::cli
