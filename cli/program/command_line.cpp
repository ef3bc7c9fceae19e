/*
 * Builds the feedzone-cli command line with CLI11, eight subcommands each with its positional
 * arguments, options and help footer, and parses argv into one Command. A CommandLine holds the
 * CLI::App, references to its subcommands and one command struct per subcommand, which CLI11 fills
 * while parsing through bound references and callbacks. After a parse that throws nothing,
 * ParsedCommand finds the subcommand that was parsed, adds the parameter texts from that
 * subcommand's ParameterOptionSet and any format flag, and returns it. Help and version end
 * parsing with CLI11's own status; parse errors become one line on the error stream and the Usage
 * status.
 */
#include "cli/program/command_line.h"

#include "analysis/solve.h"
#include "analysis/sweep.h"
#include "cli/program/parameter_options.h"
#include "cli/program/uncertainty_command.h"
#include "model/number_text.h"

#include <CLI/CLI.hpp>

#include <utility>

namespace feedzone::cli {

namespace {

constexpr std::string_view kDescription =
    "Solids conveying in the feed zone of a single-screw extruder: conveying angle\n"
    "and output of four friction and pressure cases, as a report, a parameter sweep,\n"
    "a batch, the limits of the zone, or the value of a parameter that reaches a\n"
    "target output.";

// Used as the main help's footer and appended last to every subcommand's footer, so each help text
// ends with the table of statuses.
constexpr std::string_view kExitStatusFooter =
    "Exit status:\n"
    "  0  success (a sweep also when some of its points fault)\n"
    "  1  batch: at least one row did not end as ok\n"
    "  2  usage error: unknown option, missing argument, bad range\n"
    "  3  input rejected: a value is not a decimal number, or the batch header\n"
    "     cannot be used\n"
    "  4  a file cannot be opened or read, or two outputs would end in one file\n"
    "  5  report: Case 1 output negative; the run is rejected, the report deleted\n"
    "  6  report: arithmetic fault in the model\n"
    "  7  writing a file or standard output failed\n"
    "  8  solve: no value in the range reaches the target (inside the physical\n"
    "     range, unless --any)\n"
    "  9  not enough memory\n"
    " 10  an unexpected fault, named in the message\n"
    "130  interrupted by SIGINT (Ctrl-C): the run stopped, the files not yet\n"
    "     complete removed; a second signal ends the program at once\n"
    "143  terminated by SIGTERM, likewise\n"
    "On a terminal, a run that takes more than a couple of seconds shows its\n"
    "progress and the time left on standard error. A file named \"-\" is standard\n"
    "output.\n"
    "Messages on standard error start with \"feedzone-cli:\", say what happened and\n"
    "where, and what would change it; the window's text follows in parentheses.";

// Appended to the footers of the subcommands that take parameter options; batch reads its
// parameters from CSV and leaves it out.
constexpr std::string_view kParameterFooter =
    "Every number on the command line (parameter values, FROM, TO, targets, RHO)\n"
    "reads with \".\" as the decimal separator in every locale, and also with the\n"
    "locale's own separator where that is another, as \",\" in de_DE.UTF-8 (LC_ALL,\n"
    "LC_NUMERIC, LANG). A parameter not given takes its default value, whatever the\n"
    "locale.";

// Used only in the report footer, after the parameter footer.
constexpr std::string_view kReportFooter =
    "The report file is the window's, written with the locale's decimal separator\n"
    "whichever separator the values were given with.";

// Appended to the footers of the subcommands that write CSV: sweep, batch, map and uncertainty.
constexpr std::string_view kCsvFooter =
    "CSV files follow RFC 4180 (comma, CR LF, quotes where needed) and always use\n"
    "\".\" as the decimal point, whatever the locale. Numbers are written in the\n"
    "shortest form that reads back to the same double.";

// Used only in the sweep footer, between the parameter footer and the sampling footer.
constexpr std::string_view kSweepFooter =
    "Put -- before PARAM when FROM or TO starts with \"-.\" or \"-,\", as -- LD -.5 1 11.";

// Used only in the map footer, after the parameter footer and before the CSV footer.
constexpr std::string_view kMapFooter =
    "The CSV has a row per point, P1 outer and P2 fastest: the two values, then the\n"
    "columns of a sweep row. The plot shows the case's quantity as colours with\n"
    "labelled contour lines; points where the run faults, is rejected (Case 1\n"
    "negative) or ends outside the physical range are grey; where P1 or P2 is PR or\n"
    "LD, the line of pr_max or ld_min is drawn across. Put the options first and --\n"
    "before P1 when a value starts with \"-.\" or \"-,\".\n"
    "\n"
    "Example: feedzone-cli map N 10 120 200 PR 1 1e30 200 --log2 --plot map.png --csv map.csv";

// The solve footer's first lines, with the scan's numbers from the solver.
std::string SolveScanText()
{
    // Built at run time instead of as a constant, so the help states the interval count and
    // logarithmic ratio taken from the solver's own constants.
    const std::string intervals = CountText(kSolveScanIntervals) + " intervals";
    return "The scan steps through " + intervals + " from FROM to TO (FROM may be above TO):\n"
           "evenly, or evenly in the logarithm with --log or where FROM and TO have one sign\n"
           "and differ by a factor of " + ShortestNumberText(kSolveLogarithmicRatio) + " or more. It takes the first interval in which\n"
           "the case computes at both ends and its output crosses the target; TOMS 748\n"
           "refines it until the ends are neighbouring doubles. A value counts only where\n"
           "its parameter set lies inside the model's physical range (the validity that\n"
           "limits shows), unless --any is given. An interval across a fault or a singular\n"
           "point is passed over, and so is a crossing outside the physical range. Where the\n"
           "values that count begin or end inside an interval, the boundary is found to the\n"
           "neighbouring double and the stretch up to it is scanned again in " + intervals + ".\n";
}

// Goes straight after SolveScanText in the solve footer and continues its text, so the two must
// stay in that order.
constexpr std::string_view kSolveFooter =
    "So the solution is the one nearest FROM; iterations counts the refinement's\n"
    "evaluations, the scan's points include the boundary's and the stretch's. Without\n"
    "a solution the message gives the outputs the case reaches inside the physical\n"
    "range and what the scan passed over: faults, values outside the range, jumps\n"
    "across the target, the target reached outside the range.\n"
    "kg/h = Q * RHO * 3.6. Put the options first and -- before PARAM when FROM or TO\n"
    "starts with \"-.\" or \"-,\".\n"
    "\n"
    "Examples, with the default parameters:\n"
    "  feedzone-cli solve N 1 500 --case 1 --target-kg-h 150 --bulk-density 0.55\n"
    "    N = 41.243972343972516\n"
    "    case 1 output: 75.75757575757574 cm3/s (149.99999999999997 kg/h)\n"
    "    iterations: 4 after a scan of 82 points\n"
    "  feedzone-cli solve LD 0.7 20 --case 1 --target 90\n"
    "    LD = 2.6036649145671076\n"
    "    case 1 output: 90 cm3/s\n"
    "    iterations: 5 after a scan of 1146 points\n"
    "  feedzone-cli solve PR 1 1e40 --case 1 --target 50\n"
    "    PR = 2.487945731371747e+28\n"
    "    case 1 output: 50 cm3/s\n"
    "    iterations: 3 after a scan of 711 points\n"
    "  feedzone-cli solve --case 1 --target 105 --any -- fs -.5 0\n"
    "    fs = -0.3881929080426903\n"
    "    case 1 output: 104.99999999999999 cm3/s\n"
    "    iterations: 6 after a scan of 225 points\n"
    "    outside the physical range: f_s >= 0 does not hold\n"
    "  feedzone-cli solve fbc 0.1 1 --case 1 --target 80 --format json\n"
    "    {\"param\":\"fbc\",\"value\":0.43169722652497655,\"case\":1,\"Q_cm3_per_s\":79.99999999999999,\"kg_per_h\":null,\"iterations\":7,\"validity\":null}";

// Put first in the limits footer, before the parameter footer.
constexpr std::string_view kLimitsFooter =
    "Example, with the default parameters, before its table of the four cases:\n"
    "  feedzone-cli limits\n"
    "    B          0.190844\n"
    "    K          0.572531\n"
    "    c          0.00994594\n"
    "    pr_max     5.51015e+31 (ln 73.0867)\n"
    "    ld_min     0.756116\n"
    "    run        ok\n"
    "    validity   inside the physical range\n"
    "\n"
    "It prints B, K, the pressure term's factor c of ln(PR), pr_max, the highest\n"
    "pressure ratio Case 1 builds (its output falls to zero where M = 1:\n"
    "ln(pr_max) = (1 - M4) / c), ld_min, the shortest L/D that carries the given\n"
    "pressure ratio, and per case the terms, M, the conveying angle and the output\n"
    "per second and per screw revolution. The model's isothermal plug builds very\n"
    "large pressure ratios (about 5.5e+31 with the defaults); a real zone is capped\n"
    "by melting long before. \"none\" (null in JSON) marks a value that does not\n"
    "exist. The exit status is 0 whenever the parameters read, whatever the cases.";

// Put first in the sensitivity footer, before the parameter footer.
constexpr std::string_view kSensitivityFooter =
    "For each parameter p: the elasticity of each case's output Q at the given set,\n"
    "d ln Q / d ln p, by a central difference over p(1 - h) and p(1 + h) with\n"
    "h = 6.06e-6 (the cube root of the machine epsilon, accurate to about 1e-9),\n"
    "and Q at p(1 - r) and p(1 + r), r from --change, with the run's status and\n"
    "the validity at both sides. An elasticity is \"none\" (null in JSON) where the\n"
    "case faults at p or within the step, where Q is 0, or where Q changes sign\n"
    "within the step; at p = 0 it is 0, p times any finite slope. The text shows\n"
    "the case of --case, its rows by the swing |Q_high - Q_low|, the largest first,\n"
    "a side that faults taken at the base output; JSON and CSV hold all four cases,\n"
    "JSON with the order of the swings as by_swing. The plot draws the case's bars\n"
    "from Q_low to Q_high around the base output; a bar end that faults or lies\n"
    "outside the physical range is marked. The exit status is 0 whenever the\n"
    "parameters read, whatever the cases.\n"
    "\n"
    "Example, with the default parameters:\n"
    "  feedzone-cli sensitivity --case 1 --change 20% --plot tornado.png";

// Starts in mid-sentence: SetUpBatch puts a line naming the symbols before it, because that list
// comes from ParameterNameList at run time.
constexpr std::string_view kBatchFooter =
    "or long name, separated by \",\"; a missing column takes the window's default\n"
    "text. An optional bulk_density column (g/cm3) adds the mass output in kg/h. Any\n"
    "other column, such as a row's name, is passed through unchanged, after the\n"
    "parameters and bulk_density and before the results, in the order of the input.\n"
    "A header without any of these names, or with names joined by \";\" into one\n"
    "column, stops the batch with exit status 3. Values are read with \".\" as\n"
    "decimal separator. A row that cannot be read gets a run status naming the\n"
    "column, and the batch goes on. Each row ends with its run_status, reason and\n"
    "validity (empty inside the physical range, else the condition broken, as\n"
    "\"0 < phi_1 < 90 deg\").";

std::string OptionNames(const ParameterDescription& option)
{
    // A one-character option name gets one dash and a longer one two, so "LD" with long name
    // "length-to-diameter" gives "--LD,--length-to-diameter", the comma-separated form CLI11 reads
    // as the names of one option.
    const std::string dashes = option.optionName.size() == 1 ? "-" : "--";
    return dashes + std::string(option.optionName) + ",--" + std::string(option.longOptionName);
}

// Adds the ten parameter options to a command; Collect() then fills the texts.
class ParameterOptionSet {
public:
    // Each option is bound to its slot in m_arguments.texts, which first gets the default text, so
    // CLI11 changes the slot only when the option appears; the Option pointers are kept for
    // Collect.
    explicit ParameterOptionSet(CLI::App& command)
    {
        for (std::size_t i = 0; i < kParameterCount; ++i) {
            const ParameterDescription& option = kParameters[i];
            // The default stored here is the unchanged text from kParameters; LocalTexts later
            // replaces the texts of options not given with the locale form, using the given flags
            // Collect sets.
            m_arguments.texts[i] = std::string(kParameters[i].defaultText);
            m_options[i] = command
                               .add_option(OptionNames(option), m_arguments.texts[i],
                                           std::string(option.help) + ", default " +
                                               std::string(kParameters[i].defaultText))
                               ->type_name("VALUE")
                               ->group("Parameters");
        }
    }

