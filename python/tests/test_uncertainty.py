"""feedzone.uncertainty gives feedzone-cli uncertainty's numbers for the same
seed: its JSON as the summary, its CSV's samples as the arrays; the statistics
are numpy's over the completed samples; the thread count changes nothing; a
distribution that cannot be drawn is a ValueError in the CLI's words."""

import csv
import math

import numpy as np
import pytest

import feedzone
from conftest import assert_same_bits, number

# (vary, options): every distribution, both sequences, ranges that reach
# faulted, rejected and invalid samples, a bulk density and a held parameter.
RUNS = [
    ({"fbc": ("uniform", 0.6, 0.9)}, {}),
    ({"fbc": ("uniform", -0.05, 0.9), "S": ("triangular", -0.5, 6.5, 7.0)}, {"samples": 3000, "seed": 11}),
    ({"fs": ("normal", 0.1, 0.2), "fba": ("triangular", 0.1, 0.3, 0.35)}, {"samples": 2000, "sobol": True}),
    ({"barrel_friction_circum": ("normal", 0.7, 0.1)}, {"samples": 500, "bulk_density": 0.55, "N": 80}),
]


def cli_arguments(vary, options):
    arguments = []
    for name, (kind, *values) in vary.items():
        arguments += ["--vary", f"{name.replace('_', '-')}={kind}:" + ":".join(repr(float(v)) for v in values)]
    for name, value in options.items():
        if name == "sobol":
            arguments.append("--sobol")
        elif name in ("samples", "seed", "bulk_density"):
            arguments += ["--" + name.replace("_", "-"), repr(value)]
        else:
            arguments += [f"{'-' if len(name) == 1 else '--'}{name}", repr(value)]
    return arguments


@pytest.mark.parametrize("vary, options", RUNS, ids=[",".join(v) for v, _ in RUNS])
def test_samples_and_summary_are_the_clis(cli, tmp_path, vary, options):
    csv_file = tmp_path / "samples.csv"
    arguments = cli_arguments(vary, options)
    expected = cli.json("uncertainty", "--format", "json", "--csv", csv_file, *arguments)
    result = feedzone.uncertainty(vary, **options)
    assert result.summary == expected

    with open(csv_file, newline="") as file:
        rows = list(csv.DictReader(file))
    assert len(rows) == result.Q.shape[0] == expected["samples"]
    assert list(result.drawn) == [item["param"] for item in expected["vary"]]
    for name, values in result.drawn.items():
        assert_same_bits(values, [number(row[name]) for row in rows], name)
    for case in range(4):
        assert_same_bits(result.Q[:, case], [number(row[f"Q{case + 1}_cm3_per_s"]) for row in rows], f"Q{case + 1}")
    assert list(result.run_status) == [row["run_status"] for row in rows]
    assert list(result.validity) == [row["validity"] for row in rows]
    assert list(result.counted_as) == [row["counted_as"] for row in rows]
    assert list(result.valid) == [row["validity"] == "" for row in rows]


def test_statistics_are_numpys_over_the_completed_samples():
    result = feedzone.uncertainty(
        {"fbc": ("uniform", -0.05, 0.9), "S": ("triangular", -0.5, 6.5, 7.0)}, samples=20000, seed=5
    )
    summary = result.summary
    completed = result.completed
    assert completed.sum() == summary["completed"] < summary["samples"]
    for fate in ("completed", "faulted", "rejected", "invalid"):
        assert (result.counted_as == fate).sum() == summary[fate] > 0
        assert summary["shares"][fate] == summary[fate] / summary["samples"]
    assert result.valid[completed].all()
    for case, row in enumerate(summary["cases"]):
        Q = result.Q[completed, case]
        assert row["count"] == Q.size
        assert [row["p5"], row["p50"], row["p95"]] == list(np.percentile(Q, [5, 50, 95]))
        assert math.isclose(row["mean"], Q.mean(), rel_tol=1e-13)
        assert math.isclose(row["sd"], Q.std(ddof=1), rel_tol=1e-12)


def test_truncated_normal_stays_above_its_bound():
    result = feedzone.uncertainty({"fs": ("normal", 0.0, 0.3), "PR": ("normal", 1.0, 500.0)}, samples=5000)
    assert result.drawn["fs"].min() >= 0.0
    assert result.drawn["PR"].min() >= 1.0
    # Half of a normal cut at its mean: its median lies 0.674 sd above the bound.
    assert abs(np.median(result.drawn["fs"]) - 0.6744897501960817 * 0.3) < 0.01


def test_threads_and_runs_change_nothing():
    vary = {"fbc": ("uniform", 0.5, 0.9), "fs": ("normal", 0.25, 0.05)}
    one = feedzone.uncertainty(vary, samples=70000, seed=3, threads=1)
    two = feedzone.uncertainty(vary, samples=70000, seed=3, threads=2)
    assert one.summary == two.summary
    assert_same_bits(one.Q, two.Q, "Q")
    other = feedzone.uncertainty(vary, samples=70000, seed=4, threads=2)
    assert other.summary["cases"] != one.summary["cases"]


