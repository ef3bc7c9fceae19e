// Parameters shared by the command-line program's tests, from the shared support.
#pragma once

#include "tests/support/default_parameters.h"

namespace feedzone::cli::test {

using feedzone::test::DefaultParameters;
using feedzone::test::DefaultParametersWith;

} // namespace feedzone::cli::test
