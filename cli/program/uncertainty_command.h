// feedzone-cli uncertainty, and sweep --vary: parameters drawn from
// distributions given as PARAM=DIST, the samples through the analysis
// library's uncertainty run, and the results as text, JSON, a CSV of every
// sample, a histogram, or a band around each case's median along a sweep.
#pragma once

#include "analysis/sweep.h"
#include "analysis/uncertainty.h"
#include "cli/plot/sweep_plot.h"
#include "cli/program/command_line.h"
#include "cli/program/commands.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace feedzone::cli {

inline constexpr std::size_t kDefaultSweepSamples = 1000;

// --vary PARAM=DIST (repeatable), --samples N, --seed S and --sobol.
void AddSamplingOptions(CLI::App& command, std::vector<std::string>& vary, std::optional<std::string>& samples,
                        std::optional<std::string>& seed, bool& sobol, std::size_t defaultSamples);

// The help's footers of uncertainty and of sweep's --vary.
std::string UncertaintyFooter();
std::string VariedSweepFooter();

// sweep with --vary, once the sweep itself is planned: the same samples at
// every point, their spread in the CSV and as a band on the plot.
ExitStatus RunVariedSweep(const SweepCommand& command, const SweepRequest& sweep,
                          std::optional<double> bulkDensity, std::optional<PlotFormat> plotFormat,
                          char decimalSeparator, const CommandStreams& streams);

} // namespace feedzone::cli
