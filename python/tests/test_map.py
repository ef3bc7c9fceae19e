"""feedzone.map gives feedzone-cli map's numbers and texts bit for bit, row for
row, with its axes; its faults are the CLI's, with the arguments named as the
function names them."""

import numpy as np
import pytest
from conftest import CASES, assert_rows_match, assert_same_bits, number

import feedzone

MAPS = [
    (("H", "0.1", "4", "9", "PR", "0.5", "1e40", "11"), {"log2": True}, {}),
    (("N", "10", "120", "5", "b", "0", "8", "7"), {}, {"D": "7"}),
    (("PR", "1", "1e30", "4", "fbc", "1.2", "0.2", "6"), {"log1": True}, {"LD": "2"}),
]


@pytest.mark.parametrize("axes, flags, held", MAPS, ids=[m[0][0] + "_" + m[0][4] for m in MAPS])
def test_the_clis_maps(cli, axes, flags, held):
    options = [text for name, value in held.items() for text in (f"{'-' if len(name) == 1 else '--'}{name}", value)]
    options += [f"--{flag}" for flag in flags]
    rows = cli.csv_rows("map", *options, "--", *axes)
    p1, lo1, hi1, n1, p2, lo2, hi2, n2 = axes
    for threads in (1, None):
        result = feedzone.map(
            p1, float(lo1), float(hi1), int(n1), p2, float(lo2), float(hi2), int(n2),
            threads=threads, **flags, **{name: float(value) for name, value in held.items()},
        )
        assert isinstance(result, feedzone.Map)
        assert result.shape == (int(n1), int(n2))
        assert result.Q.shape == (int(n1), int(n2), CASES)
        assert (result.p1, result.p2) == (p1, p2)
        assert_same_bits(np.repeat(result.axes[0], int(n2)), [number(row[p1]) for row in rows], p1)
        assert_same_bits(np.tile(result.axes[1], int(n1)), [number(row[p2]) for row in rows], p2)
        assert_rows_match(result, rows)


def test_the_frame_is_the_clis_csv(cli):
    rows = cli.csv_rows("map", "--bulk-density", "0.55", "--", "H", "0.1", "4", "6", "LD", "0.5", "3", "5")
    frame = feedzone.map("channel_height", 0.1, 4, 6, "LD", 0.5, 3, 5).to_frame(bulk_density=0.55)
    assert list(frame.columns) == list(rows[0])
    for column in frame.columns:
        if frame[column].dtype == object:
            assert list(frame[column]) == [row[column] for row in rows], column
        else:
            assert_same_bits(frame[column].to_numpy(), [number(row[column]) for row in rows], column)


@pytest.mark.parametrize(
    "arguments, keywords, cli_arguments, function_words",
    [
        (("N", 1, 2, 1, "PR", 1, 2, 3), {}, ("N", "1", "2", "1", "PR", "1", "2", "3"), "n1 must be a whole number from 2 to 10000000"),
        (("N", 1, 2, 3, "PR", 1, 2, -5), {}, None, "n2 must be a whole number from 2 to 10000000"),
        (("N", 1, 1, 3, "PR", 1, 2, 3), {}, ("N", "1", "1", "3", "PR", "1", "2", "3"), "lo1 and hi1 must differ"),
        (("N", 1, 2, 3, "PR", 0, 2, 3), {"log2": True}, ("--log2", "N", "1", "2", "3", "PR", "0", "2", "3"),
         "log2 needs lo2 and hi2 above 0"),
        (("N", 1, 2, 3, "screw_speed", 1, 2, 3), {}, ("N", "1", "2", "3", "screw-speed", "1", "2", "3"),
         "p1 and p2 must be two different parameters, not both N"),
    ],
)
def test_faults_in_the_clis_words(cli, arguments, keywords, cli_arguments, function_words):
    with pytest.raises(ValueError) as raised:
        feedzone.map(*arguments, **keywords)
    assert str(raised.value) == function_words
    if cli_arguments is not None:
        cli_words = cli.error("map", *cli_arguments)
        for cli_name, name in (("STEPS", "n"), ("FROM", "lo"), ("TO", "hi"), ("--log", "log"), ("P", "p")):
            cli_words = cli_words.replace(cli_name, name)
        # The command line reads its counts as texts and names the text it could not use.
        assert cli_words == function_words or cli_words.startswith(function_words + ", not '")


@pytest.mark.parametrize(
    "arguments, keywords, error, words",
    [
        (("N", 1, 2, 3, "PR", 1, 2, 3), {"N": 5}, TypeError, "map() got N, which cannot be given while N is mapped"),
        (("X", 1, 2, 3, "PR", 1, 2, 3), {}, TypeError, "map() got an unknown parameter 'X'"),
        (("N", 1, 2, 3.0, "PR", 1, 2, 3), {}, TypeError, "map() argument n1: 3.0 is not a whole number"),
        (("N", 1, 2, True, "PR", 1, 2, 3), {}, TypeError, "map() argument n1: True is not a whole number"),
        (("N", [1, 2], 2, 3, "PR", 1, 2, 3), {}, ValueError, "map() takes one value of lo1"),
        (("N", 1, 2, 3, "PR", 1, 2, 3), {"H": np.ones((2, 1, 1))}, ValueError, "map() takes one value of each held parameter"),
        (("N", float("nan"), 120, 3, "PR", 1, 10, 3), {}, ValueError, "map(): lo1 must be a finite number, not nan"),
        (("N", 1, float("inf"), 3, "PR", 1, 10, 3), {}, ValueError, "map(): hi1 must be a finite number, not inf"),
        (("N", 1, 120, 3, "PR", -float("inf"), 10, 3), {}, ValueError, "map(): lo2 must be a finite number, not -inf"),
        (("N", 1, 120, 3, "PR", 1, float("nan"), 3), {"log2": True}, ValueError, "map(): hi2 must be a finite number"),
    ],
)
def test_argument_faults(arguments, keywords, error, words):
    with pytest.raises(error) as raised:
        feedzone.map(*arguments, **keywords)
    assert str(raised.value).startswith(words)