    // Given-ness comes from CLI11's count of occurrences, not from comparing the text with its
    // default, so an option typed with its default value still counts as given; ReadRangeParameter
    // relies on that to refuse PARAM given as an option too.
    ParameterArguments Collect() const
    {
        ParameterArguments arguments = m_arguments;
        for (std::size_t i = 0; i < kParameterCount; ++i) {
            arguments.given[i] = m_options[i]->count() > 0;
        }
        return arguments;
    }

private:
    // Copied out by Collect, so the returned arguments do not change if parsing runs again.
    ParameterArguments m_arguments;
    // The options are owned by the CLI::App they were added to; the pointers stay valid as long as
    // that App.
    std::array<CLI::Option*, kParameterCount> m_options{};
};

void AddOptional(CLI::App& command, const std::string& names, std::optional<std::string>& slot,
                 const std::string& typeName, const std::string& help)
{
    // A callback sets the optional only when the option appears, so a left-out option stays empty
    // instead of holding an empty string. The slot is captured by reference and must outlive
    // parsing, as the command structs that are fields of CommandLine do.
    command.add_option_function<std::string>(names, [&slot](const std::string& value) { slot = value; }, help)
        ->type_name(typeName);
}

std::string Text(std::string_view text)
{
    return std::string(text);
}

// "feedzone-cli sweep --help" for the command being parsed, if any.
std::string HelpHint(const CLI::App& app)
{
    // get_subcommands lists the subcommands parsed so far, so an error after "sweep" hints at
    // "feedzone-cli sweep --help" and one before any subcommand at "feedzone-cli --help".
    std::string hint = Text(kProgramName);
    for (const CLI::App* command : app.get_subcommands()) {
        hint += ' ' + command->get_name();
    }
    return hint + " --help";
}

class CommandLine {
public:
    // Members are built in declaration order: the App, then the subcommand references into it,
    // then the ParameterOptionSets that add options to those subcommands; the option sets need the
    // references already bound.
    CommandLine()
        : m_app(Text(kDescription), Text(kProgramName)),
          m_report(*m_app.add_subcommand("report", "Run one calculation and write the text report, as the window's OK button does.")),
          m_sweep(*m_app.add_subcommand("sweep", "Step one parameter through STEPS even values from FROM to TO: CSV and a plot.")),
          m_batch(*m_app.add_subcommand("batch", "Compute one parameter set per CSV row and write the rows back with results.")),
          m_solve(*m_app.add_subcommand("solve", "Find the value of one parameter, nearest FROM, at which a case reaches a target output inside the physical range.")),
          m_limits(*m_app.add_subcommand("limits", "Show what the zone can do: the force balance, pr_max and ld_min.")),
          m_sensitivity(*m_app.add_subcommand("sensitivity", "Show which parameter moves the output most: elasticities and the outputs with each parameter changed down and up.")),
          m_map(*m_app.add_subcommand("map", "Step two parameters over a grid: where in their plane the zone works, as CSV and a colour map.")),
          m_uncertainty(*m_app.add_subcommand("uncertainty", "Draw parameters from distributions: the spread of the four cases' outputs, their mean and P5, P50, P95.")),
          m_reportParameters(m_report),
          m_sweepParameters(m_sweep),
          m_solveParameters(m_solve),
          m_limitsParameters(m_limits),
          m_sensitivityParameters(m_sensitivity),
          m_mapParameters(m_map),
          m_uncertaintyParameters(m_uncertainty)
    {
        m_app.set_version_flag("--version", Text(kProgramName) + " " + FEEDZONE_VERSION);
        // Exactly one subcommand: with none, CLI11 throws a ParseError that Parse reports with the
        // Usage status.
        m_app.require_subcommand(1, 1);
        // The main help ends with the same status table as every subcommand's help.
        m_app.footer(Text(kExitStatusFooter));
        // The command structs are bound only here, in the body, after every member exists, so
        // their place among the fields does not matter.
        SetUpReport();
        SetUpSweep();
        SetUpBatch();
        SetUpSolve();
        SetUpLimits();
        SetUpSensitivity();
        SetUpMap();
        SetUpUncertainty();
    }

