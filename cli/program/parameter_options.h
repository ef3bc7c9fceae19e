// The ten operating parameters as the command line and CSV files name them: by
// option name (-D, --LD, ...) or long option name, from the parameter table;
// and the one rule by which the command line reads every number it is given.
#pragma once

#include "model/parameter_table.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace feedzone::cli {

// The option as a user types it: "-D", "--LD".
std::string OptionText(const ParameterDescription& parameter);

// The option names of the ten parameters in table order, joined by ", ":
// "D, H, LD, S, b, N, PR, fba, fbc, fs".
std::string ParameterNameList();

// The default text of a parameter written with the decimal separator, so that
// it reads to the default value whatever the separator.
std::string DefaultText(const ParameterDescription& parameter, char decimalSeparator);

// Every number on the command line (parameter values, FROM, TO, targets, bulk
// densities) is a decimal number as ReadDecimalNumber reads it, with "." as
// decimal separator in every locale, and also with the locale's separator where
// that is another, as "," is in German. A text holds one separator at most, so
// the two readings never give different values.
std::optional<double> ReadCommandLineNumber(std::string_view text, char localeSeparator);

// Why a text did not read by that rule: "'1;5' is not a decimal number with
// '.' or ',' as decimal separator".
std::string NotACommandLineNumber(std::string_view text, char localeSeparator);

// A text that reads by that rule, written with the locale's separator, so that
// the window's reading, which knows only that separator, takes it to the same
// value: "8.0" becomes "8,0" where the separator is ",". Any other text is kept.
std::string LocaleNumberText(std::string_view text, char localeSeparator);

} // namespace feedzone::cli
