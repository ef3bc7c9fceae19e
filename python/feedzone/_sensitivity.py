"""Which input moves the output most: feedzone-cli sensitivity as a function."""

from . import _arguments, _core, _records


def sensitivity(*, case=1, change=0.1, **params):
    """For each of the ten parameters p, the elasticity d ln Q / d ln p of each
    case's output at this set and the outputs with p changed to p(1 - change)
    and p(1 + change): a Sensitivity, the dict of feedzone-cli sensitivity
    --format json whose keys are attributes too, the same numbers bit for bit. change is a fraction above 0 and below 1 (0.1 is
    feedzone-cli's --change 10%); case (1 to 4) orders by_swing, its parameters'
    symbols by the swing of that case's output, the largest first.

    Keys: case, change, Q (the four base outputs), status, case_status and
    validity of the base set, by_swing, and parameters, in the order of
    PARAMETERS, each with param, value, value_low, value_high, elasticity,
    Q_low and Q_high (four each), status_low and status_high (the run's status),
    case_status_low and case_status_high (four each), validity_low and
    validity_high. None where a case faults, where an elasticity is undefined
    (Q 0, a fault or a change of sign within the step) and for a validity inside
    the physical range; at p = 0 the elasticity is 0.

{parameters}
    """
    case_number = _arguments.case_number(case, "sensitivity")
    fraction = _arguments.number_argument("sensitivity", "change", change)
    values = _arguments.parameter_values(params, "sensitivity")
    return _records.sensitivity(_core.sensitivity(values, case_number - 1, fraction))