    ParsedCommandLine Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
    {
        try {
            // CLI11 signals --help and --version by exception, so the three catch clauses are the
            // only ways parsing ends without a command.
            m_app.parse(argc, argv);
        } catch (const CLI::CallForHelp& help) {
            // exit prints the help to out and gives CLI11's status, cast straight to ExitStatus.
            return {std::nullopt, static_cast<ExitStatus>(m_app.exit(help, out, err))};
        } catch (const CLI::CallForVersion& version) {
            return {std::nullopt, static_cast<ExitStatus>(m_app.exit(version, out, err))};
        } catch (const CLI::ParseError& error) {
            // The message gets the program-name prefix and the help hint; the status is Usage
            // whatever CLI11's own code for the error would be.
            err << kProgramName << ": " << error.what() << " (see " << HelpHint(m_app) << ")\n";
            return {std::nullopt, ExitStatus::Usage};
        }
        // Reached only after a parse that threw, so one subcommand has been parsed when
        // ParsedCommand looks.
        return {ParsedCommand(), ExitStatus::Success};
    }

private:
    void SetUpReport()
    {
        // The default name is set before the option is bound, so it stays when -o is not given.
        m_reportCommand.output = Text(kDefaultReportFileName);
        m_report.add_option("-o,--output", m_reportCommand.output, "report file, default result.txt; \"-\" for standard output")
            ->type_name("FILE");
        m_report.footer(Text(kParameterFooter) + "\n" + Text(kReportFooter) +
                        "\n\nMessages and faults go to standard error, one line each.\n\n" + Text(kExitStatusFooter));
    }

