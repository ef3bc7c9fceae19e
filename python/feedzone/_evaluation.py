"""The results of an evaluation of parameter sets, as arrays of the sets'
broadcast shape S."""

import numpy as np

from . import _arguments, _core

_CASES = 4
_RUN_STATUS = np.array(_core.run_status_texts, dtype=object)
_CASE_STATUS = np.array(_core.case_status_texts, dtype=object)
_VALIDITY = np.array(_core.validity_texts, dtype=object)


class Evaluation:
    """The results of feedzone.evaluate for parameter sets of shape S (() for
    one set); the last axis of the case arrays holds Cases 1 to 4.

    usable     the run completed and the set lies inside the model's physical
               range, shape S: the sets whose numbers describe a zone; filter by it
    Q          output, cm3/s, shape S + (4,); NaN where the case faulted
    phi        conveying angle, rad, shape S + (4,); NaN where the case faulted
    phi_deg    conveying angle, degrees, as feedzone-cli's tables give it
    case_status  "ok" or the fault kind per case, shape S + (4,)
    run_status "ok", "case 1 negative", "invalid operation in case 1", ..., shape S
    ok         the run completed (run_status == "ok"), shape S, inside the
               physical range or not: a completed set outside it has outputs
               that mean nothing physical
    valid      the set lies in the model's physical range, shape S
    validity   the condition of the physical range the set breaks first, '' where valid
    reason     the explanation of each run that did not complete, '' where it did
    parameters the ten parameters by symbol, each broadcast to S, as they were evaluated
    kg_per_h(bulk_density)  the mass output, kg/h, shape S + (4,)
    to_frame(bulk_density=None)  a pandas DataFrame with one row per set

    Texts are numpy arrays of str objects (one shared object per distinct text);
    for one set they are plain values. The parameters are copies taken when the
    call began: changing the arrays given changes no result.
    """

    __slots__ = (
        "_arrays", "_shape", "_Q", "_phi", "_case_codes", "_run_codes", "_validity_codes", "_cache", "_index", "_extra"
    )

    def __init__(self, arrays, shape, results, index=None, extra=None):
        self._arrays = arrays
        self._shape = shape
        self._Q, self._phi, self._case_codes, self._run_codes, self._validity_codes = results
        for array in results:
            array.flags.writeable = False
        self._cache = {}
        self._index = index
        self._extra = extra or {}

    @property
    def shape(self):
        """S, the broadcast shape of the parameters."""
        return self._shape

    @property
    def size(self):
        """The number of parameter sets."""
        return self._run_codes.size

    @property
    def Q(self):
        """Volumetric output per case, cm3/s, shape S + (4,); NaN where the case faulted."""
        return self._Q

    @property
    def phi(self):
        """Conveying angle per case, rad, shape S + (4,); NaN where the case faulted."""
        return self._phi

    @property
    def phi_deg(self):
        """Conveying angle per case, degrees, shape S + (4,); NaN where the case faulted."""
        if "phi_deg" not in self._cache:
            self._cache["phi_deg"] = _core.degrees(self._phi)
        return self._cache["phi_deg"]

    @property
    def case_status(self):
        """Per case "ok" or the fault kind ("division by zero", "invalid operation", "overflow")."""
        return _CASE_STATUS[self._case_codes]

    @property
    def run_status(self):
        """Per set "ok", "case 1 negative", or the fault and its stage, as "invalid operation in case 1"."""
        return _RUN_STATUS[self._run_codes]

    @property
    def usable(self):
        """Per set whether the run completed inside the model's physical range:
        ok and valid. The filter for the sets whose outputs describe a zone."""
        return ((self._run_codes == 0) & (self._validity_codes == 0))[()]

    @property
    def ok(self):
        """Per set whether the run completed, inside the physical range or
        outside it; usable keeps only the sets inside."""
        return (self._run_codes == 0)[()]

    @property
    def valid(self):
        """Per set whether it lies in the model's physical range."""
        return (self._validity_codes == 0)[()]

    @property
    def validity(self):
        """Per set the condition of the physical range it breaks first, as "0 < H < D/2"; '' where valid."""
        return _VALIDITY[self._validity_codes]

    @property
    def reason(self):
        """Per set the explanation of a run that did not complete; '' where it did."""
        return self._reasons()[()]

    def _reasons(self):
        """The explanations as an array of shape S."""
        if "reason" not in self._cache:
            indices, texts = _core.explain_stopped(self._arrays, self._run_codes)
            reasons = np.full(self._shape, "", dtype=object)
            reasons.reshape(-1)[indices] = texts
            reasons.flags.writeable = False
            self._cache["reason"] = reasons
        return self._cache["reason"]

    @property
    def parameters(self):
        """The ten parameters by symbol, each a read-only array broadcast to S:
        the values evaluated, copied when the call began."""
        return dict(zip(_arguments.PARAMETERS, self._arrays))

    def kg_per_h(self, bulk_density):
        """The mass output per case, kg/h, at a bulk density in g/cm3 (a number, or
        an array that broadcasts to S): Q * bulk_density * 3.6; NaN where the case
        faulted, infinite where it lies beyond the range of doubles."""
        density = _arguments.array_argument("kg_per_h", "bulk_density", bulk_density)
        fault = _core.bulk_density_fault(density)
        if fault is not None:
            raise ValueError(fault)
        if density.ndim != 0:
            try:
                density = np.broadcast_to(density, self._shape)
            except ValueError:
                raise ValueError(
                    f"kg_per_h(): bulk_density of shape {density.shape} does not broadcast to the sets' shape {self._shape}"
                ) from None
        return _core.mass_outputs(self._Q, np.ascontiguousarray(density))

    def to_frame(self, bulk_density=None):
        """A pandas DataFrame, one row per set in C order: the ten parameters,
        the columns of a DataFrame given to evaluate that name no parameter, per
        case phi{i}_deg, Q{i}_cm3_per_s (with a bulk density in g/cm3, a number
        or one per set, also mass{i}_kg_per_h; without, that of a bulk_density
        column given to evaluate) and status{i}, then run_status,
        reason, usable, valid and validity, the columns named as feedzone-cli's
        batch names them. Sets given as pandas Series of one index keep it."""
        try:
            import pandas
        except ImportError as error:
            raise ImportError("Evaluation.to_frame() needs pandas (Debian: python3-pandas)") from error
        if bulk_density is None:
            bulk_density = self._extra.get("bulk_density")
        columns = {name: np.reshape(array, -1) for name, array in self.parameters.items()}
        columns.update(self._extra)
        self._add_result_columns(columns, bulk_density)
        columns["usable"] = np.reshape(self.usable, -1)
        columns["valid"] = (self._validity_codes == 0).reshape(-1)
        columns["validity"] = _VALIDITY[self._validity_codes.reshape(-1)]
        return pandas.DataFrame(columns, index=self._index)

    def _add_result_columns(self, columns, bulk_density=None):
        """Per case phi{i}_deg, Q{i}_cm3_per_s (with a bulk density also
        mass{i}_kg_per_h) and status{i}, then run_status and reason, as the
        columns of feedzone-cli's CSV, one row per set in C order."""
        phi = self.phi_deg.reshape(-1, _CASES)
        Q = self._Q.reshape(-1, _CASES)
        mass = None if bulk_density is None else self.kg_per_h(bulk_density).reshape(-1, _CASES)
        status = _CASE_STATUS[self._case_codes].reshape(-1, _CASES)
        for case in range(_CASES):
            columns[f"phi{case + 1}_deg"] = phi[:, case]
            columns[f"Q{case + 1}_cm3_per_s"] = Q[:, case]
            if mass is not None:
                columns[f"mass{case + 1}_kg_per_h"] = mass[:, case]
            columns[f"status{case + 1}"] = status[:, case]
        columns["run_status"] = _RUN_STATUS[self._run_codes.reshape(-1)]
        columns["reason"] = self._reasons().reshape(-1)

    def _counts(self):
        ok = self._run_codes == 0
        valid = self._validity_codes == 0
        usable = int(np.count_nonzero(ok & valid))
        completed = int(np.count_nonzero(ok))
        return (
            f"{usable} usable, {completed - usable} completed outside the physical range, "
            f"{self.size - completed} stopped"
        )

    def __repr__(self):
        return (
            f"<feedzone.Evaluation of {self.size} set{'' if self.size == 1 else 's'}, shape {self._shape}: "
            f"{self._counts()}>"
        )
