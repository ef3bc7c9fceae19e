"""The package as a user meets it: what importing it costs in modules, the
DataFrame beside feedzone-cli's batch table, the stubs an editor reads beside
the functions they describe, the help with the units, and the version."""

import ast
import csv
import io
import pathlib
import pydoc
import subprocess
import sys

import pytest
from conftest import LONG_NAMES, assert_same_bits, random_sets, write_batch

import feedzone

PACKAGE = pathlib.Path(feedzone.__file__).parent


def fresh_interpreter(code):
    result = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=False)
    return result.returncode, result.stdout.strip(), result.stderr


def test_importing_loads_neither_pandas_nor_matplotlib():
    status, out, err = fresh_interpreter(
        "import sys, feedzone; print(sorted(m for m in ('pandas', 'matplotlib') if m in sys.modules))"
    )
    assert status == 0, err
    assert out == "[]"


def test_a_frame_without_pandas_is_a_clear_import_error():
    status, out, err = fresh_interpreter(
        "import sys; sys.modules['pandas'] = None\n"
        "import feedzone\n"
        "try:\n    feedzone.evaluate().to_frame()\nexcept ImportError as e:\n    print(e)"
    )
    assert status == 0, err
    assert out == "Evaluation.to_frame() needs pandas (Debian: python3-pandas)"


def test_the_frame_is_the_clis_batch_table(cli, tmp_path):
    sets = random_sets(5, 400)
    write_batch(tmp_path / "sets.csv", sets)
    table = cli.run("batch", tmp_path / "sets.csv").stdout.decode()
    header = next(csv.reader(io.StringIO(table)))
    rows = list(csv.DictReader(io.StringIO(table)))
    frame = feedzone.evaluate(**sets).to_frame()
    assert [column for column in frame.columns if column not in ("usable", "valid")] == header
    assert list(frame.columns)[header.index("validity") : header.index("validity") + 3] == ["usable", "valid", "validity"]
    for column in header:
        if column.startswith(("phi", "Q")) or column in feedzone.PARAMETERS:
            assert_same_bits(frame[column].to_numpy(), [float(r[column] or "nan") for r in rows], column)
        else:
            assert list(frame[column]) == [r[column] for r in rows], column
    assert list(frame["valid"]) == [r["validity"] == "" for r in rows]
    assert list(frame["usable"]) == [r["validity"] == "" and r["run_status"] == "ok" for r in rows]


def test_a_data_frame_goes_through_as_batch_takes_a_table(cli, tmp_path):
    """Columns that name no parameter pass through, the frame's index stays, and
    a bulk density adds the mass columns of batch's bulk_density column."""
    pandas = pytest.importorskip("pandas")
    sets = random_sets(9, 50)
    given = pandas.DataFrame({"run": [f"r{i}" for i in range(50)], "N": sets["N"], "f_bc": sets["fbc"]},
                             index=pandas.Index(range(100, 150), name="trial"))
    frame = feedzone.evaluate(**given).to_frame(bulk_density=0.55)
    assert feedzone.evaluate(**given, bulk_density=given["N"] * 0 + 0.55).to_frame().equals(
        frame.assign(bulk_density=0.55)[[*frame.columns[:10], "bulk_density", *frame.columns[10:]]]
    )
    assert frame.index.equals(given.index)
    assert list(frame["run"]) == list(given["run"])
    table = pandas.DataFrame({"N": sets["N"], "fbc": sets["fbc"], "bulk_density": 0.55, "run": given["run"]})
    table.to_csv(tmp_path / "sets.csv", index=False, float_format="%r")
    rows = list(csv.DictReader(io.StringIO(cli.run("batch", tmp_path / "sets.csv").stdout.decode())))
    for column in ("N", "fbc", "Q1_cm3_per_s", "mass1_kg_per_h", "mass4_kg_per_h"):
        assert_same_bits(frame[column].to_numpy(), [float(r[column] or "nan") for r in rows], column)
    assert list(frame["run"]) == [r["run"] for r in rows]
    with pytest.raises(TypeError, match=r"unknown parameter 'fbcc' \(did you mean fbc\?\)"):
        feedzone.evaluate(fbcc=given["f_bc"])
    with pytest.raises(ValueError, match="pass through only where the sets are the frame's rows"):
        feedzone.evaluate(run=given["run"], N=given["N"], LD=[[1.0], [2.0]])


def test_a_star_import_binds_what_all_names():
    names = {}
    exec("from feedzone import *", names)
    assert "map" not in names and "warnings" not in names
    assert set(names) - {"__builtins__"} == set(feedzone.__all__)
    assert all(not name.startswith("_") for name in feedzone.__all__)


