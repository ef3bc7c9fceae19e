"""The parameters by symbol and by long name, their defaults, the values the
functions take and the exceptions for what they cannot take."""

from decimal import Decimal
from fractions import Fraction

import numpy as np
import pytest
from conftest import LONG_NAMES, assert_same_bits

import feedzone

ONE_SET_FUNCTIONS = [feedzone.report, feedzone.explain]


def test_parameters_and_defaults():
    assert feedzone.PARAMETERS == ("D", "H", "LD", "S", "b", "N", "PR", "fba", "fbc", "fs")
    assert feedzone.DEFAULTS == {
        "D": 6.5, "H": 1.4, "LD": 8.0, "S": 6.5, "b": 0.65, "N": 52.0, "PR": 1000.0, "fba": 0.25, "fbc": 0.75, "fs": 0.25
    }
    assert len(feedzone.CASE_NAMES) == 4
    assert [name.split(":")[0] for name in feedzone.CASE_NAMES] == ["Case 1", "Case 2", "Case 3", "Case 4"]


@pytest.mark.parametrize("symbol", LONG_NAMES)
def test_a_long_name_is_its_symbol(symbol):
    value = feedzone.DEFAULTS[symbol] * 0.9
    by_symbol = feedzone.evaluate(**{symbol: value})
    by_long_name = feedzone.evaluate(**{LONG_NAMES[symbol]: value})
    assert_same_bits(by_long_name.Q, by_symbol.Q, symbol)
    assert feedzone.explain(**{LONG_NAMES[symbol]: -1}) == feedzone.explain(**{symbol: -1})
    assert feedzone.evaluate(**{symbol: feedzone.DEFAULTS[symbol]}).Q.tolist() == feedzone.evaluate().Q.tolist()


@pytest.mark.parametrize("function", [feedzone.evaluate, feedzone.limits, *ONE_SET_FUNCTIONS])
def test_unknown_and_twice_given_parameters_are_type_errors(function):
    with pytest.raises(TypeError, match=r"unknown parameter 'Q': use D, H, LD, S, b, N, PR, fba, fbc, fs or a long name"):
        function(Q=1)
    for name, near in (("fcb", "fba or fbc"), ("fbcc", "fbc"), ("F_BA", "fba"), ("screwspeed", "N"), ("ld", "LD"),
                       ("barrel_friction", "fba or fbc")):
        with pytest.raises(TypeError, match=rf"unknown parameter '{name}' \(did you mean {near}\?\)"):
            function(**{name: 1})
    with pytest.raises(TypeError, match="got N twice, as N and as screw_speed"):
        function(N=1, screw_speed=2)
    with pytest.raises(TypeError, match="got fbc twice, as fbc and as f_bc"):
        function(fbc=1, f_bc=2)


def test_the_symbols_of_the_models_document_are_understood():
    for spelling, symbol in (("f_ba", "fba"), ("f_bc", "fbc"), ("f_s", "fs")):
        assert_same_bits(feedzone.evaluate(**{spelling: 0.3}).Q, feedzone.evaluate(**{symbol: 0.3}).Q, spelling)


@pytest.mark.parametrize(
    "value", ["52", b"52", None, "fast", [1, "2"], [1, None], 1 + 2j, True, np.bool_(True), {"N": 1}, [[1], [1, 2]]]
)
@pytest.mark.parametrize("function", [feedzone.evaluate, *ONE_SET_FUNCTIONS])
def test_values_that_are_not_numbers_are_type_errors(function, value):
    with pytest.raises(TypeError, match=r"argument N: .* is not a number"):
        function(N=value)


def test_numbers_of_any_kind_are_read_as_doubles():
    expected = feedzone.evaluate(N=[30.0, 60.0]).Q
    for value in ([30, 60], np.array([30, 60], dtype=np.int8), np.array([30, 60], dtype=np.float32),
                  np.array([30, 60], dtype=">f8"), np.array([30, 60], dtype=np.uint64), (30, 60.0)):
        assert_same_bits(feedzone.evaluate(N=value).Q, expected, repr(value))
    unaligned = np.zeros(8 * 2 + 1, dtype=np.uint8)[1:].view(np.float64)
    unaligned[:] = [30, 60]
    assert not unaligned.flags.aligned
    assert_same_bits(feedzone.evaluate(N=unaligned).Q, expected, "an unaligned array")
    assert feedzone.explain(N=Fraction(-1, 2)) == feedzone.explain(N=-0.5)
    assert_same_bits(feedzone.evaluate(N=np.float32(0.1)).Q, feedzone.evaluate(N=float(np.float32(0.1))).Q, "float32")


def test_shapes_that_do_not_broadcast_are_value_errors():
    with pytest.raises(ValueError, match=r"do not broadcast together: LD \(3,\), N \(4,\)"):
        feedzone.evaluate(N=[1, 2, 3, 4], LD=[1, 2, 3], fbc=0.5)


@pytest.mark.parametrize(
    "value, expected",
    [(Decimal("60"), 60.0), (Fraction(121, 2), 60.5), (np.float32(0.5), float(np.float32(0.5))), (Decimal("-0"), -0.0),
     ([Decimal("30"), Fraction(1, 4)], [30.0, 0.25]), (np.array([Decimal("1.5")], dtype=object), [1.5])],
)
def test_real_numbers_of_any_type_are_read(value, expected):
    assert_same_bits(feedzone.evaluate(N=value).parameters["N"], expected, repr(value))
    assert_same_bits(feedzone.evaluate(N=value).Q, feedzone.evaluate(N=expected).Q, repr(value))


