"""What the module's tests share: feedzone-cli, run as a user runs it, and its
CSV and JSON read back into numbers. FEEDZONE_CLI names the program that was
built with the module."""

import csv
import io
import json
import os
import pathlib
import subprocess

import numpy as np
import pytest

import feedzone

CASES = 4

LONG_NAMES = {
    "D": "barrel_diameter",
    "H": "channel_height",
    "LD": "length_to_diameter",
    "S": "screw_pitch",
    "b": "flight_width_axial",
    "N": "screw_speed",
    "PR": "pressure_ratio",
    "fba": "barrel_friction_axial",
    "fbc": "barrel_friction_circum",
    "fs": "screw_friction",
}


class Cli:
    """feedzone-cli under the C.UTF-8 locale unless told otherwise."""

    def __init__(self, program):
        self.program = program

    def run(self, *arguments, locale="C.UTF-8", cwd=None, check=True):
        environment = dict(os.environ, LC_ALL=locale, LANG=locale)
        result = subprocess.run(
            [self.program, *map(str, arguments)], capture_output=True, env=environment, cwd=cwd, check=False
        )
        if check and result.returncode not in (0, 1):
            raise AssertionError(f"feedzone-cli {arguments} ended with {result.returncode}: {result.stderr.decode()}")
        return result

    def csv_rows(self, *arguments):
        return list(csv.DictReader(io.StringIO(self.run(*arguments).stdout.decode())))

    def json(self, *arguments):
        return json.loads(self.run(*arguments).stdout)

    def error(self, *arguments):
        """The message of a command that fails, without the program's name."""
        result = self.run(*arguments, check=False)
        assert result.returncode not in (0, 1), result.stdout
        message = result.stderr.decode()
        assert message.startswith("feedzone-cli: ") and message.endswith("\n"), message
        return message[len("feedzone-cli: ") : -1]


@pytest.fixture(scope="session")
def cli():
    program = os.environ.get("FEEDZONE_CLI")
    if not program:
        pytest.skip("no feedzone-cli to compare with: FEEDZONE_CLI names the one built with the module")
    return Cli(os.path.abspath(program))


@pytest.fixture(scope="session")
def source_dir():
    return pathlib.Path(__file__).resolve().parents[2]


def number(text):
    """A CSV cell as the double it stands for; NaN for an empty cell."""
    return float(text) if text else float("nan")


def assert_same_bits(actual, expected, what):
    """Equal as doubles bit for bit; NaN where NaN."""
    actual = np.asarray(actual, dtype=np.float64)
    expected = np.asarray(expected, dtype=np.float64)
    assert actual.shape == expected.shape, what
    differing = np.flatnonzero(actual.view(np.uint64) != expected.view(np.uint64))
    assert differing.size == 0, f"{what}: {differing.size} values differ, first at {differing[:5]}: " + ", ".join(
        f"{actual.reshape(-1)[i]!r} != {expected.reshape(-1)[i]!r}" for i in differing[:5]
    )


def assert_rows_match(result, rows):
    """The evaluation's sets, in C order, against feedzone-cli's CSV rows."""
    assert result.size == len(rows)
    for case in range(1, CASES + 1):
        assert_same_bits(result.Q[..., case - 1].reshape(-1), [number(r[f"Q{case}_cm3_per_s"]) for r in rows], f"Q{case}")
        assert_same_bits(
            result.phi_deg[..., case - 1].reshape(-1), [number(r[f"phi{case}_deg"]) for r in rows], f"phi{case}"
        )
        assert list(result.case_status[..., case - 1].reshape(-1)) == [r[f"status{case}"] for r in rows]
    assert list(np.reshape(result.run_status, -1)) == [r["run_status"] for r in rows]
    assert list(np.reshape(result.validity, -1)) == [r["validity"] for r in rows]
    assert list(np.reshape(result.reason, -1)) == [r["reason"] for r in rows]
    assert list(np.reshape(result.valid, -1)) == [r["validity"] == "" for r in rows]
    assert list(np.reshape(result.ok, -1)) == [r["run_status"] == "ok" for r in rows]


def random_sets(seed, count):
    """Parameter sets from a seed as ten arrays: values around the defaults and
    far from them, zeros, negatives and extremes, and sets near the defaults
    that cross Case 1's fault and rejection. All finite, as feedzone-cli reads them."""
    rng = np.random.default_rng(seed)
    sets = {}
    for name, default in feedzone.DEFAULTS.items():
        kind = rng.uniform(0, 100, count)
        values = np.full(count, default)
        spread = default * 10 ** rng.uniform(-0.5, 0.5, count)
        values = np.where((kind >= 40) & (kind < 85), spread, values)
        values = np.where((kind >= 85) & (kind < 88), 0.0, values)
        values = np.where((kind >= 88) & (kind < 92), -default, values)
        values = np.where((kind >= 92) & (kind < 95), 1.7e308 * rng.uniform(1e-3, 1, count), values)
        values = np.where((kind >= 95) & (kind < 100), 10 ** rng.uniform(-320, -100, count), values)
        sets[name] = values
    near = rng.uniform(0, 1, count) < 0.3
    for name in sets:
        sets[name] = np.where(near, feedzone.DEFAULTS[name], sets[name])
    which = rng.integers(0, 3, count)
    sets["LD"] = np.where(near & (which == 0), rng.uniform(0.6, 0.85, count), sets["LD"])
    sets["PR"] = np.where(near & (which == 1), rng.uniform(-0.01, 0.01, count), sets["PR"])
    sets["PR"] = np.where(near & (which == 2), 0.001, sets["PR"])
    sets["fs"] = np.where(near & (which == 2), rng.uniform(0.6, 0.8, count), sets["fs"])
    return sets


def write_batch(path, sets):
    """The sets as a batch file, each value in the shortest text that reads back to it."""
    names = list(sets)
    with open(path, "w", newline="") as file:
        writer = csv.writer(file)
        writer.writerow(names)
        for row in zip(*(sets[name] for name in names)):
            writer.writerow([repr(float(value)) for value in row])
