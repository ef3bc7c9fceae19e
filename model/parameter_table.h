// The one table of the ten operating parameters: the field each fills, its symbol,
// label and default text, how the report writes it, and how the command line names
// and shows it. The window, the report, feedzone-cli and the tests all read it here.
#pragma once

#include "model/operating_parameters.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace feedzone {

struct ParameterDescription {
    double OperatingParameters::*field;
    std::string_view symbol;      // in the formulas: "D", "f_ba"
    std::string_view label;       // in the window and in the report: "Barrel Diameter (cm)"
    std::string_view defaultText; // the window field's text when it opens
    int reportPrecision;          // FormatFixed precision and decimals of the report's value line
    int reportDecimals;
    std::string_view optionName;     // command line and CSV column: "LD"; one letter is also a short option
    std::string_view longOptionName; // "length-to-diameter"
    std::string_view help;           // one line for --help
    std::string_view axisTitle;      // the plot's axis when the parameter is swept
};

// In the order of the fields of OperatingParameters and of ParameterTexts.
inline constexpr std::array<ParameterDescription, kParameterCount> kParameters{{
    {&OperatingParameters::BarrelDiameter, "D", "Barrel Diameter (cm)", "6.5", 5, 2, "D", "barrel-diameter",
     "barrel diameter (cm)", "barrel diameter D (cm)"},
    {&OperatingParameters::ChannelHeight, "H", "Channel Height (cm)", "1.4", 5, 2, "H", "channel-height",
     "channel height (cm)", "channel height H (cm)"},
    {&OperatingParameters::LengthToDiameter, "LD", "L/D (-)", "8.0", 4, 1, "LD", "length-to-diameter",
     "length of the zone in screw pitches, LD = L/S: the L/D for a square pitch S = D (-)", "L/D (-)"},
    {&OperatingParameters::ScrewPitch, "S", "Screw Pitch (cm)", "6.5", 5, 2, "S", "screw-pitch",
     "screw pitch (cm)", "screw pitch S (cm)"},
    {&OperatingParameters::FlightWidthAxial, "b", "Flight Width parallel to Screw Axis (cm)", "0.65", 5, 2, "b",
     "flight-width-axial", "flight width parallel to the screw axis (cm)", "axial flight width b (cm)"},
    {&OperatingParameters::ScrewSpeed, "N", "R.P.M. (rpm)", "52.0", 5, 1, "N", "screw-speed", "screw speed (rpm)",
     "screw speed N (rpm)"},
    {&OperatingParameters::PressureRatio, "PR", "Pressure Ratio (-)", "1000.0", 6, 1, "PR", "pressure-ratio",
     "pressure ratio (-)", "pressure ratio PR (-)"},
    {&OperatingParameters::BarrelFrictionAxial, "f_ba", "between Barrel and Solid [axial] (-)", "0.25", 5, 3, "fba",
     "barrel-friction-axial", "barrel-solid friction, axial (-)", "barrel friction f_ba, axial (-)"},
    {&OperatingParameters::BarrelFrictionCircum, "f_bc", "between Barrel and Solid [circum.] (-)", "0.75", 5, 3,
     "fbc", "barrel-friction-circum", "barrel-solid friction, circumferential (-)",
     "barrel friction f_bc, circumferential (-)"},
    {&OperatingParameters::ScrewFriction, "f_s", "between Screw and Solid (-)", "0.25", 5, 3, "fs",
     "screw-friction", "screw-solid friction (-)", "screw friction f_s (-)"},
}};

// The values the default texts read to.
inline constexpr OperatingParameters kDefaultParameters{6.5, 1.4, 8.0, 6.5, 0.65, 52.0, 1000.0, 0.25, 0.75, 0.25};

// The index into kParameters of an option name or long option name, matched exactly.
constexpr std::optional<std::size_t> FindParameter(std::string_view name)
{
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        if (name == kParameters[i].optionName || name == kParameters[i].longOptionName) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace feedzone
