"""The arguments of the package's functions: the parameters by name, their
values as numbers or arrays of numbers broadcast together, and the counts."""

import numbers

import numpy as np

from . import _core

PARAMETERS = tuple(row[0] for row in _core.parameter_table)
LONG_NAMES = tuple(row[1].replace("-", "_") for row in _core.parameter_table)
HELP = tuple(row[2] for row in _core.parameter_table)
DEFAULT_VALUES = tuple(row[3] for row in _core.parameter_table)

_INDEX = {name: i for names in (PARAMETERS, LONG_NAMES) for i, name in enumerate(names)}
_DEFAULT_ARRAYS = tuple(np.asarray(value, dtype=np.float64) for value in DEFAULT_VALUES)
_MAX_THREADS = 1 << 16


def parameter_index(name, function):
    """The place of a parameter in PARAMETERS, by symbol or long name."""
    index = _INDEX.get(name) if isinstance(name, str) else None
    if index is None:
        raise TypeError(
            f"{function}() got an unknown parameter {name!r}: use {', '.join(PARAMETERS)} "
            f"or a long name such as {LONG_NAMES[2]}"
        )
    return index


def given_parameters(params, function):
    """Per parameter the (name, value) given, or None."""
    given = [None] * len(PARAMETERS)
    for name, value in params.items():
        index = parameter_index(name, function)
        if given[index] is not None:
            raise TypeError(f"{function}() got {PARAMETERS[index]} twice, as {given[index][0]} and as {name}")
        given[index] = (name, value)
    return given


def _describe(value):
    if isinstance(value, np.ndarray):
        return f"an array of {value.dtype}"
    text = repr(value)
    return text if len(text) <= 40 else f"a {type(value).__name__}"


def array_argument(function, name, value):
    """The value as an aligned float64 array, a copy only where it is not one."""
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{function}() argument {name}: {value!r} is not a number")
    if isinstance(value, numbers.Real) and not isinstance(value, np.generic):
        return np.asarray(float(value))
    try:
        array = np.asarray(value)
    except ValueError:
        array = None
    if array is None or array.dtype.kind not in "iuf":
        raise TypeError(f"{function}() argument {name}: {_describe(value)} is not a number or an array of numbers")
    if array.dtype != np.float64:
        return array.astype(np.float64)
    return array if array.flags.aligned else array.copy()


def number_argument(function, name, value):
    """One number, as a float."""
    array = array_argument(function, name, value)
    if array.ndim != 0:
        raise ValueError(f"{function}() takes one value of {name}, not an array of shape {array.shape}")
    return float(array)


def optional_number(function, name, value):
    return None if value is None else number_argument(function, name, value)


def parameter_arrays(params, function):
    """The broadcast shape of the parameters and each one's array broadcast to
    it, by strides: a broadcast parameter is not copied."""
    given = given_parameters(params, function)
    arrays = [
        _DEFAULT_ARRAYS[i] if argument is None else array_argument(function, argument[0], argument[1])
        for i, argument in enumerate(given)
    ]
    try:
        shape = np.broadcast_shapes(*(array.shape for array in arrays))
    except ValueError:
        shapes = ", ".join(
            f"{argument[0]} {array.shape}" for argument, array in zip(given, arrays) if argument is not None
        )
        raise ValueError(f"{function}(): the shapes of the parameters do not broadcast together: {shapes}") from None
    return shape, [np.broadcast_to(array, shape) for array in arrays]


def given_values(given, function):
    """The ten values of one parameter set from given_parameters, defaults where not given."""
    return [
        DEFAULT_VALUES[i] if argument is None else number_argument(function, argument[0], argument[1])
        for i, argument in enumerate(given)
    ]


def parameter_values(params, function):
    """The ten values of one parameter set, defaults where not given."""
    return given_values(given_parameters(params, function), function)


def case_number(case, function="solve"):
    """A case, 1 to 4."""
    if isinstance(case, (bool, np.bool_)) or not isinstance(case, numbers.Integral):
        raise TypeError(f"{function}(): case must be 1, 2, 3 or 4, not {case!r}")
    if not 1 <= case <= 4:
        raise ValueError(f"{function}(): case must be 1, 2, 3 or 4, not {case!r}")
    return int(case)


def thread_count(threads):
    """The batch evaluation's threads: 0 for every core."""
    if threads is None:
        return 0
    if isinstance(threads, (bool, np.bool_)) or not isinstance(threads, numbers.Integral):
        raise TypeError(f"threads must be a whole number or None, not {threads!r}")
    if threads < 1:
        raise ValueError(f"threads must be 1 or more, or None for every core, not {threads}")
    return min(int(threads), _MAX_THREADS)
