"""feedzone.solve finds what feedzone-cli solve finds, as the same JSON object,
and says what it says where no value reaches the target; a question that
cannot be asked is a ValueError in the CLI's words, the arguments named as the
function names them."""

import json
import re

import numpy as np
import pytest

import feedzone

SOLVES = [
    (("N", 1, 500), {"case": 1, "target_kg_h": 150, "bulk_density": 0.55}),
    (("LD", 0.7, 20), {"case": 1, "target": 90}),
    (("PR", 1, 1e40), {"case": 1, "target": 50}),
    (("fbc", 0.1, 1), {"case": 1, "target": 80}),
    (("fbc", 0.1, 1), {"case": 1, "target": 300, "outside_range": True}),
    (("fs", -0.5, 0), {"case": 1, "target": 105, "outside_range": True}),
    (("LD", 1e-300, 1e300), {"case": 1, "target": 90, "log": True}),
    (("screw_speed", 500, 1), {"case": 3, "target": 40, "H": 1.2}),
    (("PR", 1, 1e32), {"case": 1, "target": 0}),
]


def cli_arguments(parameter, lo, hi, options):
    arguments = []
    for name, value in options.items():
        if name in ("log", "outside_range"):
            arguments.append("--log" if name == "log" else "--any")
        elif name in ("case", "target", "target_kg_h", "bulk_density"):
            arguments += ["--" + name.replace("_", "-"), repr(value)]
        else:
            arguments += [f"{'-' if len(name) == 1 else '--'}{name}", repr(value)]
    return [*arguments, "--", parameter.replace("_", "-"), repr(lo), repr(hi)]


@pytest.mark.parametrize("arguments, options", SOLVES, ids=[f"{a[0]}-{o}" for a, o in SOLVES])
def test_solutions_are_the_clis(cli, arguments, options):
    expected = cli.json("solve", "--format", "json", *cli_arguments(*arguments, options))
    solution = feedzone.solve(*arguments, **options)
    assert json.dumps(solution) == json.dumps(expected)


NO_SOLUTIONS = [
    (("N", 1, 500), {"case": 1, "target": 1000}),
    (("fbc", 0.1, 1), {"case": 1, "target": 100}),
    (("fbc", 0.1, 1), {"case": 1, "target": 300}),
    (("LD", 0.5, 0.1), {"case": 1, "target": 90}),
    (("N", 1, 500), {"case": 2, "target_kg_h": 5000, "bulk_density": 0.5}),
]


@pytest.mark.parametrize("arguments, options", NO_SOLUTIONS, ids=[f"{a[0]}-{o}" for a, o in NO_SOLUTIONS])
def test_no_solution_says_what_the_cli_says(cli, arguments, options):
    expected = cli.error("solve", *cli_arguments(*arguments, options))
    with pytest.raises(feedzone.NoSolution) as raised:
        feedzone.solve(*arguments, **options)
    assert isinstance(raised.value, ValueError)
    assert str(raised.value) == expected.replace("--any accepts", "outside_range=True accepts")


QUESTIONS = [
    ({"case": 1}, ["--case", "1"], "give one target: target=Q (cm3/s) or target_kg_h=X with bulk_density=RHO"),
    ({"case": 1, "target": 80, "target_kg_h": 150, "bulk_density": 0.55},
     ["--case", "1", "--target", "80", "--target-kg-h", "150", "--bulk-density", "0.55"], None),
    ({"case": 1, "target_kg_h": 150}, ["--case", "1", "--target-kg-h", "150"], "target_kg_h needs bulk_density"),
    ({"case": 1, "target": 80, "bulk_density": 0}, ["--case", "1", "--target", "80", "--bulk-density", "0"],
     "bulk_density must be a positive number, not '0'"),
    ({"case": 1, "target": 1e-320}, ["--case", "1", "--target", "1e-320"], None),
    ({"case": 1, "target_kg_h": 1e-300, "bulk_density": 1e10},
     ["--case", "1", "--target-kg-h", "1e-300", "--bulk-density", "1e+10"], None),
    ({"case": 1, "target_kg_h": -1e308, "bulk_density": 0.1},
     ["--case", "1", "--target-kg-h", "-1e+308", "--bulk-density", "0.1"], None),
]


