"""The parameters by symbol and by long name, their defaults, the values the
functions take and the exceptions for what they cannot take."""

import numpy as np
import pytest
from conftest import LONG_NAMES, assert_same_bits

import feedzone

ONE_SET_FUNCTIONS = [feedzone.limits, feedzone.report, feedzone.explain]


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


@pytest.mark.parametrize("function", [feedzone.evaluate, *ONE_SET_FUNCTIONS])
def test_unknown_and_twice_given_parameters_are_type_errors(function):
    with pytest.raises(TypeError, match=r"unknown parameter 'Q': use D, H, LD, S, b, N, PR, fba, fbc, fs or a long name"):
        function(Q=1)
    with pytest.raises(TypeError, match="unknown parameter 'f_bc'"):
        function(f_bc=1)
    with pytest.raises(TypeError, match="got N twice, as N and as screw_speed"):
        function(N=1, screw_speed=2)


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
    from fractions import Fraction

    assert feedzone.explain(N=Fraction(-1, 2)) == feedzone.explain(N=-0.5)
    assert_same_bits(feedzone.evaluate(N=np.float32(0.1)).Q, feedzone.evaluate(N=float(np.float32(0.1))).Q, "float32")


def test_shapes_that_do_not_broadcast_are_value_errors():
    with pytest.raises(ValueError, match=r"do not broadcast together: LD \(3,\), N \(4,\)"):
        feedzone.evaluate(N=[1, 2, 3, 4], LD=[1, 2, 3], fbc=0.5)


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
