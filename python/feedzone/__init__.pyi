"""Feedzone's model of the solids-conveying zone of a single-screw extruder:
the same evaluation as feedzone-cli, bit for bit.

Parameters, by symbol or long name, with their defaults:
    D    barrel_diameter          barrel diameter (cm), 6.5
    H    channel_height           channel height (cm), 1.4
    LD   length_to_diameter       length of the zone in screw pitches, L/D (-), 8.0
    S    screw_pitch              screw pitch (cm), 6.5
    b    flight_width_axial       flight width parallel to the screw axis (cm), 0.65
    N    screw_speed              screw speed (rpm), 52.0
    PR   pressure_ratio           pressure ratio (-), 1000.0
    fba  barrel_friction_axial    barrel-solid friction, axial (-), 0.25
    fbc  barrel_friction_circum   barrel-solid friction, circumferential (-), 0.75
    fs   screw_friction           screw-solid friction (-), 0.25
"""

from typing import Any, Literal, TypedDict

import numpy as np
import numpy.typing as npt
import pandas

__version__: str
__all__: list[str]

PARAMETERS: tuple[str, ...]
"""The ten symbols in table order: 'D', 'H', 'LD', 'S', 'b', 'N', 'PR', 'fba', 'fbc', 'fs'."""
DEFAULTS: dict[str, float]
CASE_NAMES: tuple[str, str, str, str]
"""Symbol to default value."""

_Values = npt.ArrayLike
_Number = float | int

class NoSolution(ValueError):
    """No value of the parameter in the range reaches the target."""

class RunError(Exception):
    """A run that did not complete."""

    ending: str
    """The run status: "case 1 negative", "invalid operation in case 1", ..."""
    reason: str
    """The explanation of the ending."""
    partial: bytes | None
    """What the window's report file holds after the run; None after a negative Case 1."""

class OutsideRangeWarning(UserWarning):
    """A completed run outside the model's physical range."""

class Evaluation:
    """The results for parameter sets of the broadcast shape S (() for one set)."""

    @property
    def shape(self) -> tuple[int, ...]:
        """S."""
    @property
    def size(self) -> int:
        """The number of sets."""
    @property
    def Q(self) -> npt.NDArray[np.float64]:
        """Volumetric output per case, cm3/s, shape S + (4,); NaN where the case faulted."""
    @property
    def phi(self) -> npt.NDArray[np.float64]:
        """Conveying angle per case, rad, shape S + (4,); NaN where the case faulted."""
    @property
    def phi_deg(self) -> npt.NDArray[np.float64]:
        """Conveying angle per case, degrees, shape S + (4,); NaN where the case faulted."""
    @property
    def case_status(self) -> npt.NDArray[np.object_]:
        """Per case "ok" or the fault kind, shape S + (4,)."""
    @property
    def run_status(self) -> npt.NDArray[np.object_] | str:
        """Per set "ok", "case 1 negative" or the fault and its stage, shape S."""
    @property
    def usable(self) -> npt.NDArray[np.bool_] | np.bool_:
        """Per set whether the run completed inside the physical range (ok and valid): the sets to keep."""
    @property
    def ok(self) -> npt.NDArray[np.bool_] | np.bool_:
        """Per set whether the run completed, inside the physical range or outside it."""
    @property
    def valid(self) -> npt.NDArray[np.bool_] | np.bool_:
        """Per set whether it lies in the model's physical range."""
    @property
    def validity(self) -> npt.NDArray[np.object_] | str:
        """Per set the condition of the physical range it breaks first; '' where valid."""
    @property
    def reason(self) -> npt.NDArray[np.object_] | str:
        """Per set the explanation of a run that did not complete; '' where it did."""
    @property
    def parameters(self) -> dict[str, npt.NDArray[np.float64]]:
        """The ten parameters by symbol, broadcast to S."""
    def kg_per_h(self, bulk_density: _Values) -> npt.NDArray[np.float64]:
        """The mass output per case, kg/h, shape S + (4,), at a bulk density in g/cm3."""
    def to_frame(self, bulk_density: _Values | None = None) -> pandas.DataFrame:
        """One row per set: parameters, a DataFrame's columns that name none, per case phi, Q (and mass with
        a bulk density) and status, run_status, reason, usable, valid, validity; a DataFrame's index kept."""

class Map(Evaluation):
    """The results of feedzone.map: an Evaluation of shape (n1, n2), p1's values
    along the first axis, p2's along the second (feedzone-cli map's row order)."""

    @property
    def p1(self) -> str:
        """The first parameter's symbol."""
    @property
    def p2(self) -> str:
        """The second parameter's symbol."""
    @property
    def axes(self) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]:
        """The values of p1, shape (n1,), and of p2, shape (n2,)."""
    def to_frame(self, bulk_density: _Number | None = None) -> pandas.DataFrame:
        """The rows and columns of feedzone-cli map's CSV: p1, p2, per case phi, Q
        (and mass with a bulk density) and status, run_status, reason, validity."""

