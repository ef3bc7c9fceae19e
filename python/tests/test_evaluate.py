"""feedzone.evaluate gives feedzone-cli's numbers and texts bit for bit: on the
CLI's own sweeps through the fault and rejection ranges, on random sets through
batch, and for arrays of any shape and layout, on any number of threads."""

import threading
import tracemalloc

import numpy as np
import pytest
from conftest import assert_rows_match, assert_same_bits, random_sets, write_batch

import feedzone

SWEEPS = [
    ("N", "1", "500", "200", {}, False),
    ("LD", "0.6", "0.9", "301", {}, False),
    ("fbc", "0.1", "1", "901", {}, False),
    ("PR", "0.5", "1e40", "400", {}, True),
    ("fs", "-0.5", "0.9", "281", {"PR": "0.001"}, False),
    ("H", "0", "3.5", "141", {"D": "6.5"}, False),
    ("b", "0", "7", "141", {}, False),
    ("S", "-1", "30", "311", {"fba": "0.4"}, False),
]


@pytest.mark.parametrize("parameter, start, stop, steps, held, log", SWEEPS, ids=[s[0] for s in SWEEPS])
def test_the_clis_sweeps(cli, parameter, start, stop, steps, held, log):
    options = [text for name, value in held.items() for text in (f"{'-' if len(name) == 1 else '--'}{name}", value)]
    rows = cli.csv_rows("sweep", *options, *(["--log"] if log else []), "--", parameter, start, stop, steps)
    values = np.array([float(row[parameter]) for row in rows])
    result = feedzone.evaluate(**{parameter: values}, **{name: float(value) for name, value in held.items()})
    assert result.shape == (len(rows),)
    assert_rows_match(result, rows)


def test_random_sets_through_batch(cli, tmp_path):
    sets = random_sets(20240611, 3000)
    write_batch(tmp_path / "sets.csv", sets)
    rows = cli.csv_rows("batch", tmp_path / "sets.csv")
    for threads in (1, 2, 3, None):
        result = feedzone.evaluate(threads=threads, **sets)
        assert_rows_match(result, rows)
    statuses = {row["run_status"] for row in rows}
    assert {"ok", "case 1 negative", "invalid operation in case 1", "division by zero in geometry"} <= statuses
    assert len({row["validity"] for row in rows}) > 5


def test_arrays_of_any_shape_and_layout_give_each_sets_numbers():
    speeds = np.linspace(10, 120, 24).reshape(4, 6).T  # transposed: (6, 4), not contiguous
    lengths = np.array([8.0, 0.74, 3.0, 0.7, 1.0, 0.9, 2.0, 6.0])[::-2]  # (4,), negative stride
    frictions = np.array([0.2, 0.5, 0.75])[:, None, None]  # (3, 1, 1)
    result = feedzone.evaluate(N=speeds, LD=lengths, fbc=frictions, D=np.float32(6.5), PR=1000)
    assert result.shape == (3, 6, 4)
    assert result.Q.shape == result.phi_deg.shape == result.case_status.shape == (3, 6, 4, 4)
    assert result.run_status.shape == result.valid.shape == result.validity.shape == (3, 6, 4)
    for index in np.ndindex(result.shape):
        alone = feedzone.evaluate(N=speeds[index[1:]], LD=lengths[index[2]], fbc=frictions[index[0], 0, 0])
        assert alone.shape == ()
        assert_same_bits(result.Q[index], alone.Q, str(index))
        assert result.run_status[index] == alone.run_status
        assert result.validity[index] == alone.validity
    assert {"ok", "case 1 negative", "invalid operation in case 1"} <= set(result.run_status.reshape(-1))


def test_one_set_gives_plain_values():
    result = feedzone.evaluate()
    assert result.shape == () and result.size == 1
    assert result.Q.shape == (4,)
    assert [round(q, 2) for q in result.Q] == [95.51, 102.15, 100.06, 97.92]
    assert result.run_status == "ok" and isinstance(result.run_status, str)
    assert result.valid and result.validity == "" and result.reason == ""
    assert repr(result) == (
        "<feedzone.Evaluation of 1 set, shape (): 1 usable, 0 completed outside the physical range, 0 stopped>"
    )


@pytest.mark.parametrize("params", [{}, {"N": 60}, {"LD": 0.7}, {"LD": 0.74}, {"fbc": 0.22}])
def test_one_set_frames_as_one_row(params):
    """The first call a notebook makes: one set's frame is the row of the same set given as an array."""
    frame = feedzone.evaluate(**params).to_frame()
    as_arrays = {name: [value] for name, value in params.items()} or {"N": [52.0]}
    expected = feedzone.evaluate(**as_arrays).to_frame()
    assert frame.shape == (1, 27)
    assert frame.equals(expected)


