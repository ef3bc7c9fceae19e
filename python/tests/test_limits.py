"""feedzone.limits is feedzone-cli limits --format json, key for key and
value for value, on every ending and with a bulk density."""

import json

import numpy as np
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


def test_arrays_give_each_sets_limits():
    lengths = np.array([0.7, 0.74, 0.8, 8.0])
    densities = np.array([[0.55], [1.2]])
    table = feedzone.limits(LD=lengths, bulk_density=densities)
    assert isinstance(table, feedzone.Records) and table.shape == (2, 4)
    for index in np.ndindex(table.shape):
        alone = feedzone.limits(LD=lengths[index[1]], bulk_density=densities[index[0], 0])
        assert table[index] == alone
        assert table.run_status[index] == alone.run_status
        for name in ("pr_max", "ld_min", "B"):
            expected = np.nan if alone[name] is None else alone[name]
            np.testing.assert_array_equal(getattr(table, name)[index], expected)
        np.testing.assert_array_equal(
            table.cases.kg_per_h[index], [np.nan if case.kg_per_h is None else case.kg_per_h for case in alone.cases]
        )
    assert list(table.run_status[0]) == ["invalid operation in case 1", "case 1 negative", "ok", "ok"]


@pytest.mark.parametrize("value", [[[1], [1, 2]], [1, None], "52", {"N": 1}, [1, "2"]])
def test_values_that_are_not_numbers_are_type_errors(value):
    with pytest.raises(TypeError, match=r"limits\(\) argument N: .* not a number"):
        feedzone.limits(N=value)