def evaluate(
    *,
    threads: int | None = None,
    D: _Values = 6.5,
    barrel_diameter: _Values = 6.5,
    H: _Values = 1.4,
    channel_height: _Values = 1.4,
    LD: _Values = 8.0,
    length_to_diameter: _Values = 8.0,
    S: _Values = 6.5,
    screw_pitch: _Values = 6.5,
    b: _Values = 0.65,
    flight_width_axial: _Values = 0.65,
    N: _Values = 52.0,
    screw_speed: _Values = 52.0,
    PR: _Values = 1000.0,
    pressure_ratio: _Values = 1000.0,
    fba: _Values = 0.25,
    barrel_friction_axial: _Values = 0.25,
    fbc: _Values = 0.75,
    barrel_friction_circum: _Values = 0.75,
    fs: _Values = 0.25,
    screw_friction: _Values = 0.25,
) -> Evaluation:
    """Evaluates parameter sets (numbers or arrays, broadcast together) through
    the model; D, H, S, b in cm, N in rpm, LD, PR and the frictions without
    unit. threads: None for every core."""

class _Record(dict[str, Any]):
    """A dict whose keys read as attributes too."""
    def __getattr__(self, name: str) -> Any: ...

class ZoneCase(_Record):
    """One case of a zone's limits; None where a value does not exist."""

    case: int
    flight: float | None
    root: float | None
    pressure: float | None
    M: float | None
    phi_deg: float | None
    Q_cm3_per_s: float | None
    Q_cm3_per_rev: float | None
    kg_per_h: float | None
    g_per_rev: float | None
    status: str

class Limits(_Record):
    """feedzone-cli limits --format json, keys as attributes too."""

    run_status: str
    reason: str
    validity: str | None
    B: float | None
    K: float | None
    c: float | None
    pr_max: float | None
    ln_pr_max: float | None
    ld_min: float | None
    cases: list[ZoneCase]

class Solution(_Record):
    """feedzone-cli solve --format json, keys as attributes too."""

    param: str
    value: float
    case: int
    Q_cm3_per_s: float
    kg_per_h: float | None
    iterations: int
    validity: str | None

class Records:
    """The results of limits or solve for arrays of shape S: each field an array of shape S
    (NaN where a value does not exist), the cases as Records of shape S + (4,); records[i] is set i's."""

    @property
    def shape(self) -> tuple[int, ...]: ...
    @property
    def size(self) -> int: ...
    def __len__(self) -> int: ...
    def __getitem__(self, index: Any) -> Any: ...
    def keys(self) -> list[str]: ...
    def __getattr__(self, name: str) -> Any: ...
    def to_frame(self) -> pandas.DataFrame:
        """One row per set: each field that holds one value per set."""

def limits(
    *,
    bulk_density: _Values | None = None,
    D: _Values = 6.5,
    barrel_diameter: _Values = 6.5,
    H: _Values = 1.4,
    channel_height: _Values = 1.4,
    LD: _Values = 8.0,
    length_to_diameter: _Values = 8.0,
    S: _Values = 6.5,
    screw_pitch: _Values = 6.5,
    b: _Values = 0.65,
    flight_width_axial: _Values = 0.65,
    N: _Values = 52.0,
    screw_speed: _Values = 52.0,
    PR: _Values = 1000.0,
    pressure_ratio: _Values = 1000.0,
    fba: _Values = 0.25,
    barrel_friction_axial: _Values = 0.25,
    fbc: _Values = 0.75,
    barrel_friction_circum: _Values = 0.75,
    fs: _Values = 0.25,
    screw_friction: _Values = 0.25,
) -> Limits | Records:
    """What the zone of a set can do, as feedzone-cli limits --format json;
    bulk_density in g/cm3. Arrays broadcast as in evaluate and give Records."""

