"""The arguments of the package's functions: the parameters by name, their
values as numbers or arrays of numbers broadcast together, the flags and the
counts. Every message names the function's own arguments and shows at most a
short text of what it was given."""

import difflib
import math
import numbers

import numpy as np

from . import _core

PARAMETERS = tuple(row[0] for row in _core.parameter_table)
LONG_NAMES = tuple(row[1].replace("-", "_") for row in _core.parameter_table)
HELP = tuple(row[2] for row in _core.parameter_table)
DEFAULT_VALUES = tuple(row[3] for row in _core.parameter_table)
# The symbols as docs/model.md writes the frictions.
MODEL_SYMBOLS = {"f_ba": "fba", "f_bc": "fbc", "f_s": "fs"}

_INDEX = {name: i for names in (PARAMETERS, LONG_NAMES) for i, name in enumerate(names)}
_INDEX.update({spelling: PARAMETERS.index(symbol) for spelling, symbol in MODEL_SYMBOLS.items()})
_DEFAULT_ARRAYS = tuple(np.asarray(value, dtype=np.float64) for value in DEFAULT_VALUES)
for _array in _DEFAULT_ARRAYS:
    _array.flags.writeable = False
_MAX_THREADS = 1 << 16
_LONGEST_SHOWN = 40
# A name is suggested for another as difflib finds them alike: at least this
# much, and no less than the likest by more than the margin.
_LEAST_LIKENESS = 0.6
_LIKENESS_MARGIN = 0.05


def describe(value):
    """A short text of a value for a message: its repr where that is short, else its type."""
    if isinstance(value, np.ndarray):
        return f"an array of {value.dtype}"
    try:
        text = repr(value)
    except Exception:  # noqa: BLE001 - a value whose repr fails is still named by its type
        text = ""
    if text and len(text) <= _LONGEST_SHOWN and "\n" not in text:
        return text
    if isinstance(value, int) and not isinstance(value, bool):
        return f"an int of {len(str(abs(value)))} digits"
    kind = type(value).__name__
    return f"{'an' if kind[:1].lower() in 'aeiou' else 'a'} {kind}"


def suggestion(name):
    """' (did you mean fbc?)' for a name close to parameters' names, else ''."""
    if not isinstance(name, str):
        return ""
    likeness = {
        key: difflib.SequenceMatcher(None, name.lower(), key.lower()).ratio() for key in _INDEX
    }
    best = max(likeness.values())
    if best < _LEAST_LIKENESS:
        return ""
    close = sorted((key for key, ratio in likeness.items() if ratio >= best - _LIKENESS_MARGIN), key=likeness.get,
                   reverse=True)
    symbols = list(dict.fromkeys(PARAMETERS[_INDEX[key]] for key in close))
    return f" (did you mean {' or '.join(symbols)}?)"


