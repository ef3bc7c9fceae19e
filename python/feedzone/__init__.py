"""Feedzone's model of the solids-conveying zone of a single-screw extruder,
for scripts and notebooks: the same evaluation as feedzone-cli, bit for bit.

    evaluate(**params)   arrays of parameter sets: outputs, angles, statuses,
                         validity; .usable marks the sets to keep
    limits(**params)     what a zone can do, as feedzone-cli limits --format json
    solve(param, lo, hi, case=..., target=...)   the value that reaches a target output
    report(**params)     the bytes of the window's report file
    explain(**params)    why the run of one set does not complete
    sensitivity(case=1, change=0.1, **params)   which parameter moves the output most
    map(p1, lo1, hi1, n1, p2, lo2, hi2, n2)   two parameters over a grid, as feedzone-cli map
    uncertainty(vary={'fbc': ('uniform', 0.6, 0.9)}, **params)   the spread of the outputs

Parameters are keyword arguments, by symbol or long name; one not given takes
its default:

{parameters}
"""

import warnings as _warnings

import numpy as _np

from . import _arguments, _core, _map, _records, _sensitivity
from ._errors import NoSolution, OutsideRangeWarning, RunError
from ._evaluation import Evaluation
from ._map import Map
from ._records import Limits, Records, Sensitivity, Solution, UncertaintySummary, ZoneCase
from ._uncertainty import UncertaintyResult
from ._uncertainty import uncertainty as _uncertainty

# What a star import binds; map is left out, as it would hide the built-in:
# it is feedzone.map.
__all__ = [
    "PARAMETERS",
    "DEFAULTS",
    "CASE_NAMES",
    "evaluate",
    "limits",
    "solve",
    "report",
    "explain",
    "sensitivity",
    "uncertainty",
    "Evaluation",
    "Map",
    "Limits",
    "ZoneCase",
    "Solution",
    "Sensitivity",
    "UncertaintyResult",
    "UncertaintySummary",
    "Records",
    "NoSolution",
    "RunError",
    "OutsideRangeWarning",
]
__version__ = _core.version

for _class in (
    Evaluation, Map, Limits, ZoneCase, Solution, Sensitivity, UncertaintyResult, UncertaintySummary, Records,
    NoSolution, RunError, OutsideRangeWarning,
):
    _class.__module__ = __name__

PARAMETERS = _arguments.PARAMETERS
DEFAULTS = dict(zip(PARAMETERS, _arguments.DEFAULT_VALUES))
# "Case 1: full friction, pressure rise", ..., in the order of the results' last axis.
CASE_NAMES: tuple = _core.case_names

_PARAMETER_LINES = "\n".join(
    f"    {name:<4} {long_name:<24} {help_text}, default {default!r}"
    for name, long_name, help_text, default in zip(
        PARAMETERS, _arguments.LONG_NAMES, _arguments.HELP, _arguments.DEFAULT_VALUES
    )
)


def _with_parameters(function):
    function.__doc__ = function.__doc__.replace("{parameters}", _PARAMETER_LINES)
    return function


@_with_parameters
def evaluate(*, threads=None, **params):
    """Evaluates parameter sets through the model, as feedzone-cli's sweep and
    batch do, and returns an Evaluation; its usable marks the sets whose run
    completed inside the model's physical range, the ones to keep.

    Each parameter is a number or an array-like of numbers; all broadcast
    together by numpy's rules into the sets' shape S. Each is copied once in
    its own shape, so that changing it later changes no result. A value that
    is not finite is evaluated: the model takes it as an invalid operation. A
    masked array with masked entries is refused. The evaluation releases the
    GIL and splits the sets over threads (None: every core).

    evaluate(**frame) takes a pandas DataFrame's columns: the frame of the
    result keeps its index, and columns that name no parameter pass through
    into to_frame(), as feedzone-cli batch passes them; a bulk_density column
    adds the mass outputs there, as in batch.

{parameters}

    feedzone.evaluate(N=[30, 52, 80]).Q[:, 0] is Case 1's output in cm3/s at
    three speeds, all else default.
    """
    params, index, extra = _frame_columns(params)
    shape, arrays = _arguments.parameter_arrays(params, "evaluate")
    if extra and shape != (len(index),):
        raise ValueError(
            f"evaluate(): the columns {', '.join(repr(name) for name in extra)} pass through only where the sets are the "
            f"frame's rows, shape ({len(index)},), not {shape}"
        )
    results = _core.evaluate(arrays, _arguments.thread_count(threads))
    return Evaluation(arrays, shape, results, index if index is not None and shape == (len(index),) else None, extra)


# The column of a table that gives each set's bulk density, as feedzone-cli batch names it.
_BULK_DENSITY_COLUMN = "bulk_density"


def _is_series(value):
    return type(value).__name__ == "Series" and type(value).__module__.startswith("pandas")