    void SetUpSweep()
    {
        // Positionals are filled in the order they are added: PARAM, FROM, TO, then STEPS.
        m_sweep.add_option("PARAM", m_sweepCommand.parameter, "symbol (LD, fbc, ...) or long name (length-to-diameter, ...)")
            ->required()
            ->type_name("NAME");
        m_sweep.add_option("FROM", m_sweepCommand.from, "first value")->required()->type_name("VALUE");
        m_sweep.add_option("TO", m_sweepCommand.to, "last value, not equal to FROM")->required()->type_name("VALUE");
        m_sweep.add_option("STEPS", m_sweepCommand.steps,
                           "number of values, " + CountText(kMinSweepSteps) + " to " + CountText(kMaxSweepSteps))
            ->required()
            ->type_name("COUNT");
        // The three optional values stay empty when absent; the command's reader decides what an
        // empty --csv or --bulk-density means.
        AddOptional(m_sweep, "--csv", m_sweepCommand.csv, "FILE", "CSV file of the results, default standard output (also \"-\")");
        AddOptional(m_sweep, "--plot", m_sweepCommand.plot, "FILE", "plot of Q against the swept parameter, FILE.png or FILE.svg");
        AddOptional(m_sweep, "--bulk-density", m_sweepCommand.bulkDensity, "RHO",
                    "bulk density in g/cm3: adds the mass output in kg/h of each case");
        m_sweep.add_flag("--log", m_sweepCommand.logarithmic,
                         "space the values evenly in their logarithm (FROM and TO above 0); the plot's axis is logarithmic");
        // Adds the sampling options, among them --vary, with the sweep's own default sample count.
        AddSamplingOptions(m_sweep, m_sweepCommand.vary, m_sweepCommand.samples, m_sweepCommand.seed,
                           m_sweepCommand.sobol, kDefaultSweepSamples);
        // Sampling help sits between the sweep's own footer and the CSV footer.
        m_sweep.footer(Text(kParameterFooter) + "\n" + Text(kSweepFooter) + "\n\n" + VariedSweepFooter() + "\n\n" +
                       Text(kCsvFooter) + "\n\n" + Text(kExitStatusFooter));
    }

