"""feedzone.sensitivity is feedzone-cli sensitivity --format json, bit for bit,
on sets whose sides fault or leave the physical range; its arguments are
refused as the package's other functions refuse them, with feedzone-cli's words."""

import json

import pytest

from conftest import LONG_NAMES

import feedzone

SETS = [
    ({}, 1, 0.1),
    ({"fbc": 0.22}, 3, 0.2),
    ({"b": 0.0, "fs": 0.0}, 2, 0.5),
    ({"D": 1.05}, 1, 0.1),
    ({"PR": 5.3e31}, 4, 0.003),
    ({"N": 0.0}, 1, 0.9999999999999999),
]


def cli_options(params):
    return [text for name, value in params.items() for text in (f"{'-' if len(name) == 1 else '--'}{name}", repr(value))]


@pytest.mark.parametrize("params, case, change", SETS, ids=[f"{p}-{c}-{r}" for p, c, r in SETS])
def test_sensitivity_is_the_clis(cli, params, case, change):
    expected = cli.json(
        "sensitivity", "--format", "json", "--case", case, "--change", f"{change * 100!r}%", *cli_options(params)
    )
    actual = feedzone.sensitivity(case=case, change=change, **params)
    assert json.dumps(actual) == json.dumps(expected)
    assert list(actual) == ["case", "change", "Q", "status", "case_status", "validity", "by_swing", "parameters"]
    assert [row["param"] for row in actual["parameters"]] == list(feedzone.PARAMETERS)


def test_long_names_and_defaults_give_the_same_object():
    long_named = feedzone.sensitivity(**{LONG_NAMES["fbc"]: 0.5, LONG_NAMES["N"]: 30})
    assert long_named == feedzone.sensitivity(fbc=0.5, N=30)
    assert long_named["case"] == 1 and long_named["change"] == 0.1


@pytest.mark.parametrize(
    "arguments, error, words",
    [
        ({"speed": 3}, TypeError, "sensitivity() got an unknown parameter 'speed'"),
        ({"N": 3, "screw_speed": 4}, TypeError, "sensitivity() got N twice"),
        ({"N": "3"}, TypeError, "sensitivity() argument N"),
        ({"N": [1, 2]}, ValueError, "sensitivity() takes one value of N"),
        ({"case": 5}, ValueError, "sensitivity(): case must be 1, 2, 3 or 4, not 5"),
        ({"case": 1.0}, TypeError, "sensitivity(): case must be 1, 2, 3 or 4, not 1.0"),
        ({"change": "10%"}, TypeError, "sensitivity() argument change"),
        ({"change": 1.0}, ValueError, "change must lie above 0 and below 1 (a fraction, as 0.1), not '1'"),
        ({"change": 0}, ValueError, "change must lie above 0 and below 1 (a fraction, as 0.1), not '0'"),
        ({"change": float("nan")}, ValueError, "change must lie above 0 and below 1 (a fraction, as 0.1), not 'nan'"),
    ],
)
def test_arguments_are_refused_in_the_packages_words(arguments, error, words):
    with pytest.raises(error) as refused:
        feedzone.sensitivity(**arguments)
    assert str(refused.value).startswith(words), str(refused.value)


def test_a_change_out_of_range_has_the_clis_words(cli):
    message = cli.error("sensitivity", "--change", "150%")
    refused = pytest.raises(ValueError, feedzone.sensitivity, change=1.5)
    assert message == "--change must lie above 0 and below 100 (a percentage, as 10%), not '150%'"
    assert str(refused.value) == "change must lie above 0 and below 1 (a fraction, as 0.1), not '1.5'"


def test_help_names_the_parameters():
    assert "fbc  barrel_friction_circum" in feedzone.sensitivity.__doc__
    assert feedzone.sensitivity.__module__ == "feedzone"