def test_frame_has_a_row_per_sample():
    result = feedzone.uncertainty({"fbc": ("triangular", 0.6, 0.7, 0.9)}, samples=100, seed=9)
    frame = result.to_frame()
    assert list(frame.columns) == ["fbc", *[f"Q{c}_cm3_per_s" for c in range(1, 5)], "run_status", "validity", "counted_as"]
    assert len(frame) == 100
    assert_same_bits(frame["Q2_cm3_per_s"], result.Q[:, 1], "Q2")


@pytest.mark.parametrize(
    "vary, options, cli_arguments, message",
    [
        ({"fbc": ("uniform", 0.9, 0.6)}, {}, ["--vary", "fbc=uniform:0.9:0.6"], "fbc: uniform needs LO below HI, not 0.9 and 0.6"),
        ({"fs": ("normal", 0.2, 0.0)}, {}, ["--vary", "fs=normal:0.2:0"], "fs: normal needs SD above 0, not 0"),
        ({"PR": ("triangular", 0, 0.5, 1)}, {}, ["--vary", "PR=triangular:0:0.5:1"],
         "PR: triangular 0, 0.5, 1 puts no values inside the physical range, PR >= 1"),
        ({"fbc": ("uniform", 0.6, 0.9)}, {"samples": 0}, ["--vary", "fbc=uniform:0.6:0.9", "--samples", "0"],
         "samples must be from 1 to 10000000, not 0"),
    ],
)
def test_refusals_in_the_clis_words(cli, vary, options, cli_arguments, message):
    with pytest.raises(ValueError) as raised:
        feedzone.uncertainty(vary, **options)
    assert str(raised.value) == message
    assert cli.error("uncertainty", *cli_arguments).endswith(message)


@pytest.mark.parametrize(
    "vary, samples, message",
    [
        ({"fbc": ("gauss", 0.7, 0.1)}, 10, "uncertainty(): vary['fbc']: unknown distribution 'gauss': use "
         "('uniform', lo, hi), ('triangular', lo, mode, hi) or ('normal', mean, sd)"),
        ({"fbc": ("normal", 0.7)}, 10, "uncertainty(): vary['fbc']: normal takes 2 numbers, ('normal', mean, sd), not 1"),
        ({"fbc": ("triangular", 0.1, 0.2)}, 10,
         "uncertainty(): vary['fbc']: triangular takes 3 numbers, ('triangular', lo, mode, hi), not 2"),
        ({"mu": ("uniform", 0, 1)}, 10, "uncertainty(): unknown parameter 'mu' to vary: use D, H, LD, S, b, N, PR, "
         "fba, fbc, fs or a long name such as length_to_diameter"),
        ({"f_bc": ("uniform", 0.6, 0.9), "fsc": ("uniform", 0, 1)}, 10, "uncertainty(): unknown parameter 'fsc' to "
         "vary (did you mean fs?): use D, H, LD, S, b, N, PR, fba, fbc, fs or a long name such as length_to_diameter"),
        ({"fbc": ("uniform", 0.6, 0.9)}, 10**12, "samples must be from 1 to 10000000, not 1000000000000"),
        ({"fbc": ("uniform", 0.6, 0.9)}, 10**30, "samples must be from 1 to 10000000, not " + "1" + "0" * 30),
    ],
)
def test_refusals_name_the_functions_arguments(vary, samples, message):
    with pytest.raises(ValueError) as raised:
        feedzone.uncertainty(vary, samples=samples)
    assert str(raised.value) == message


def test_refusals_of_the_arguments_python_alone_has():
    with pytest.raises(ValueError, match="fbc: uniform needs finite numbers, not uniform 0.6 to inf"):
        feedzone.uncertainty({"fbc": ("uniform", 0.6, math.inf)})
    with pytest.raises(ValueError, match="fbc is varied twice"):
        feedzone.uncertainty({"fbc": ("uniform", 0.6, 0.9), "barrel_friction_circum": ("uniform", 0.6, 0.9)})
    with pytest.raises(TypeError, match="cannot be given while fbc is varied"):
        feedzone.uncertainty({"fbc": ("uniform", 0.6, 0.9)}, fbc=0.7)
    with pytest.raises(TypeError, match="samples must be a whole number"):
        feedzone.uncertainty({"fbc": ("uniform", 0.6, 0.9)}, samples=1e4)
    with pytest.raises(ValueError, match="seed must not be negative"):
        feedzone.uncertainty({"fbc": ("uniform", 0.6, 0.9)}, seed=-1)
    with pytest.raises(TypeError, match=r"vary\['fbc'\] must be \(distribution, numbers...\)"):
        feedzone.uncertainty({"fbc": 0.7})
    with pytest.raises(ValueError, match="bulk_density must be a positive number"):
        feedzone.uncertainty({"fbc": ("uniform", 0.6, 0.9)}, bulk_density=0)