    void SetUpBatch()
    {
        // IN is the only required argument of batch; its parameters come from the CSV header, so
        // it gets no ParameterOptionSet.
        m_batch.add_option("IN", m_batchCommand.input, "CSV file, one parameter set per row")->required()->type_name("FILE");
        AddOptional(m_batch, "-o,--output", m_batchCommand.output, "FILE", "CSV file of the results, default standard output (also \"-\")");
        // The symbol list ends the first line, and kBatchFooter continues the sentence.
        m_batch.footer("The header row names the columns by symbol (" + ParameterNameList() + ")\n" +
                       Text(kBatchFooter) + "\n\n" + Text(kCsvFooter) + "\n\n" + Text(kExitStatusFooter));
    }

    void SetUpSolve()
    {
        m_solve.add_option("PARAM", m_solveCommand.parameter, "symbol (N, LD, fbc, ...) or long name (screw-speed, ...)")
            ->required()
            ->type_name("NAME");
        m_solve.add_option("FROM", m_solveCommand.from, "the end of the range the solution is nearest")->required()->type_name("VALUE");
        m_solve.add_option("TO", m_solveCommand.to, "the other end, not equal to FROM")->required()->type_name("VALUE");
        // CLI::Range checks the value during parsing, so a case outside 1 to 4 is a ParseError
        // with the Usage status before the command runs.
        m_solve.add_option("--case", m_solveCommand.caseNumber, "the case whose output is to reach the target, 1 to 4")
            ->required()
            ->check(CLI::Range(1, 4))
            ->type_name("K");
        // Both targets are optional to the parser; nothing here requires one of them.
        AddOptional(m_solve, "--target", m_solveCommand.target, "Q", "target output in cm3/s");
        AddOptional(m_solve, "--target-kg-h", m_solveCommand.targetMass, "X",
                    "target mass output in kg/h, with --bulk-density");
        AddOptional(m_solve, "--bulk-density", m_solveCommand.bulkDensity, "RHO",
                    "bulk density in g/cm3: the output also in kg/h");
        m_solve.add_flag("--log", m_solveCommand.logarithmic,
                         "scan evenly in the logarithm (FROM and TO above 0), as ranges of one sign over three decades are anyway");
        m_solve.add_flag("--any", m_solveCommand.outsideRange,
                         "accept a value whose parameter set lies outside the model's physical range");
        // The IsMember check rejects any text but "text" and "json"; json becomes true only for
        // "json" and keeps its initial value when --format is absent.
        m_solve.add_option_function<std::string>(
                   "--format", [this](const std::string& format) { m_solveCommand.json = format == "json"; },
                   "text (default) or json")
            ->check(CLI::IsMember({"text", "json"}))
            ->type_name("FORMAT");
        m_solve.footer(Text(kParameterFooter) + "\n\n" + SolveScanText() + Text(kSolveFooter) + "\n\n" + Text(kExitStatusFooter));
    }