def test_results_are_read_as_attributes_and_as_the_clis_keys():
    lim = feedzone.limits(LD=0.74)
    assert isinstance(lim, feedzone.Limits) and isinstance(lim, dict)
    assert lim.pr_max == lim["pr_max"] and lim.cases[0].Q_cm3_per_s == lim["cases"][0]["Q_cm3_per_s"]
    assert "pr_max" in dir(lim)
    with pytest.raises(AttributeError, match="'Limits' object has no attribute 'pr_min'"):
        lim.pr_min
    sensitivity = feedzone.sensitivity()
    assert sensitivity.parameters[5].elasticity == sensitivity["parameters"][5]["elasticity"]
    summary = feedzone.uncertainty({"fbc": ("uniform", 0.6, 0.9)}, samples=100).summary
    assert summary.cases[0].p50 == summary["cases"][0]["p50"] and summary.shares.completed == 1.0
    assert feedzone.solve("N", 1, 500, case=1, target=50).value == feedzone.solve("N", 1, 500, case=1, target=50)["value"]


def test_no_result_is_read_back_from_text():
    status, out, err = fresh_interpreter(
        "import json, json.decoder, feedzone\n"
        "def parsed(*arguments, **keywords):\n    raise AssertionError('a result was parsed from JSON')\n"
        "json.loads = json.load = json.decoder.JSONDecoder.decode = parsed\n"
        "lim = feedzone.limits(); s = feedzone.solve('N', 1, 500, case=1, target=50); feedzone.sensitivity()\n"
        "feedzone.uncertainty({'fbc': ('uniform', 0.6, 0.9)}, samples=10)\n"
        "print(type(lim).__name__, type(s).__name__)"
    )
    assert status == 0, err
    assert out == "Limits Solution"


def test_a_grid_frames_its_sets_in_c_order():
    frame = feedzone.evaluate(N=[[10], [20]], LD=[1, 2, 3]).to_frame()
    assert list(frame["N"]) == [10, 10, 10, 20, 20, 20]
    assert list(frame["LD"]) == [1, 2, 3, 1, 2, 3]


def stub_functions():
    tree = ast.parse((PACKAGE / "__init__.pyi").read_text())
    return {node.name: node for node in tree.body if isinstance(node, ast.FunctionDef)}, tree


def test_the_stubs_name_what_the_functions_take():
    functions, tree = stub_functions()
    names = [name for symbol, long_name in LONG_NAMES.items() for name in (symbol, long_name)]
    extra = {
        "evaluate": ["threads"],
        "limits": ["bulk_density"],
        "report": ["decimal_separator"],
        "explain": [],
        "solve": ["case", "target", "target_kg_h", "bulk_density", "log", "outside_range"],
    }
    for function, before in extra.items():
        arguments = functions[function].args
        keywords = [argument.arg for argument in arguments.kwonlyargs]
        assert keywords == before + names, function
        defaults = dict(zip(keywords, arguments.kw_defaults))
        for symbol, long_name in LONG_NAMES.items():
            assert ast.literal_eval(defaults[symbol]) == ast.literal_eval(defaults[long_name]) == feedzone.DEFAULTS[symbol]
        assert ast.get_docstring(functions[function]), function
    assert [argument.arg for argument in functions["solve"].args.args] == ["param", "lo", "hi"]
    stubbed = {node.name for node in tree.body if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
    stubbed |= {node.target.id for node in tree.body if isinstance(node, ast.AnnAssign)}
    assert set(feedzone.__all__) <= stubbed
    assert (PACKAGE / "py.typed").exists()


def test_help_shows_the_parameters_with_their_units():
    help_text = pydoc.render_doc(feedzone.evaluate, renderer=pydoc.plaintext)
    for line in ("D    barrel_diameter          barrel diameter (cm), default 6.5",
                 "N    screw_speed              screw speed (rpm), default 52.0",
                 "fbc  barrel_friction_circum   barrel-solid friction, circumferential (-), default 0.75"):
        assert line in help_text
    for function in (feedzone.limits, feedzone.solve, feedzone.report, feedzone.explain):
        assert "length_to_diameter" in pydoc.render_doc(function, renderer=pydoc.plaintext)
    assert "screw_speed" in feedzone.__doc__ and "{parameters}" not in feedzone.__doc__


def test_the_version_is_the_programs(cli):
    assert cli.run("--version").stdout.decode() == f"feedzone-cli {feedzone.__version__}\n"


def test_tracebacks_name_the_package():
    for name in ("Evaluation", "Limits", "Solution", "Records", "NoSolution", "RunError", "OutsideRangeWarning"):
        assert getattr(feedzone, name).__module__ == "feedzone"
