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
    assert [column for column in frame.columns if column != "valid"] == header
    assert list(frame.columns).index("valid") == header.index("validity")
    for column in header:
        if column.startswith(("phi", "Q")) or column in feedzone.PARAMETERS:
            assert_same_bits(frame[column].to_numpy(), [float(r[column] or "nan") for r in rows], column)
        else:
            assert list(frame[column]) == [r[column] for r in rows], column
    assert list(frame["valid"]) == [r["validity"] == "" for r in rows]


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
    for name in ("Evaluation", "NoSolution", "RunError", "OutsideRangeWarning"):
        assert getattr(feedzone, name).__module__ == "feedzone"