    void SetUpLimits()
    {
        AddOptional(m_limits, "--bulk-density", m_limitsCommand.bulkDensity, "RHO",
                    "bulk density in g/cm3: adds the mass output in kg/h and g per revolution");
        // Unlike solve, the format text is kept in m_limitsFormat and turned into the json flag in
        // ParsedCommand; its initial "text" stands when --format is absent.
        m_limits.add_option("--format", m_limitsFormat, "text (default) or json")
            ->type_name("FORMAT")
            ->check(CLI::IsMember({"text", "json"}));
        m_limits.footer(Text(kLimitsFooter) + "\n\n" + Text(kParameterFooter) + "\n\n" + Text(kExitStatusFooter));
    }

    void SetUpSensitivity()
    {
        // Not required: without --case the command struct keeps its initial value.
        m_sensitivity.add_option("--case", m_sensitivityCommand.caseNumber, "the case the text sorts by and the plot shows, 1 to 4, default 1")
            ->check(CLI::Range(1, 4))
            ->type_name("K");
        // No check is attached to --change here, unlike --case.
        m_sensitivity.add_option("--change", m_sensitivityCommand.change,
                                 "how far each parameter is changed down and up, a percentage above 0 and below 100, default 10%")
            ->type_name("R");
        m_sensitivity.add_option_function<std::string>(
                   "--format",
                   [this](const std::string& format) {
                       // Any text other than "json" or "csv" becomes Text; the IsMember check lets
                       // only the three names through.
                       m_sensitivityCommand.format = format == "json"  ? SensitivityFormat::Json
                                                     : format == "csv" ? SensitivityFormat::Csv
                                                                       : SensitivityFormat::Text;
                   },
                   "text (default), json or csv")
            ->check(CLI::IsMember({"text", "json", "csv"}))
            ->type_name("FORMAT");
        AddOptional(m_sensitivity, "--plot", m_sensitivityCommand.plot, "FILE",
                    "tornado chart of the case's output, FILE.png or FILE.svg");
        m_sensitivity.footer(Text(kSensitivityFooter) + "\n\n" + Text(kParameterFooter) + "\n\n" + Text(kExitStatusFooter));
    }