def parameter_index(name, function):
    """The place of a parameter in PARAMETERS, by symbol, long name or docs/model.md's symbol."""
    index = _INDEX.get(name) if isinstance(name, str) else None
    if index is None:
        raise TypeError(
            f"{function}() got an unknown parameter {describe(name)}{suggestion(name)}: use "
            f"{', '.join(PARAMETERS)} or a long name such as {LONG_NAMES[2]}"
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


def _is_number(value):
    """A real number: numbers.Real, or an object with __float__ that is not
    complex; neither a bool nor a text."""
    if isinstance(value, (bool, np.bool_, str, bytes, np.ndarray)):
        return False
    if hasattr(value, "__len__") or hasattr(value, "__array__"):
        return False
    if isinstance(value, numbers.Real):
        return True
    if isinstance(value, (numbers.Complex, np.complexfloating)):
        return False
    return hasattr(type(value), "__float__")


def _float(function, name, value):
    """A number as a double; a ValueError where a finite value lies beyond the doubles."""
    try:
        number = float(value)
    except OverflowError:
        number = math.inf
    if math.isinf(number):
        try:
            finite = not (value == number or value == -number)
        except Exception:  # noqa: BLE001 - a value that cannot be compared is taken as it reads
            finite = False
        if finite:
            raise ValueError(f"{function}() argument {name}: {describe(value)} lies beyond the range of doubles")
    return number


def _object_array(function, name, value, array):
    """An array of Python objects as doubles, element by element; the first
    element that is not a number named."""
    result = np.empty(array.shape, dtype=np.float64)
    flat = result.reshape(-1)
    for place, element in enumerate(array.reshape(-1)):
        if not _is_number(element):
            if array.ndim == 0:
                raise TypeError(f"{function}() argument {name}: {describe(value)} is not a number")
            where = np.unravel_index(place, array.shape) if array.ndim > 1 else place
            raise TypeError(
                f"{function}() argument {name}: element {where} of {describe(value)} is not a number: "
                f"{describe(element)} (NaN marks a set to leave out: it is evaluated as an invalid operation)"
            )
        flat[place] = _float(function, name, element)
    return result


def array_argument(function, name, value):
    """The value as a new float64 array that nothing else holds: what is
    evaluated stays as it was given, whatever the caller changes later."""
    if isinstance(value, np.ma.MaskedArray):
        if np.ma.getmaskarray(value).any():
            raise ValueError(
                f"{function}() argument {name}: a masked array with masked entries; the model computes every entry, "
                f"so give the values to compute: {name}.filled(np.nan) evaluates the masked sets as invalid "
                f"operations, {name}.compressed() leaves them out"
            )
        value = value.data
    if _is_number(value) and not isinstance(value, np.generic):
        return np.array(_float(function, name, value))
    if isinstance(value, (bool, np.bool_, str, bytes)):
        raise TypeError(f"{function}() argument {name}: {describe(value)} is not a number")
    try:
        array = np.asarray(value)
    except (ValueError, TypeError):
        array = None
    if array is None or array.dtype.kind not in "iufO":
        raise TypeError(f"{function}() argument {name}: {describe(value)} is not a number or an array of numbers")
    if array.dtype.kind == "O":
        return _object_array(function, name, value, array)
    return np.array(array, dtype=np.float64, copy=True)


def number_argument(function, name, value):
    """One number, as a float."""
    array = array_argument(function, name, value)
    if array.ndim != 0:
        raise ValueError(f"{function}() takes one value of {name}, not an array of shape {array.shape}")
    return float(array)


def finite_argument(function, name, value):
    """One finite number, as a float."""
    number = number_argument(function, name, value)
    if not math.isfinite(number):
        raise ValueError(f"{function}(): {name} must be a finite number, not {number!r}")
    return number


def optional_number(function, name, value):
    return None if value is None else number_argument(function, name, value)


def flag_argument(function, name, value):
    """True or False; a text or a number is not taken for one."""
    if not isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{function}(): {name} must be True or False, not {describe(value)}")
    return bool(value)


def read_only(array):
    array.flags.writeable = False
    return array


def parameter_arrays(params, function):
    """The broadcast shape of the parameters and each one's array broadcast to
    it, by strides: a broadcast parameter is copied once in its own shape, not
    in the sets' shape."""
    given = given_parameters(params, function)
    arrays = [
        _DEFAULT_ARRAYS[i] if argument is None else read_only(array_argument(function, argument[0], argument[1]))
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


def whole_number(function, name, value):
    """A whole number, as a Python int; neither a bool nor a float."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{function}(): {name} must be a whole number, not {describe(value)}")
    return int(value)


def case_number(case, function="solve"):
    """A case, 1 to 4."""
    if isinstance(case, (bool, np.bool_)) or not isinstance(case, numbers.Integral):
        raise TypeError(f"{function}(): case must be 1, 2, 3 or 4, not {describe(case)}")
    if not 1 <= case <= 4:
        raise ValueError(f"{function}(): case must be 1, 2, 3 or 4, not {describe(case)}")
    return int(case)


def thread_count(threads):
    """The batch evaluation's threads: 0 for every core."""
    if threads is None:
        return 0
    if isinstance(threads, (bool, np.bool_)) or not isinstance(threads, numbers.Integral):
        raise TypeError(f"threads must be a whole number or None, not {describe(threads)}")
    if threads < 1:
        raise ValueError(f"threads must be 1 or more, or None for every core, not {threads}")
    return min(int(threads), _MAX_THREADS)