def solve(
    param: str,
    lo: _Values,
    hi: _Values,
    *,
    case: Literal[1, 2, 3, 4],
    target: _Values | None = None,
    target_kg_h: _Values | None = None,
    bulk_density: _Values | None = None,
    log: bool = False,
    outside_range: bool = False,
    D: _Values = 6.5,
    barrel_diameter: _Values = 6.5,
    H: _Values = 1.4,
    channel_height: _Values = 1.4,
    LD: _Values = 8.0,
    length_to_diameter: _Values = 8.0,
    S: _Values = 6.5,
    screw_pitch: _Values = 6.5,
    b: _Values = 0.65,
    flight_width_axial: _Values = 0.65,
    N: _Values = 52.0,
    screw_speed: _Values = 52.0,
    PR: _Values = 1000.0,
    pressure_ratio: _Values = 1000.0,
    fba: _Values = 0.25,
    barrel_friction_axial: _Values = 0.25,
    fbc: _Values = 0.75,
    barrel_friction_circum: _Values = 0.75,
    fs: _Values = 0.25,
    screw_friction: _Values = 0.25,
) -> Solution | Records:
    """The value of param from lo towards hi at which the case reaches target
    (cm3/s) or target_kg_h (kg/h, with bulk_density in g/cm3), as feedzone-cli
    solve --format json; raises NoSolution where none does. Arrays broadcast as in
    evaluate and give Records with found and message."""

def report(
    *,
    decimal_separator: Literal[".", ","] = ".",
    D: _Number = 6.5,
    barrel_diameter: _Number = 6.5,
    H: _Number = 1.4,
    channel_height: _Number = 1.4,
    LD: _Number = 8.0,
    length_to_diameter: _Number = 8.0,
    S: _Number = 6.5,
    screw_pitch: _Number = 6.5,
    b: _Number = 0.65,
    flight_width_axial: _Number = 0.65,
    N: _Number = 52.0,
    screw_speed: _Number = 52.0,
    PR: _Number = 1000.0,
    pressure_ratio: _Number = 1000.0,
    fba: _Number = 0.25,
    barrel_friction_axial: _Number = 0.25,
    fbc: _Number = 0.75,
    barrel_friction_circum: _Number = 0.75,
    fs: _Number = 0.25,
    screw_friction: _Number = 0.25,
) -> bytes:
    """The bytes of the window's report file for a completed run; raises
    RunError for one that stops."""

def explain(
    *,
    D: _Number = 6.5,
    barrel_diameter: _Number = 6.5,
    H: _Number = 1.4,
    channel_height: _Number = 1.4,
    LD: _Number = 8.0,
    length_to_diameter: _Number = 8.0,
    S: _Number = 6.5,
    screw_pitch: _Number = 6.5,
    b: _Number = 0.65,
    flight_width_axial: _Number = 0.65,
    N: _Number = 52.0,
    screw_speed: _Number = 52.0,
    PR: _Number = 1000.0,
    pressure_ratio: _Number = 1000.0,
    fba: _Number = 0.25,
    barrel_friction_axial: _Number = 0.25,
    fbc: _Number = 0.75,
    barrel_friction_circum: _Number = 0.75,
    fs: _Number = 0.25,
    screw_friction: _Number = 0.25,
) -> str:
    """Why the run of one set does not complete; '' when it does."""


class ParameterSensitivity(_Record):
    param: str
    value: float
    value_low: float
    value_high: float
    elasticity: list[float | None]
    Q_low: list[float | None]
    Q_high: list[float | None]
    status_low: str
    status_high: str
    case_status_low: list[str]
    case_status_high: list[str]
    validity_low: str | None
    validity_high: str | None

class Sensitivity(_Record):
    """feedzone-cli sensitivity --format json, keys as attributes too."""

    case: int
    change: float
    Q: list[float | None]
    status: str
    case_status: list[str]
    validity: str | None
    by_swing: list[str]
    parameters: list[ParameterSensitivity]

def sensitivity(
    *,
    case: Literal[1, 2, 3, 4] = 1,
    change: _Number = 0.1,
    D: _Number = 6.5,
    barrel_diameter: _Number = 6.5,
    H: _Number = 1.4,
    channel_height: _Number = 1.4,
    LD: _Number = 8.0,
    length_to_diameter: _Number = 8.0,
    S: _Number = 6.5,
    screw_pitch: _Number = 6.5,
    b: _Number = 0.65,
    flight_width_axial: _Number = 0.65,
    N: _Number = 52.0,
    screw_speed: _Number = 52.0,
    PR: _Number = 1000.0,
    pressure_ratio: _Number = 1000.0,
    fba: _Number = 0.25,
    barrel_friction_axial: _Number = 0.25,
    fbc: _Number = 0.75,
    barrel_friction_circum: _Number = 0.75,
    fs: _Number = 0.25,
    screw_friction: _Number = 0.25,
) -> Sensitivity:
    """Each parameter's elasticity d ln Q / d ln p of the four outputs and the
    outputs at p(1 - change) and p(1 + change), as feedzone-cli sensitivity
    --format json; change a fraction above 0 and below 1, case the one by_swing
    orders by."""


_Distribution = (
    tuple[Literal["uniform"], _Number, _Number]
    | tuple[Literal["triangular"], _Number, _Number, _Number]
    | tuple[Literal["normal"], _Number, _Number]
)