    void SetUpMap()
    {
        // The same arguments are added once per axis with the axis number appended, so axis 0
        // gives P1, FROM1, TO1, STEPS1 and --log1; positionals are taken in the order added, all
        // of the first axis before the second.
        for (std::size_t axis = 0; axis < m_mapCommand.axes.size(); ++axis) {
            MapAxisArguments& arguments = m_mapCommand.axes[axis];
            // '1' + axis gives the digit character only for axis 0 to 8.
            const std::string number(1, static_cast<char>('1' + axis));
            m_map.add_option("P" + number, arguments.parameter, "symbol (N, LD, ...) or long name of the parameter on axis " + number)
                ->required()
                ->type_name("NAME");
            m_map.add_option("FROM" + number, arguments.from, "first value")->required()->type_name("VALUE");
            m_map.add_option("TO" + number, arguments.to, "last value, not equal to FROM" + number)->required()->type_name("VALUE");
            m_map.add_option("STEPS" + number, arguments.steps,
                             "number of values, " + CountText(kMinSweepSteps) + " to " + CountText(kMaxSweepSteps))
                ->required()
                ->type_name("COUNT");
            m_map.add_flag("--log" + number, arguments.logarithmic,
                           "space P" + number + "'s values evenly in their logarithm (FROM" + number + " and TO" + number +
                               " above 0); the plot's axis is logarithmic");
        }
        m_map.add_option("--case", m_mapCommand.caseNumber, "the case the plot shows, 1 to 4, default 1")
            ->check(CLI::Range(1, 4))
            ->type_name("K");
        // The plot's quantity is limited to the three names by IsMember; whether kg_per_h has a
        // bulk density is not checked by the parser.
        m_map.add_option("--quantity", m_mapCommand.quantity,
                         "what the plot shows: Q (cm3/s, default), kg_per_h (with --bulk-density) or phi (degrees)")
            ->check(CLI::IsMember({"Q", "kg_per_h", "phi"}))
            ->type_name("Q");
        AddOptional(m_map, "--csv", m_mapCommand.csv, "FILE", "CSV file of the results, default standard output (also \"-\")");
        AddOptional(m_map, "--plot", m_mapCommand.plot, "FILE", "colour map of the quantity, FILE.png or FILE.svg");
        AddOptional(m_map, "--bulk-density", m_mapCommand.bulkDensity, "RHO",
                    "bulk density in g/cm3: adds the mass output in kg/h of each case");
        m_map.footer(Text(kParameterFooter) + "\n" + Text(kMapFooter) + "\n\n" + Text(kCsvFooter) + "\n\n" +
                     Text(kExitStatusFooter));
    }