def test_usable_keeps_only_completed_sets_inside_the_physical_range():
    """Over f_bc 0.1..1 the largest Case 1 output of a completed set lies
    outside the physical range; usable leaves it out."""
    result = feedzone.evaluate(fbc=np.linspace(0.1, 1, 91))
    Q1 = result.Q[:, 0]
    assert (result.usable == (result.ok & result.valid)).all()
    assert round(Q1[result.ok].max(), 1) == 729.9
    assert round(result.parameters["fbc"][result.ok][np.argmax(Q1[result.ok])], 2) == 0.22
    assert round(Q1[result.usable].max(), 2) == 99.96
    assert result.usable.sum() < result.ok.sum()
    assert "usable" in repr(result).split(":")[1].split(",")[0]


def test_values_that_are_not_finite_are_invalid_operations():
    values = np.array([52.0, np.nan, np.inf, -np.inf, 30.0])
    result = feedzone.evaluate(N=values)
    assert list(result.run_status) == ["ok"] + ["invalid operation in geometry"] * 3 + ["ok"]
    assert list(result.validity) == ["", "parameters finite", "parameters finite", "parameters finite", ""]
    assert np.isnan(result.Q[1:4]).all() and np.isfinite(result.Q[[0, 4]]).all()
    assert (result.case_status[1:4] == "invalid operation").all()
    assert result.reason[2] == (
        "channel geometry: a parameter is not a finite number: outside the physical range (parameters finite): "
        "the screw speed N is not a finite number"
    )


def test_no_sets():
    result = feedzone.evaluate(N=np.empty((0, 3)))
    assert result.shape == (0, 3) and result.Q.shape == (0, 3, 4) and result.size == 0
    assert result.to_frame().shape == (0, 27)


def test_mass_output_is_the_clis(cli):
    rows = cli.csv_rows("sweep", "--bulk-density", "0.55", "LD", "0.6", "9", "50")
    result = feedzone.evaluate(LD=np.array([float(r["LD"]) for r in rows]))
    mass = result.kg_per_h(0.55)
    for case in range(1, 5):
        assert_same_bits(mass[:, case - 1], [float(r[f"mass{case}_kg_per_h"] or "nan") for r in rows], f"mass{case}")
    per_set = result.kg_per_h(np.linspace(0.5, 0.6, 50))
    assert_same_bits(per_set[7], result.kg_per_h(np.linspace(0.5, 0.6, 50)[7])[7], "a density per set")
    assert np.isinf(feedzone.evaluate(N=1e300).kg_per_h(1e10)).all()


@pytest.mark.parametrize("density", [0, -0.5, np.inf, np.nan, [0.5, 0.0]])
def test_mass_output_needs_positive_bulk_densities(density):
    with pytest.raises(ValueError, match="^bulk_density must be a positive number, not '"):
        feedzone.evaluate(N=[30, 60]).kg_per_h(density)


def test_mass_output_densities_broadcast_to_the_sets():
    with pytest.raises(ValueError, match=r"bulk_density of shape \(3,\) does not broadcast"):
        feedzone.evaluate(N=[30, 60]).kg_per_h([0.5, 0.5, 0.5])


def test_threads_give_the_same_bits():
    sets = random_sets(7, 20000)
    one = feedzone.evaluate(threads=1, **sets)
    for threads in (2, 5, None):
        other = feedzone.evaluate(threads=threads, **sets)
        assert_same_bits(other.Q, one.Q, f"{threads} threads")
        assert (other.run_status == one.run_status).all() and (other.validity == one.validity).all()


def test_python_threads_evaluate_at_once():
    sets = random_sets(11, 50000)
    alone = feedzone.evaluate(**sets)
    results = [None] * 4

    def evaluate(place):
        results[place] = feedzone.evaluate(threads=2, **sets)

    workers = [threading.Thread(target=evaluate, args=(place,)) for place in range(len(results))]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    for result in results:
        assert_same_bits(result.Q, alone.Q, "evaluated beside others")
        assert (result.run_status == alone.run_status).all() and (result.validity == alone.validity).all()


def test_the_evaluation_runs_beside_other_python_threads():
    """Released, the GIL lets another thread count while a large array is evaluated."""
    sets = random_sets(3, 400000)
    counted = []
    done = threading.Event()

    def count():
        while not done.is_set():
            counted.append(None)

    counter = threading.Thread(target=count)
    counter.start()
    try:
        before = len(counted)
        feedzone.evaluate(threads=1, **sets)
        during = len(counted) - before
    finally:
        done.set()
        counter.join()
    assert during > 1000


def test_memory_only_for_inputs_and_results():
    """A broadcast parameter is copied in its own shape and read where it lies:
    evaluating a million speeds with nine scalars allocates the results and one
    copy of each given array, none in the sets' shape."""
    speeds = np.linspace(1, 500, 1_000_000)
    every_other_length = np.linspace(1, 9, 2_000_000)[::2]
    tracemalloc.start()
    try:
        result = feedzone.evaluate(N=speeds, LD=every_other_length, fbc=[[0.75]])
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert result.shape == (1, 1_000_000)
    results = result.Q.nbytes + result.phi.nbytes + 4 * result.size + result.size + result.size
    copies = speeds.nbytes + every_other_length.nbytes
    assert peak < results + copies + 100_000, f"peak {peak} bytes for results of {results} and copies of {copies}"
