"""An operating map: the results of feedzone.map, an Evaluation of shape
(n1, n2) with the values of its two axes."""

import operator

import numpy as np

from . import _arguments, _core
from ._evaluation import _VALIDITY, Evaluation

_MOST_STEPS = 1 << 62


def steps_argument(name, value):
    """A count of steps as the map's check takes it: a negative count as 0, so
    that the check's words name it."""
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"map() argument {name}: {value!r} is not a whole number")
    try:
        count = operator.index(value)
    except TypeError:
        raise TypeError(f"map() argument {name}: {_arguments.describe(value)} is not a whole number") from None
    return min(max(count, 0), _MOST_STEPS)


class Map(Evaluation):
    """The results of feedzone.map: an Evaluation of shape (n1, n2), the first
    parameter's values along the first axis and the second's along the second,
    as feedzone-cli map orders its rows (P1 outer, P2 fastest).

    p1, p2     the two parameters' symbols
    axes       (values of p1, values of p2), spaced as feedzone-cli spaces them
    to_frame() the rows of feedzone-cli map's CSV: p1, p2, per case phi, Q and
               status, run_status, reason, validity
    and every field of an Evaluation: Q, phi_deg, run_status, ok, valid,
    validity, reason, kg_per_h(bulk_density), ...
    """

    __slots__ = ("_names", "_axes")

    def __init__(self, names, axes, arrays, shape, results):
        super().__init__(arrays, shape, results)
        self._names = names
        self._axes = axes

    @property
    def p1(self):
        """The first parameter's symbol."""
        return self._names[0]

    @property
    def p2(self):
        """The second parameter's symbol."""
        return self._names[1]

    @property
    def axes(self):
        """The values of p1 (shape (n1,)) and of p2 (shape (n2,))."""
        return self._axes

    def to_frame(self, bulk_density=None):
        """A pandas DataFrame with the rows and columns of feedzone-cli map's CSV:
        p1 and p2 by symbol, per case phi{i}_deg, Q{i}_cm3_per_s (and with a
        bulk density mass{i}_kg_per_h) and status{i}, then run_status, reason and
        validity; a faulted case's values are NaN where the CSV leaves them empty."""
        try:
            import pandas
        except ImportError as error:
            raise ImportError("Map.to_frame() needs pandas (Debian: python3-pandas)") from error
        first, second = np.meshgrid(*self._axes, indexing="ij")
        columns = {self._names[0]: first.reshape(-1), self._names[1]: second.reshape(-1)}
        self._add_result_columns(columns, bulk_density)
        columns["validity"] = _VALIDITY[self._validity_codes.reshape(-1)]
        return pandas.DataFrame(columns)

    def __repr__(self):
        return f"<feedzone.Map of {self._names[0]} by {self._names[1]}, shape {self._shape}: {self._counts()}>"


def compute(p1, lo1, hi1, n1, p2, lo2, hi2, n2, log1, log2, threads, params):
    indices = [_arguments.parameter_index(name, "map") for name in (p1, p2)]
    given = _arguments.given_parameters(params, "map")
    for index in indices:
        if given[index] is not None:
            raise TypeError(f"map() got {given[index][0]}, which cannot be given while {_arguments.PARAMETERS[index]} is mapped")
    ends = [
        _arguments.finite_argument("map", name, value)
        for name, value in (("lo1", lo1), ("hi1", hi1), ("lo2", lo2), ("hi2", hi2))
    ]
    counts = [steps_argument(name, value) for name, value in (("n1", n1), ("n2", n2))]
    logs = [_arguments.flag_argument("map", name, value) for name, value in (("log1", log1), ("log2", log2))]
    first, second = _core.map_axes(
        indices[0], ends[0], ends[1], counts[0], logs[0], indices[1], ends[2], ends[3], counts[1], logs[1]
    )
    names = tuple(_arguments.PARAMETERS[index] for index in indices)
    axes = {names[0]: first[:, None], names[1]: second[None, :]}
    shape, arrays = _arguments.parameter_arrays({**params, **axes}, "map")
    if shape != (first.size, second.size):
        raise ValueError(f"map() takes one value of each held parameter: the sets' shape is {shape}, not {(first.size, second.size)}")
    first.flags.writeable = False
    second.flags.writeable = False
    return Map(names, (first, second), arrays, shape, _core.evaluate(arrays, _arguments.thread_count(threads)))
