#!/usr/bin/env bash
# The package as a Python user installs it: a copy of the source tree, a fresh
# virtual environment on the interpreter, pip install from the copy (offline,
# with the build tools and numpy of the system's site packages), and the
# module's tests run with that environment's interpreter from outside the
# source tree, without PYTHONPATH and without feedzone-cli: the tests that
# compare with it are skipped.
#   pip_install.sh PYTHON SOURCE_DIR WORK_DIR
set -euo pipefail
python=$1
source_dir=$2
work=$3

rm -rf "$work/venv" "$work/run"
mkdir -p "$work/src" "$work/run"
# The copy keeps its build folder from run to run, so that CMake rebuilds only
# what changed: a file is copied (with a new time stamp) only where its bytes
# differ, and one no longer in the source is removed.
"$python" - "$source_dir" "$work/src" <<'PYTHON'
import filecmp, os, pathlib, shutil, sys

source, copy = (pathlib.Path(folder) for folder in sys.argv[1:])
left_out = {".git", "node_modules"}


def kept(relative):
    parts = relative.parts
    return not (parts[0] == "build" or parts[0].startswith("build-")
                or any(part in left_out or part.endswith(".egg-info") for part in parts))


wanted = set()
for folder, folders, files in os.walk(source):
    folders[:] = [name for name in folders if kept((pathlib.Path(folder) / name).relative_to(source))]
    for name in files:
        relative = (pathlib.Path(folder) / name).relative_to(source)
        if not kept(relative):
            continue
        wanted.add(relative)
        target = copy / relative
        if not target.exists() or not filecmp.cmp(source / relative, target, shallow=False):
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(source / relative, target)
            shutil.copymode(source / relative, target)
for folder, folders, files in os.walk(copy):
    folders[:] = [name for name in folders if kept((pathlib.Path(folder) / name).relative_to(copy))]
    for name in files:
        relative = (pathlib.Path(folder) / name).relative_to(copy)
        if kept(relative) and relative not in wanted:
            (copy / relative).unlink()
PYTHON

"$python" -m venv --system-site-packages "$work/venv"
cd "$work/run"
env -u PYTHONPATH "$work/venv/bin/python" -m pip install --no-build-isolation --no-index --quiet "$work/src"

env -u PYTHONPATH "$work/venv/bin/python" - "$work/venv" <<'PYTHON'
import pathlib, sys
import feedzone
installed = pathlib.Path(feedzone.__file__).resolve()
venv = pathlib.Path(sys.argv[1]).resolve()
assert venv in installed.parents, f"feedzone imported from {installed}, not from {venv}"
assert (installed.parent / "py.typed").exists() and (installed.parent / "__init__.pyi").exists()
print(f"feedzone {feedzone.__version__} from {installed.parent}")
PYTHON

env -u PYTHONPATH -u FEEDZONE_CLI PYTHONDONTWRITEBYTECODE=1 \
  "$work/venv/bin/python" -m pytest -q -p no:cacheprovider -rs "$work/src/python/tests"