class _UncertaintyVaried(TypedDict):
    param: str
    distribution: Literal["uniform", "triangular", "normal"]
    values: list[float]

class CaseStatistics(_Record):
    case: int
    count: int
    mean: float | None
    sd: float | None
    p5: float | None
    p50: float | None
    p95: float | None

class UncertaintySummary(_Record):
    """feedzone-cli uncertainty --format json, keys as attributes too."""

    samples: int
    seed: int
    sobol: bool
    vary: list[_UncertaintyVaried]
    completed: int
    faulted: int
    rejected: int
    invalid: int
    shares: dict[str, float]
    bulk_density: float | None
    cases: list[CaseStatistics]

class UncertaintyResult:
    """The samples of an uncertainty run, in the order they were drawn."""

    summary: UncertaintySummary
    """feedzone-cli uncertainty --format json: counts, shares and per case mean, sd, p5, p50, p95 (cm3/s)."""
    drawn: dict[str, npt.NDArray[np.float64]]
    """The varied parameters by symbol, in table order: each sample's drawn value."""
    Q: npt.NDArray[np.float64]
    """Output per case, cm3/s, shape (samples, 4); NaN where the case faulted."""
    @property
    def run_status(self) -> npt.NDArray[np.object_]:
        """Per sample "ok", "case 1 negative" or the fault and its stage."""
    @property
    def valid(self) -> npt.NDArray[np.bool_]:
        """Per sample whether it lies in the model's physical range."""
    @property
    def validity(self) -> npt.NDArray[np.object_]:
        """Per sample the condition of the physical range it breaks first; '' where valid."""
    @property
    def counted_as(self) -> npt.NDArray[np.object_]:
        """Per sample "completed", "faulted", "rejected" or "invalid"."""
    @property
    def completed(self) -> npt.NDArray[np.bool_]:
        """Per sample whether the statistics take it: completed inside the physical range."""
    def to_frame(self) -> pandas.DataFrame:
        """One row per sample: drawn parameters, Q1 to Q4, run_status, validity, counted_as."""

def uncertainty(
    vary: dict[str, _Distribution],
    *,
    samples: int = 10000,
    seed: int = 1,
    sobol: bool = False,
    bulk_density: _Number | None = None,
    threads: int | None = None,
    D: _Number = 6.5,
    barrel_diameter: _Number = 6.5,
    H: _Number = 1.4,
    channel_height: _Number = 1.4,
    LD: _Number = 8.0,
    length_to_diameter: _Number = 8.0,
    S: _Number = 6.5,
    screw_pitch: _Number = 6.5,
    b: _Number = 0.65,
    flight_width_axial: _Number = 0.65,
    N: _Number = 52.0,
    screw_speed: _Number = 52.0,
    PR: _Number = 1000.0,
    pressure_ratio: _Number = 1000.0,
    fba: _Number = 0.25,
    barrel_friction_axial: _Number = 0.25,
    fbc: _Number = 0.75,
    barrel_friction_circum: _Number = 0.75,
    fs: _Number = 0.25,
    screw_friction: _Number = 0.25,
) -> UncertaintyResult:
    """Draws the parameters in vary from their distributions (a normal cut off
    at the parameter's lower bound), holds the others, and evaluates samples
    sets: the same numbers as feedzone-cli uncertainty for the same seed."""


def map(
    p1: str,
    lo1: _Number,
    hi1: _Number,
    n1: int,
    p2: str,
    lo2: _Number,
    hi2: _Number,
    n2: int,
    *,
    log1: bool = False,
    log2: bool = False,
    threads: int | None = None,
    D: _Values = 6.5,
    barrel_diameter: _Values = 6.5,
    H: _Values = 1.4,
    channel_height: _Values = 1.4,
    LD: _Values = 8.0,
    length_to_diameter: _Values = 8.0,
    S: _Values = 6.5,
    screw_pitch: _Values = 6.5,
    b: _Values = 0.65,
    flight_width_axial: _Values = 0.65,
    N: _Values = 52.0,
    screw_speed: _Values = 52.0,
    PR: _Values = 1000.0,
    pressure_ratio: _Values = 1000.0,
    fba: _Values = 0.25,
    barrel_friction_axial: _Values = 0.25,
    fbc: _Values = 0.75,
    barrel_friction_circum: _Values = 0.75,
    fs: _Values = 0.25,
    screw_friction: _Values = 0.25,
) -> Map:
    """p1 from lo1 to hi1 in n1 values by p2 from lo2 to hi2 in n2 values (evenly,
    or evenly in the logarithm with log1, log2), the others held, as feedzone-cli
    map computes them; D, H, S, b in cm, N in rpm, LD, PR and the frictions
    without unit."""