def _frame_columns(params):
    """The parameters, the index that every pandas Series among them shares
    (or None), and the Series that name no parameter and no near one: the
    columns of a DataFrame that pass through."""
    series = [value for value in params.values() if _is_series(value)]
    index = series[0].index if series and all(value.index.equals(series[0].index) for value in series) else None
    if index is None:
        return params, None, {}
    extra = {}
    for name, value in sorted(params.items(), key=lambda item: item[0] != _BULK_DENSITY_COLUMN):
        if _is_series(value) and name not in _arguments._INDEX and not _arguments.suggestion(name):
            extra[name] = value.to_numpy(copy=True)
    return {name: value for name, value in params.items() if name not in extra}, index, extra


def _broadcast_sets(function, params, numbers):
    """The shape of the parameters and the named numbers broadcast together,
    and per set in C order the ten values and the numbers (None where not given)."""
    shape, arrays = _arguments.parameter_arrays(params, function)
    named = {
        name: _arguments.read_only(_arguments.array_argument(function, name, value))
        for name, value in numbers.items()
        if value is not None
    }
    try:
        shape = _np.broadcast_shapes(shape, *(array.shape for array in named.values()))
    except ValueError:
        shapes = ", ".join(f"{name} {array.shape}" for name, array in named.items())
        raise ValueError(
            f"{function}(): the shapes of {shapes} do not broadcast with the parameters' shape {shape}"
        ) from None
    values = _np.stack([_np.broadcast_to(array, shape) for array in arrays], axis=-1).reshape(-1, len(PARAMETERS))
    columns = {name: _np.broadcast_to(array, shape).reshape(-1) for name, array in named.items()}
    sets = [
        ([float(v) for v in row], {name: (float(columns[name][i]) if name in columns else None) for name in numbers})
        for i, row in enumerate(values)
    ]
    return shape, sets


def _is_array(value):
    if isinstance(value, (list, tuple, range)):
        return True
    return hasattr(value, "__array__") and _np.ndim(value) != 0


def _is_one_set(params, numbers):
    """Whether every value given is one value; what is not a number is left
    to the one set's check, which names it."""
    values = [*params.values(), *(value for value in numbers.values() if value is not None)]
    return not any(_is_array(value) for value in values)


@_with_parameters
def limits(*, bulk_density=None, **params):
    """What the zone of a parameter set can do: a Limits, the dict of
    feedzone-cli limits --format json whose keys are attributes too, with
    run_status, reason, validity, B, K, c, pr_max, ln_pr_max, ld_min and cases
    (per case flight, root, pressure, M, phi_deg, Q_cm3_per_s, Q_cm3_per_rev,
    kg_per_h, g_per_rev, status); None where a value does not exist.
    bulk_density in g/cm3 adds the mass outputs.

    Arrays of parameters (and of bulk densities) broadcast as in evaluate: the
    result is then Records of their shape S, each field an array (NaN where a
    value does not exist), cases.Q_cm3_per_s of shape S + (4,), and
    result[i] the Limits of set i.

{parameters}
    """
    numbers = {"bulk_density": bulk_density}
    if _is_one_set(params, numbers):
        values = _arguments.parameter_values(params, "limits")
        density = _arguments.optional_number("limits", "bulk_density", bulk_density)
        return _records.limits(_core.limits(values, density))
    shape, sets = _broadcast_sets("limits", params, numbers)
    return Records("Limits", shape, [_records.limits(_core.limits(values, n["bulk_density"])) for values, n in sets])


@_with_parameters
def solve(
    param,
    lo,
    hi,
    *,
    case,
    target=None,
    target_kg_h=None,
    bulk_density=None,
    log=False,
    outside_range=False,
    **params,
):
    """The value of param between lo and hi, nearest lo, at which case (1 to 4)
    reaches the target output inside the physical range, as feedzone-cli solve
    finds it: a Solution, the dict of its --format json whose keys are
    attributes too (param, value, case, Q_cm3_per_s, kg_per_h, iterations,
    validity). The target is target in cm3/s, or target_kg_h in kg/h with
    bulk_density in g/cm3. log (True or False) scans evenly in the logarithm;
    outside_range accepts values outside the physical range too. Raises
    NoSolution, a ValueError, with what the case reaches where no value
    reaches the target.

    Arrays of the held parameters, lo, hi, the target and the bulk density
    broadcast as in evaluate: the result is then Records of their shape S with
    value (NaN where none is found), found, message (why none is found, '' where
    one is) and the Solution's other fields; result[i] is set i's.

{parameters}
    """
    index = _arguments.parameter_index(param, "solve")
    given = _arguments.given_parameters(params, "solve")
    if given[index] is not None:
        raise TypeError(f"solve() got {given[index][0]}, which cannot be given while {PARAMETERS[index]} is solved for")
    case_number = _arguments.case_number(case)
    flags = (_arguments.flag_argument("solve", "log", log), _arguments.flag_argument("solve", "outside_range", outside_range))
    numbers = {"lo": lo, "hi": hi, "target": target, "target_kg_h": target_kg_h, "bulk_density": bulk_density}
    if _is_one_set(params, numbers):
        found, result = _solve_one(index, case_number, flags, numbers, _arguments.given_values(given, "solve"))
        if not found:
            raise NoSolution(result)
        return result
    shape, sets = _broadcast_sets("solve", params, numbers)
    solutions = []
    for values, set_numbers in sets:
        found, result = _solve_one(index, case_number, flags, set_numbers, values)
        if found:
            solutions.append(Solution(result, found=True, message=""))
        else:
            solutions.append(
                Solution(
                    param=PARAMETERS[index], value=None, case=case_number, Q_cm3_per_s=None, kg_per_h=None,
                    iterations=0, validity=None, found=False, message=result,
                )
            )
    return Records("Solution", shape, solutions)


