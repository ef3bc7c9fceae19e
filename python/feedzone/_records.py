"""The results of one question as objects: each field an attribute and, as
the dicts of feedzone-cli's JSON name them, an item. They are dicts, so that
json.dumps writes feedzone-cli's very object."""


class Record(dict):
    """A dict whose keys read as attributes too: r.pr_max is r["pr_max"]."""

    __slots__ = ()

    def __getattr__(self, name):
        try:
            return self[name]
        except KeyError:
            raise AttributeError(f"{type(self).__name__!r} object has no attribute {name!r}") from None

    def __dir__(self):
        return sorted({*super().__dir__(), *self})


class ZoneCase(Record):
    """One case of a zone's limits: case, flight, root, pressure, M, phi_deg,
    Q_cm3_per_s, Q_cm3_per_rev, kg_per_h, g_per_rev, status; None where a value
    does not exist."""

    __slots__ = ()


class Limits(Record):
    """What the zone of one parameter set can do, as feedzone-cli limits
    --format json: run_status, reason, validity, B, K, c, pr_max, ln_pr_max,
    ld_min and cases (four ZoneCase); None where a value does not exist."""

    __slots__ = ()


class Solution(Record):
    """The value solve found, as feedzone-cli solve --format json: param,
    value, case, Q_cm3_per_s, kg_per_h, iterations, validity."""

    __slots__ = ()


class ParameterSensitivity(Record):
    """One parameter's row of a sensitivity: param, value, value_low,
    value_high, elasticity, Q_low, Q_high (four each), status_low, status_high,
    case_status_low, case_status_high, validity_low, validity_high."""

    __slots__ = ()


class Sensitivity(Record):
    """feedzone-cli sensitivity --format json: case, change, Q, status,
    case_status, validity, by_swing and parameters (ParameterSensitivity, in
    the order of PARAMETERS)."""

    __slots__ = ()


class CaseStatistics(Record):
    """One case of an uncertainty summary: case, count, mean, sd, p5, p50, p95
    (cm3/s) and with a bulk density kg_per_h_p5, kg_per_h_p50, kg_per_h_p95."""

    __slots__ = ()


class UncertaintySummary(Record):
    """feedzone-cli uncertainty --format json: samples, seed, sobol, vary,
    completed, faulted, rejected, invalid, shares, bulk_density and cases
    (CaseStatistics)."""

    __slots__ = ()


def limits(fields):
    return Limits(fields, cases=[ZoneCase(row) for row in fields["cases"]])


def solution(fields):
    return Solution(fields)


def sensitivity(fields):
    return Sensitivity(fields, parameters=[ParameterSensitivity(row) for row in fields["parameters"]])


def uncertainty_summary(fields):
    return UncertaintySummary(
        fields,
        vary=[Record(item) for item in fields["vary"]],
        shares=Record(fields["shares"]),
        cases=[CaseStatistics(row) for row in fields["cases"]],
    )


class Records:
    """The results of one question asked of each set of the broadcast shape S,
    as limits and solve give them for arrays: each field an array of shape S
    (numbers as float64 with NaN where a value does not exist, whole numbers as
    int64, texts and None as objects), a list of four per set (the cases) as
    Records of shape S + (4,); records[i] is the result of set i, as the
    function gives it for one set, and to_frame() one row per set."""

    __slots__ = ("_kind", "_shape", "_records", "_fields")

    def __init__(self, kind, shape, records):
        self._kind = kind
        self._shape = tuple(shape)
        self._records = records
        self._fields = {}

    @property
    def shape(self):
        """S, the broadcast shape of the arguments."""
        return self._shape

    @property
    def size(self):
        """The number of sets."""
        return len(self._records)

    def __len__(self):
        if not self._shape:
            raise TypeError(f"len() of a {self._kind} of one set")
        return self._shape[0]

    def __getitem__(self, index):
        """The record of one set, or the Records of a part of the sets."""
        import numpy as np

        places = np.arange(len(self._records)).reshape(self._shape)[index]
        if np.ndim(places) == 0:
            return self._records[int(places)]
        return Records(self._kind, places.shape, [self._records[i] for i in places.reshape(-1)])

    def __iter__(self):
        for place in range(len(self)):
            yield self[place]

    def keys(self):
        return list(self._records[0]) if self._records else []

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)
        if name not in self._fields:
            if not self._records or name not in self._records[0]:
                raise AttributeError(f"{self._kind} has no field {name!r}")
            self._fields[name] = self._field(name)
        return self._fields[name]

    def __dir__(self):
        return sorted({*super().__dir__(), *self.keys()})

    def _field(self, name):
        import numpy as np

        values = [record[name] for record in self._records]
        if values and all(isinstance(value, list) and value and isinstance(value[0], dict) for value in values):
            width = len(values[0])
            return Records(name, (*self._shape, width), [item for value in values for item in value])
        if all(isinstance(value, int) and not isinstance(value, bool) for value in values):
            array = np.array(values, dtype=np.int64)
        elif all(value is None or (isinstance(value, (int, float)) and not isinstance(value, bool)) for value in values):
            array = np.array([np.nan if value is None else value for value in values], dtype=np.float64)
        elif all(isinstance(value, bool) for value in values):
            array = np.array(values, dtype=bool)
        else:
            array = np.empty(len(values), dtype=object)
            array[:] = values
        array = array.reshape(self._shape)
        array.flags.writeable = False
        return array

    def to_frame(self):
        """A pandas DataFrame, one row per set in C order: each field that holds
        one value per set."""
        try:
            import pandas
        except ImportError as error:
            raise ImportError(f"{self._kind}.to_frame() needs pandas (Debian: python3-pandas)") from error
        columns = {}
        for name in self.keys():
            field = getattr(self, name)
            if not isinstance(field, Records):
                columns[name] = field.reshape(-1)
        return pandas.DataFrame(columns)

    def __repr__(self):
        return f"<feedzone.Records of {self._kind}, shape {self._shape}: {', '.join(self.keys())}>"
