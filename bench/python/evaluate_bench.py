"""feedzone.evaluate on a million random parameter sets inside the model's
physical range, beside the same four outputs and angles written in plain numpy
(the formulas of docs/model.md, vectorised, without fault checks, statuses or
validity), in one run; and what importing the package adds to importing numpy,
in fresh interpreters. Run by hand with the interpreter the module was built
for, from the build tree:

    PYTHONPATH=build/default/python /usr/bin/python3 bench/python/evaluate_bench.py \
        [--sets 1000000] [--rounds 7] [--bench build/default/bench/feedzone_bench]

With --bench it also runs BM_Model of feedzone_bench, one set through the
model in C++, for the time per set without Python, and BM_ModelLibraryCalls,
the C library's calls of one set alone: the least time any evaluation whose
numbers equal feedzone-cli's can take.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

import numpy as np

import feedzone


def random_sets(count, seed=20240611):
    """Sets spread around the defaults, most of them inside the physical range."""
    rng = np.random.default_rng(seed)
    D = rng.uniform(3.0, 12.0, count)
    return {
        "D": D,
        "H": D * rng.uniform(0.08, 0.3, count),
        "LD": rng.uniform(2.0, 20.0, count),
        "S": D * rng.uniform(0.6, 1.4, count),
        "b": D * rng.uniform(0.05, 0.15, count),
        "N": rng.uniform(5.0, 150.0, count),
        "PR": rng.uniform(1.0, 1000.0, count),
        "fba": rng.uniform(0.1, 0.5, count),
        "fbc": rng.uniform(0.4, 1.0, count),
        "fs": rng.uniform(0.1, 0.4, count),
    }


def numpy_model(D, H, LD, S, b, N, PR, fba, fbc, fs):
    """Q (cm3/s) and phi (rad) of the four cases, shape (count, 4); each
    trigonometric value and each shared term computed once."""
    pi = np.pi
    theta_b = np.arctan(S / (pi * D))
    theta_m = np.arctan(S / (pi * (D - H)))
    theta_s = np.arctan(S / (pi * (D - 2 * H)))
    sin_b, cos_b, tan_b = np.sin(theta_b), np.cos(theta_b), np.tan(theta_b)
    sin_m, cos_m = np.sin(theta_m), np.cos(theta_m)
    sin_s, cos_s = np.sin(theta_s), np.cos(theta_s)
    e = b * cos_b
    n = N / 60
    W_b = S * cos_b - e
    W_m = S * cos_m - e
    W_s = S * cos_s - e
    D_m = D - H
    D_s = D - 2 * H
    K = (D_m / D) * (sin_m + fs * cos_m) / (cos_m - fs * sin_m)
    Z_b = S * LD / sin_b
    G_m = cos_m * (D_m / D) / sin_m + K
    G_s = cos_s * (D_s / D) / sin_s + K
    friction = sin_b * fs / (W_b * fbc)
    flights = friction * (2 * H) * G_m
    leading = friction * H * G_m
    root = friction * W_s * G_s
    pressure = np.log(PR) * (sin_m * W_m * H / (W_b * Z_b * fbc)) * G_m
    B = K * fba / fbc
    B2 = B * B + 1
    volume = pi**2 * n * H * D * D_m * W_m / (W_m + e)
    Q = np.empty(D.shape + (4,))
    phi = np.empty(D.shape + (4,))
    for case, M in enumerate((flights + root + pressure, root, leading + root, flights + root)):
        X = (np.sqrt(B2 - M * M) - B * M) / B2
        phi[:, case] = np.arctan(X / np.sqrt(1 - X * X))
        tan_phi = np.tan(phi[:, case])
        Q[:, case] = tan_b * tan_phi / (tan_b + tan_phi) * volume
    return Q, phi


def seconds(function):
    start = time.perf_counter()
    function()
    return time.perf_counter() - start


def import_times(rounds):
    """Medians over fresh interpreters: numpy alone, and what feedzone adds after it."""
    code = (
        "import time; t0 = time.perf_counter(); import numpy; t1 = time.perf_counter(); "
        "{second}; t2 = time.perf_counter(); print(t1 - t0, t2 - t1)"
    )
    alone, added = [], []
    for _ in range(rounds):
        for second, into in (("pass", alone), ("import feedzone", added)):
            out = subprocess.run([sys.executable, "-c", code.format(second=second)], capture_output=True,
                                 text=True, check=True).stdout.split()
            into.append(float(out[0]) if into is alone else float(out[1]))
    return statistics.median(alone), statistics.median(added)


def bench_medians(bench, names):
    """Medians of feedzone_bench's benchmarks, ns per iteration, by name."""
    pattern = "^(" + "|".join(names) + ")$"
    out = subprocess.run([bench, f"--benchmark_filter={pattern}", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=csv"],
                         capture_output=True, text=True, check=True).stdout
    medians = {}
    for line in out.splitlines():
        for name in names:
            if line.startswith(f'"{name}_median"'):
                medians[name] = float(line.split(",")[2])
    if set(medians) != set(names):
        raise RuntimeError(f"feedzone_bench gave no median for {sorted(set(names) - set(medians))}")
    return medians


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sets", type=int, default=1_000_000)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--bench", help="feedzone_bench, for BM_Model beside the figures")
    arguments = parser.parse_args()

    drawn = random_sets(arguments.sets + arguments.sets // 10)
    inside = np.flatnonzero(feedzone.evaluate(**drawn).valid)[: arguments.sets]
    sets = {name: np.ascontiguousarray(values[inside]) for name, values in drawn.items()}
    check = feedzone.evaluate(**sets)
    with np.errstate(all="ignore"):
        Q, phi = numpy_model(**sets)
    valid = float(np.mean(check.valid))
    difference = float(np.nanmax(np.abs(Q - check.Q) / np.abs(check.Q)))
    print(f"{arguments.sets} sets, {valid:.1%} inside the physical range, {np.mean(check.ok):.1%} ok; "
          f"numpy's Q differs from feedzone's by {difference:.1e} at most (relative)")
    print(f"python {sys.version.split()[0]}, numpy {np.__version__}, feedzone {feedzone.__version__}")

    def numpy_round():
        with np.errstate(all="ignore"):
            numpy_model(**sets)

    # Interleaved, so that a busy moment of the machine weighs on both alike.
    rounds = {"numpy": [], "feedzone": [], "feedzone threads=1": []}
    runs = {"numpy": numpy_round, "feedzone": lambda: feedzone.evaluate(**sets),
            "feedzone threads=1": lambda: feedzone.evaluate(threads=1, **sets)}
    for _ in range(arguments.rounds):
        for name, run in runs.items():
            rounds[name].append(seconds(run))
    medians = {name: statistics.median(times) for name, times in rounds.items()}
    for name, median in medians.items():
        print(f"{name:<20} {median * 1e3:8.1f} ms median of {arguments.rounds}, min {min(rounds[name]) * 1e3:.1f} ms, "
              f"{median / arguments.sets * 1e9:6.1f} ns per set")
    print(f"feedzone is {medians['numpy'] / medians['feedzone']:.2f} times as fast as numpy "
          f"({medians['numpy'] / medians['feedzone threads=1']:.2f} on one thread)")
    if arguments.bench:
        cpp = bench_medians(arguments.bench, ["BM_Model", "BM_ModelLibraryCalls"])
        cores = os.cpu_count() or 1
        least = cpp["BM_ModelLibraryCalls"] * arguments.sets / cores / 1e6
        print(f"BM_Model: {cpp['BM_Model']:.1f} ns per set (C++, one thread, no arrays); "
              f"BM_ModelLibraryCalls: {cpp['BM_ModelLibraryCalls']:.1f} ns, the C library's calls alone, so "
              f"at least {least:.1f} ms for {arguments.sets} sets on {cores} cores "
              f"(a third of numpy's median is {medians['numpy'] / 3 * 1e3:.1f} ms)")

    numpy_alone, feedzone_added = import_times(15)
    print(f"import numpy {numpy_alone * 1e3:.1f} ms; import feedzone adds {feedzone_added * 1e3:.1f} ms "
          f"(medians of 15 fresh interpreters)")


if __name__ == "__main__":
    main()
