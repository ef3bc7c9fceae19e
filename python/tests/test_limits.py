"""feedzone.limits is feedzone-cli limits --format json, key for key and
value for value, on every ending and with a bulk density."""

import json

import pytest

import feedzone

SETS = [
    ({}, None),
    ({"LD": 0.74}, 0.55),
    ({"LD": 0.7}, None),
    ({"H": 3.25}, None),
    ({"PR": 0.5, "fs": 0.73}, 1.2),
    ({"N": 1e308}, 0.55),
    ({"LD": 400}, None),
    ({"fbc": 0.2235}, 1e-300),
]


def cli_options(params):
    return [text for name, value in params.items() for text in (f"{'-' if len(name) == 1 else '--'}{name}", repr(value))]


@pytest.mark.parametrize("params, density", SETS, ids=[f"{p}-{d}" for p, d in SETS])
def test_limits_are_the_clis(cli, params, density):
    options = cli_options(params) + ([] if density is None else ["--bulk-density", repr(density)])
    expected = cli.json("limits", "--format", "json", *options)
    actual = feedzone.limits(**params, bulk_density=density)
    assert json.dumps(actual) == json.dumps(expected)
    assert list(actual) == ["run_status", "reason", "validity", "B", "K", "c", "pr_max", "ln_pr_max", "ld_min", "cases"]


@pytest.mark.parametrize("density", [0, -0.55, "0.55", float("inf")])
def test_bulk_densities_that_are_not_are_refused(cli, density):
    if isinstance(density, str):
        with pytest.raises(TypeError, match="argument bulk_density"):
            feedzone.limits(bulk_density=density)
        return
    with pytest.raises(ValueError) as refused:
        feedzone.limits(bulk_density=density)
    if density == float("inf"):
        assert str(refused.value) == "bulk_density must be a positive number, not 'inf'"
    else:
        assert str(refused.value) == cli.error("limits", "--bulk-density", repr(density)).replace(
            "--bulk-density", "bulk_density"
        )
