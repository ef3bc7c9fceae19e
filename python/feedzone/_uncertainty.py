"""An uncertainty run: parameters drawn from distributions, the others held,
and the samples' outputs, statuses and statistics, the same as feedzone-cli
uncertainty gives for the same seed."""

import numpy as np

from . import _arguments, _core, _records

_CASES = 4
_RUN_STATUS = np.array(_core.run_status_texts, dtype=object)
_VALIDITY = np.array(_core.validity_texts, dtype=object)
_FATES = np.array(("completed", "faulted", "rejected", "invalid"), dtype=object)
_MAX_SEED = (1 << 64) - 1


class UncertaintyResult:
    """The samples of feedzone.uncertainty, in the order they were drawn.

    summary    an UncertaintySummary, the dict of feedzone-cli uncertainty
               --format json whose keys are attributes too: samples, seed,
               sobol, vary, completed, faulted, rejected, invalid, shares,
               bulk_density and cases (case, count, mean, sd, p5, p50, p95 of Q
               in cm3/s over the completed samples; with a bulk density also
               kg_per_h_p5, kg_per_h_p50, kg_per_h_p95); None where a statistic
               does not exist
    drawn      the varied parameters by symbol, in table order, each an array of
               the samples' values
    Q          output per case, cm3/s, shape (samples, 4); NaN where the case faulted
    run_status "ok", "case 1 negative", "invalid operation in case 1", ... per sample
    valid      whether the sample lies in the model's physical range
    validity   the condition of the physical range it breaks first, '' where valid
    counted_as "completed", "faulted", "rejected" or "invalid": what the
               statistics take each sample as; only the completed ones count
    to_frame() a pandas DataFrame with one row per sample
    """

    __slots__ = ("summary", "drawn", "Q", "_run_codes", "_validity_codes", "_fate_codes")

    def __init__(self, summary, drawn, Q, run_codes, validity_codes, fate_codes):
        self.summary = summary
        self.drawn = drawn
        self.Q = Q
        self._run_codes = run_codes
        self._validity_codes = validity_codes
        self._fate_codes = fate_codes

    @property
    def run_status(self):
        """Per sample "ok", "case 1 negative", or the fault and its stage."""
        return _RUN_STATUS[self._run_codes]

    @property
    def valid(self):
        """Per sample whether it lies in the model's physical range."""
        return self._validity_codes == 0

    @property
    def validity(self):
        """Per sample the condition of the physical range it breaks first; '' where valid."""
        return _VALIDITY[self._validity_codes]

    @property
    def counted_as(self):
        """Per sample "completed", "faulted", "rejected" or "invalid"."""
        return _FATES[self._fate_codes]

    @property
    def completed(self):
        """Per sample whether it completed inside the physical range: the samples the statistics take."""
        return self._fate_codes == 0

    def to_frame(self):
        """A pandas DataFrame, one row per sample: the drawn parameters, then
        Q1_cm3_per_s to Q4_cm3_per_s, run_status, validity and counted_as, as
        feedzone-cli uncertainty --csv writes them."""
        try:
            import pandas
        except ImportError as error:
            raise ImportError("UncertaintyResult.to_frame() needs pandas (Debian: python3-pandas)") from error
        columns = dict(self.drawn)
        for case in range(_CASES):
            columns[f"Q{case + 1}_cm3_per_s"] = self.Q[:, case]
        columns["run_status"] = self.run_status
        columns["validity"] = self.validity
        columns["counted_as"] = self.counted_as
        return pandas.DataFrame(columns)

    def __repr__(self):
        summary = self.summary
        return (
            f"<feedzone.UncertaintyResult of {summary['samples']} samples, seed {summary['seed']}: "
            f"{summary['completed']} completed, {summary['faulted']} faulted, "
            f"{summary['rejected']} rejected, {summary['invalid']} invalid>"
        )


def _whole(name, value):
    """A whole number of 0 or more, as a Python int."""
    number = _arguments.whole_number("uncertainty", name, value)
    if number < 0:
        raise ValueError(f"uncertainty(): {name} must not be negative, not {number}")
    return number


# Each distribution's name and the numbers it takes, as its tuple is written.
_FORMS = {"uniform": ("lo", "hi"), "triangular": ("lo", "mode", "hi"), "normal": ("mean", "sd")}
_FORMS_TEXT = "('uniform', lo, hi), ('triangular', lo, mode, hi) or ('normal', mean, sd)"


def _varied(vary):
    if not isinstance(vary, dict):
        raise TypeError(
            "uncertainty(): vary must be a dict of parameter to (distribution, numbers...), "
            f"as {{'fbc': ('uniform', 0.6, 0.9)}}, not {_arguments.describe(vary)}"
        )
    varied = []
    for name, distribution in vary.items():
        index = _arguments._INDEX.get(name) if isinstance(name, str) else None
        if index is None:
            raise ValueError(
                f"uncertainty(): unknown parameter {_arguments.describe(name)} to vary{_arguments.suggestion(name)}: "
                f"use {', '.join(_arguments.PARAMETERS)} or a long name such as {_arguments.LONG_NAMES[2]}"
            )
        where = f"vary[{_arguments.describe(name)}]"
        if not isinstance(distribution, (tuple, list)) or not distribution or not isinstance(distribution[0], str):
            raise TypeError(
                f"uncertainty(): {where} must be (distribution, numbers...), as ('uniform', 0.6, 0.9), "
                f"not {_arguments.describe(distribution)}"
            )
        kind = distribution[0]
        if kind not in _FORMS:
            raise ValueError(
                f"uncertainty(): {where}: unknown distribution {_arguments.describe(kind)}: use {_FORMS_TEXT}"
            )
        if len(distribution) - 1 != len(_FORMS[kind]):
            form = ", ".join((repr(kind), *_FORMS[kind]))
            raise ValueError(
                f"uncertainty(): {where}: {kind} takes {len(_FORMS[kind])} numbers, ({form}), "
                f"not {len(distribution) - 1}"
            )
        values = [_arguments.number_argument("uncertainty", where, value) for value in distribution[1:]]
        varied.append((index, kind, values))
    return varied


def uncertainty(vary, samples, seed, sobol, bulk_density, threads, params):
    given = _arguments.given_parameters(params, "uncertainty")
    varied = _varied(vary)
    for index, _, _ in varied:
        if given[index] is not None:
            raise TypeError(
                f"uncertainty() got {given[index][0]}, which cannot be given while "
                f"{_arguments.PARAMETERS[index]} is varied"
            )
    # The request's own check words a count out of range, but for one beyond
    # what it can hold.
    count = _whole("samples", samples)
    if count > _MAX_SEED:
        raise ValueError(f"samples must be from 1 to {_core.max_uncertainty_samples}, not {count}")
    seed_value = _whole("seed", seed)
    if seed_value > _MAX_SEED:
        raise ValueError(f"uncertainty(): seed must be below 2**64, not {seed_value}")
    density = _arguments.optional_number("uncertainty", "bulk_density", bulk_density)
    values = _arguments.given_values(given, "uncertainty")
    summary, drawn, Q, run_codes, validity_codes, fate_codes = _core.uncertainty(
        varied, count, seed_value, _arguments.flag_argument("uncertainty", "sobol", sobol), density, values,
        _arguments.thread_count(threads),
    )
    names = sorted({index for index, _, _ in varied})
    drawn_by_name = {_arguments.PARAMETERS[index]: drawn[place] for place, index in enumerate(names)}
    return UncertaintyResult(_records.uncertainty_summary(summary), drawn_by_name, Q, run_codes, validity_codes, fate_codes)