def _solve_one(index, case_number, flags, numbers, values):
    """(True, the Solution) or (False, why no value reaches the target)."""
    ends = [_arguments.finite_argument("solve", name, numbers[name]) for name in ("lo", "hi")]
    targets = []
    for name in ("target", "target_kg_h"):
        number = _arguments.optional_number("solve", name, numbers[name])
        if number is not None and number != number:
            raise ValueError(f"solve(): {name} must be a number, not nan")
        targets.append(number)
    density = _arguments.optional_number("solve", "bulk_density", numbers["bulk_density"])
    found, result = _core.solve(index, *ends, case_number - 1, *targets, density, *flags, values)
    return found, (_records.solution(result) if found else result)


@_with_parameters
def report(*, decimal_separator=".", **params):
    """The bytes of the report file the window writes for a completed run with
    these values (CR LF line ends, numbers with decimal_separator, "." or ",").
    A run that does not complete raises RunError with its ending, reason and
    partial report; a completed run outside the physical range warns with
    OutsideRangeWarning, as feedzone-cli report does.

{parameters}
    """
    if decimal_separator not in (".", ","):
        raise ValueError(f"report(): decimal_separator must be '.' or ',', not {decimal_separator!r}")
    result = _core.report(_arguments.parameter_values(params, "report"), decimal_separator)
    if result[0] == "ok":
        if result[2]:
            _warnings.warn(result[2], OutsideRangeWarning, stacklevel=2)
        return result[1]
    _, partial, ending, reason, message = result
    raise RunError(message, ending=ending, reason=reason, partial=partial)


@_with_parameters
def explain(**params):
    """How the run of one parameter set ends and why, in the words of
    feedzone-cli; '' when the run completes.

{parameters}
    """
    return _core.explain(_arguments.parameter_values(params, "explain"))


sensitivity = _with_parameters(_sensitivity.sensitivity)
sensitivity.__module__ = __name__


@_with_parameters
def map(p1, lo1, hi1, n1, p2, lo2, hi2, n2, *, log1=False, log2=False, threads=None, **params):  # noqa: A001
    """Two parameters over a grid, the others held, as feedzone-cli map steps
    and evaluates them: n1 values of p1 from lo1 to hi1 by n2 values of p2 from
    lo2 to hi2, each spaced evenly, or evenly in the logarithm with log1 or log2
    (both ends above 0). Returns a Map, an Evaluation of shape (n1, n2) with its
    axes: Q and phi_deg of shape (n1, n2, 4), run_status, valid and validity of
    shape (n1, n2), kg_per_h(bulk_density), and to_frame() with the rows of
    feedzone-cli map's CSV. The evaluation releases the GIL and splits the
    points over threads (None: every core). p1 and p2 are symbols or long
    names, and cannot also be given as keywords; a ValueError names a range that
    cannot be mapped as feedzone-cli does.

{parameters}

    feedzone.map("N", 10, 120, 100, "PR", 1, 1e30, 100, log2=True).Q[..., 0]
    is Case 1's output over speeds and pressure ratios.
    """
    return _map.compute(p1, lo1, hi1, n1, p2, lo2, hi2, n2, log1, log2, threads, params)


@_with_parameters
def uncertainty(vary, *, samples=10000, seed=1, sobol=False, bulk_density=None, threads=None, **params):
    """Draws the parameters in vary from their distributions, holds the others,
    and evaluates every sample, as feedzone-cli uncertainty does: the same
    numbers for the same seed, on any machine and thread count. Returns an
    UncertaintyResult whose summary is the dict of its --format json.

    vary maps a parameter (symbol or long name) to its distribution:
    ('uniform', LO, HI), ('triangular', LO, MODE, HI) or ('normal', MEAN, SD).
    A normal is cut off at the parameter's lower bound in the physical range
    (0 for lengths, speed and frictions, 1 for PR), its draws spread over the
    part above it. samples (1 to 10000000) draws from a counter-based generator
    keyed by seed, the sample and the parameter; sobol=True from a Sobol
    sequence shifted at random by the seed. bulk_density in g/cm3 adds the
    percentiles in kg/h. The samples are computed with the GIL released over
    threads (None: every core). A distribution that cannot be drawn raises
    ValueError in feedzone-cli's words.

{parameters}

    feedzone.uncertainty({'fbc': ('uniform', 0.6, 0.9)}).summary['cases'][0]['p95']
    is the 95th percentile of Case 1's output in cm3/s.
    """
    return _uncertainty(vary, samples, seed, sobol, bulk_density, threads, params)


__doc__ = __doc__.replace("{parameters}", _PARAMETER_LINES)