    void SetUpUncertainty()
    {
        // Adds the same sampling options as sweep, with the uncertainty command's own default
        // sample count.
        AddSamplingOptions(m_uncertainty, m_uncertaintyCommand.vary, m_uncertaintyCommand.samples,
                           m_uncertaintyCommand.seed, m_uncertaintyCommand.sobol, kDefaultUncertaintySamples);
        // get_option finds --vary among the options AddSamplingOptions added; only uncertainty
        // makes it required, sweep leaves it optional.
        m_uncertainty.get_option("--vary")->required();
        AddOptional(m_uncertainty, "--bulk-density", m_uncertaintyCommand.bulkDensity, "RHO",
                    "bulk density in g/cm3: adds P5, P50 and P95 of the mass output in kg/h");
        // Like limits, the format text is turned into the json flag in ParsedCommand.
        m_uncertainty.add_option("--format", m_uncertaintyFormat, "text (default) or json")
            ->type_name("FORMAT")
            ->check(CLI::IsMember({"text", "json"}));
        AddOptional(m_uncertainty, "--csv", m_uncertaintyCommand.csv, "FILE",
                    "CSV file of every sample: its drawn values, Q per case and statuses");
        AddOptional(m_uncertainty, "--plot", m_uncertaintyCommand.plot, "FILE",
                    "histogram of a case's Q with P5, P50 and P95 marked, FILE.png or FILE.svg");
        // Also range-checked while parsing, so an out-of-range case ends with the Usage status.
        m_uncertainty.add_option("--case", m_uncertaintyCommand.plotCase, "the case --plot draws, 1 (default) to 4")
            ->check(CLI::Range(1, 4))
            ->type_name("K");
        m_uncertainty.footer(UncertaintyFooter() + "\n\n" + Text(kParameterFooter) + "\n\n" + Text(kCsvFooter) +
                             "\n\n" + Text(kExitStatusFooter));
    }

    Command ParsedCommand()
    {
        // Each subcommand's parsed() is tested in turn; with require_subcommand(1, 1) only one can
        // be true.
        if (m_report.parsed()) {
            // Parameter texts are collected here, after parsing, because the given flags depend on
            // CLI11's counts that exist only then.
            m_reportCommand.parameters = m_reportParameters.Collect();
            return m_reportCommand;
        }
        if (m_sweep.parsed()) {
            m_sweepCommand.parameters = m_sweepParameters.Collect();
            return m_sweepCommand;
        }
        if (m_solve.parsed()) {
            m_solveCommand.parameters = m_solveParameters.Collect();
            return m_solveCommand;
        }
        if (m_map.parsed()) {
            m_mapCommand.parameters = m_mapParameters.Collect();
            return m_mapCommand;
        }
        if (m_uncertainty.parsed()) {
            m_uncertaintyCommand.parameters = m_uncertaintyParameters.Collect();
            // The format string is read only now, once parsing has filled it.
            m_uncertaintyCommand.json = m_uncertaintyFormat == "json";
            return m_uncertaintyCommand;
        }
        if (m_limits.parsed()) {
            m_limitsCommand.parameters = m_limitsParameters.Collect();
            m_limitsCommand.json = m_limitsFormat == "json";
            return m_limitsCommand;
        }
        if (m_sensitivity.parsed()) {
            m_sensitivityCommand.parameters = m_sensitivityParameters.Collect();
            return m_sensitivityCommand;
        }
        // Batch is the fall-through: it is the one subcommand without a ParameterOptionSet, so it
        // needs nothing collected.
        return m_batchCommand;
    }

    // Declared first, so it exists before the subcommand references and option sets that point
    // into it; they are valid as long as this object.
    CLI::App m_app;
    CLI::App& m_report;
    CLI::App& m_sweep;
    CLI::App& m_batch;
    CLI::App& m_solve;
    CLI::App& m_limits;
    CLI::App& m_sensitivity;
    CLI::App& m_map;
    CLI::App& m_uncertainty;
    // Each set binds its options into its own ParameterArguments, which must outlive parsing; as
    // fields they do.
    ParameterOptionSet m_reportParameters;
    ParameterOptionSet m_sweepParameters;
    ParameterOptionSet m_solveParameters;
    ParameterOptionSet m_limitsParameters;
    ParameterOptionSet m_sensitivityParameters;
    SensitivityCommand m_sensitivityCommand;
    ParameterOptionSet m_mapParameters;
    MapCommand m_mapCommand;
    ParameterOptionSet m_uncertaintyParameters;
    UncertaintyCommand m_uncertaintyCommand;
    std::string m_uncertaintyFormat = "text";
    SolveCommand m_solveCommand;
    LimitsCommand m_limitsCommand;
    std::string m_limitsFormat = "text";
    ReportCommand m_reportCommand;
    SweepCommand m_sweepCommand;
    BatchCommand m_batchCommand;
};

} // namespace

// A fresh CommandLine per call, so every bound slot starts from its initial value and options from
// an earlier parse cannot carry over.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    CommandLine commandLine;
    return commandLine.Parse(argc, argv, out, err);
}

} // namespace feedzone::cli