@pytest.mark.parametrize("options, cli_options, words", QUESTIONS)
def test_questions_that_cannot_be_asked(cli, options, cli_options, words):
    expected = cli.error("solve", *cli_options, "N", "1", "500")
    named = re.sub(r"--([a-z-]+)( (?=[^a-z]))?", lambda m: m[1].replace("-", "_") + ("=" if m[2] else ""), expected)
    with pytest.raises(ValueError) as refused:
        feedzone.solve("N", 1, 500, **options)
    assert not isinstance(refused.value, feedzone.NoSolution)
    assert str(refused.value) == named
    if words is not None:
        assert str(refused.value) == words


def test_ranges_that_cannot_be_scanned():
    with pytest.raises(ValueError, match="^lo and hi must differ$"):
        feedzone.solve("N", 7, 7.0, case=1, target=80)
    with pytest.raises(ValueError, match="^log needs lo and hi above 0$"):
        feedzone.solve("LD", 0, 10, case=1, target=80, log=True)
    for lo, hi in ((float("nan"), 1), (1, float("inf"))):
        with pytest.raises(ValueError, match="must be a finite number"):
            feedzone.solve("N", lo, hi, case=1, target=80)
    with pytest.raises(ValueError, match="target must be a number, not nan"):
        feedzone.solve("N", 1, 500, case=1, target=float("nan"))
    with pytest.raises(ValueError, match="is more than the largest output solve can seek"):
        feedzone.solve("N", 1, 500, case=1, target=float("-inf"))


def test_the_parameter_and_the_case():
    with pytest.raises(TypeError, match="unknown parameter 'Q'"):
        feedzone.solve("Q", 1, 500, case=1, target=80)
    with pytest.raises(TypeError, match="got screw_speed, which cannot be given while N is solved for"):
        feedzone.solve("N", 1, 500, case=1, target=80, screw_speed=52)
    for case, error in ((0, ValueError), (5, ValueError), (1.0, TypeError), ("1", TypeError), (True, TypeError)):
        with pytest.raises(error, match="case must be 1, 2, 3 or 4"):
            feedzone.solve("N", 1, 500, case=case, target=80)
    with pytest.raises(TypeError):
        feedzone.solve("N", 1, 500, target=80)
    with pytest.raises(ValueError, match=r"solve\(\): the shapes of lo \(\), hi \(\), target \(3,\) do not broadcast with the parameters' shape \(2,\)"):
        feedzone.solve("N", 1, 500, case=1, target=[80, 90, 100], H=[1, 2])


def test_arrays_solve_each_set_as_it_alone_is_solved():
    heights = np.array([[1.0], [1.2], [1.4]])
    targets = [40.0, 1000.0]
    solved = feedzone.solve("N", 1, 500, case=1, target=targets, H=heights)
    assert isinstance(solved, feedzone.Records) and solved.shape == (3, 2)
    for index in np.ndindex(solved.shape):
        try:
            alone = feedzone.solve("N", 1, 500, case=1, target=targets[index[1]], H=heights[index[0], 0])
        except feedzone.NoSolution as no_solution:
            assert not solved.found[index] and np.isnan(solved.value[index])
            assert solved.message[index] == str(no_solution)
        else:
            assert solved.found[index] and solved.message[index] == ""
            assert solved[index] == dict(alone, found=True, message="")
            assert solved.value[index] == alone.value and solved.iterations[index] == alone.iterations
    assert solved.found[:, 0].all() and not solved.found[:, 1].any()
    frame = solved.to_frame()
    assert list(frame.columns) == ["param", "value", "case", "Q_cm3_per_s", "kg_per_h", "iterations", "validity",
                                   "found", "message"]