@pytest.mark.parametrize(
    "value, words",
    [
        (10**400, "evaluate() argument N: an int of 401 digits lies beyond the range of doubles"),
        (-(10**309), "evaluate() argument N: an int of 310 digits lies beyond the range of doubles"),
        (Decimal("1e400"), "evaluate() argument N: Decimal('1E+400') lies beyond the range of doubles"),
        (Fraction(10**400, 3), "evaluate() argument N: a Fraction lies beyond the range of doubles"),
        ([1, 10**400], "evaluate() argument N: an int of 401 digits lies beyond the range of doubles"),
    ],
)
def test_finite_numbers_beyond_the_doubles_are_value_errors(value, words):
    with pytest.raises(ValueError) as refused:
        feedzone.evaluate(N=value)
    assert str(refused.value) == words
    assert feedzone.evaluate(N=Decimal("Infinity")).run_status == "invalid operation in geometry"


def test_a_message_shows_a_short_text_of_what_it_was_given():
    pandas = pytest.importorskip("pandas")
    with_hole = pandas.Series(np.arange(1000.0)).astype("Float64")
    with_hole[3] = pandas.NA
    with pytest.raises(TypeError) as refused:
        feedzone.evaluate(N=with_hole)
    assert str(refused.value) == (
        "evaluate() argument N: element 3 of a Series is not a number: <NA> "
        "(NaN marks a set to leave out: it is evaluated as an invalid operation)"
    )
    for call in (lambda: feedzone.solve("N", with_hole, 3, case=1, target=3),
                 lambda: feedzone.map("N", 1, 2, with_hole, "PR", 1, 2, 3),
                 lambda: feedzone.uncertainty({"N": with_hole}),
                 lambda: feedzone.uncertainty(with_hole),
                 lambda: feedzone.evaluate(threads=with_hole),
                 lambda: feedzone.solve("N", 1, 2, case=with_hole, target=3),
                 lambda: feedzone.evaluate(**{"x" * 500: 1})):
        with pytest.raises((TypeError, ValueError)) as refused:
            call()
        assert len(str(refused.value)) < 300 and "\n" not in str(refused.value), str(refused.value)


def test_masked_arrays_with_masked_entries_are_refused():
    masked = np.ma.masked_array([52.0, -1.0], mask=[False, True])
    with pytest.raises(ValueError, match=r"argument N: a masked array with masked entries; .* N.filled\(np.nan\)"):
        feedzone.evaluate(N=masked)
    assert_same_bits(feedzone.evaluate(N=np.ma.masked_array([52.0, 30.0])).Q, feedzone.evaluate(N=[52.0, 30.0]).Q, "")
    filled = feedzone.evaluate(N=masked.filled(np.nan))
    assert list(filled.run_status) == ["ok", "invalid operation in geometry"]


@pytest.mark.parametrize(
    "call, words",
    [
        (lambda v: feedzone.uncertainty({"fbc": ("uniform", 0.6, 0.9)}, samples=10, sobol=v), "uncertainty(): sobol"),
        (lambda v: feedzone.solve("N", 1, 500, case=1, target=50, log=v), "solve(): log"),
        (lambda v: feedzone.solve("N", 1, 500, case=1, target=50, outside_range=v), "solve(): outside_range"),
        (lambda v: feedzone.map("N", 1, 2, 3, "PR", 1, 2, 3, log1=v), "map(): log1"),
        (lambda v: feedzone.map("N", 1, 2, 3, "PR", 1, 2, 3, log2=v), "map(): log2"),
    ],
)
@pytest.mark.parametrize("value", ["false", "True", 1, 0, None, [True]])
def test_flags_are_true_or_false_only(call, words, value):
    with pytest.raises(TypeError) as refused:
        call(value)
    assert str(refused.value).startswith(f"{words} must be True or False, not ")
    call(np.bool_(False))


def test_the_evaluation_keeps_what_it_evaluated():
    speeds = np.array([60.0, 52.0])
    frictions = np.array([[0.75], [0.5]])
    result = feedzone.evaluate(N=speeds, fbc=frictions)
    frame_before = result.to_frame()
    speeds[0] = np.nan
    frictions[:] = -1
    assert result.parameters["N"].tolist() == [[60.0, 52.0], [60.0, 52.0]]
    assert result.parameters["fbc"].tolist() == [[0.75, 0.75], [0.5, 0.5]]
    assert list(result.reason.reshape(-1)) == ["", "", "", ""]
    assert result.to_frame().equals(frame_before)
    for array in (*result.parameters.values(), result.Q, result.phi):
        with pytest.raises(ValueError, match="read-only"):
            array[...] = 0


@pytest.mark.parametrize("function", ONE_SET_FUNCTIONS)
def test_functions_of_one_set_take_numbers_only(function):
    with pytest.raises(ValueError, match=r"takes one value of LD, not an array of shape \(2,\)"):
        function(LD=[1, 2])
    with pytest.raises(TypeError):
        function(8.0)


def test_thread_counts():
    assert_same_bits(feedzone.evaluate(N=np.arange(5000.0), threads=3).Q, feedzone.evaluate(N=np.arange(5000.0)).Q, "")
    for threads, error in ((0, ValueError), (-1, ValueError), (1.5, TypeError), ("2", TypeError), (True, TypeError)):
        with pytest.raises(error, match="threads must be"):
            feedzone.evaluate(threads=threads)
    assert feedzone.evaluate(threads=10**30).run_status == "ok"
