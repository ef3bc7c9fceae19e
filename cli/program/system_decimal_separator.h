// The decimal separator of the user's regional settings, taken as the window
// takes it: one character, "." when the setting is longer.
#pragma once

namespace feedzone::cli {

// Read from the locale environment (LC_ALL, LC_NUMERIC, LANG) through Qt's
// system locale, so that the same settings give the same separator as in the window.
char SystemDecimalSeparator();

} // namespace feedzone::cli
