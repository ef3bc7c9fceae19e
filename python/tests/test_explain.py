"""feedzone.explain gives feedzone-cli's reason for one set, and nothing for a
run that completes."""

import pytest

import feedzone

SETS = [{"LD": 0.74}, {"LD": 0.7}, {"H": 3.25}, {"PR": 0.5, "fs": 0.74}, {"N": 1e308}, {"fbc": 0.21}, {"N": -52}]


@pytest.mark.parametrize("params", SETS, ids=[repr(p) for p in SETS])
def test_the_clis_reason(cli, params):
    options = [text for name, value in params.items() for text in (f"{'-' if len(name) == 1 else '--'}{name}", repr(value))]
    reason = feedzone.explain(**params)
    assert reason == cli.json("limits", "--format", "json", *options)["reason"] != ""
    assert reason == feedzone.evaluate(**params).reason


def test_nothing_for_a_run_that_completes():
    assert feedzone.explain() == ""
    assert feedzone.explain(fs=-0.1) == "", "a completed run outside the physical range has no reason"
