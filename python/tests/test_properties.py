"""Properties over generated inputs, where examples would miss the edges:
arrays of any shape, order and stride broadcast together give each set the
numbers it gets alone; and for any one set, including values that are not
finite, extreme or subnormal, the functions of one set agree with the
evaluation: the same ending, reason, validity and outputs, and a report
exactly where the run completes."""

import warnings

import numpy as np
from conftest import assert_same_bits
from hypothesis import given, settings
from hypothesis import strategies as st
from hypothesis.extra import numpy as hnp

import feedzone

VALUES = st.one_of(
    st.floats(allow_nan=True, allow_infinity=True),
    st.floats(min_value=-2, max_value=12),
    st.sampled_from([0.0, -0.0, 0.74, 0.7, 1.0, 5e-324, 1e308]),
)
NAMES = st.lists(st.sampled_from(feedzone.PARAMETERS), min_size=1, max_size=4, unique=True)


@st.composite
def strided_arrays(draw, shape):
    """An array of the shape laid out by a draw: C or Fortran order, reversed
    axes, a step through a larger array."""
    values = draw(hnp.arrays(np.float64, shape, elements=VALUES))
    if draw(st.booleans()):
        values = np.asfortranarray(values)
    if values.ndim and draw(st.booleans()):
        step = draw(st.sampled_from([2, -1, -3]))
        spread = np.zeros(tuple(extent * abs(step) for extent in shape))
        window = tuple(slice(None, None, step) for _ in shape)
        spread[window] = values
        values = spread[window]
    return values


@settings(max_examples=150, deadline=None)
@given(names=NAMES, shapes=hnp.mutually_broadcastable_shapes(num_shapes=4, max_dims=3, max_side=4), data=st.data())
def test_any_layout_gives_each_set_its_own_numbers(names, shapes, data):
    arrays = {name: data.draw(strided_arrays(shape)) for name, shape in zip(names, shapes.input_shapes)}
    threads = data.draw(st.sampled_from([1, 2, None]))
    result = feedzone.evaluate(threads=threads, **arrays)
    expected_shape = np.broadcast_shapes(*(array.shape for array in arrays.values()))
    assert result.shape == expected_shape
    flat = feedzone.evaluate(**{name: np.broadcast_to(a, expected_shape).reshape(-1).copy() for name, a in arrays.items()})
    assert_same_bits(result.Q.reshape(-1, 4), flat.Q, "Q")
    assert_same_bits(result.phi.reshape(-1, 4), flat.phi, "phi")
    assert list(np.reshape(result.run_status, -1)) == list(flat.run_status)
    assert list(np.reshape(result.validity, -1)) == list(flat.validity)
    assert list(np.reshape(result.reason, -1)) == list(flat.reason)
    if result.size:
        index = data.draw(st.integers(0, result.size - 1))
        alone = feedzone.evaluate(**{name: values[index] for name, values in flat.parameters.items()})
        assert_same_bits(result.Q.reshape(-1, 4)[index], alone.Q, "one set")


@settings(max_examples=300, deadline=None)
@given(params=st.dictionaries(st.sampled_from(feedzone.PARAMETERS), VALUES, max_size=4))
def test_the_functions_of_one_set_agree_with_the_evaluation(params):
    evaluation = feedzone.evaluate(**params)
    assert feedzone.explain(**params) == evaluation.reason
    limits = feedzone.limits(**params)
    assert limits["run_status"] == evaluation.run_status
    assert limits["reason"] == evaluation.reason
    assert (limits["validity"] or "") == evaluation.validity
    for case, figures in enumerate(limits["cases"]):
        assert figures["status"] == evaluation.case_status[case]
        if figures["Q_cm3_per_s"] is not None:
            assert_same_bits(figures["Q_cm3_per_s"], evaluation.Q[case], f"case {case + 1}")
    finite = all(np.isfinite(value) for value in params.values())
    try:
        with warnings.catch_warnings(record=True) as warned:
            warnings.simplefilter("always")
            report = feedzone.report(**params)
    except feedzone.RunError as stopped:
        assert finite and not evaluation.ok
        assert stopped.ending == evaluation.run_status and stopped.reason == evaluation.reason
    except ValueError as refused:
        assert not finite, refused
    else:
        assert evaluation.ok and report.endswith(b"and no pressure rise\r\n")
        assert [w.category for w in warned] == ([] if evaluation.valid else [feedzone.OutsideRangeWarning])
