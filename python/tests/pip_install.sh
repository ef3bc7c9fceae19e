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
# The copy keeps its build folder from run to run, so that CMake and ccache
# rebuild only what changed.
tar -C "$source_dir" --exclude=./build --exclude='./build-*' --exclude=./.git --exclude=node_modules -cf - . |
  tar -C "$work/src" -xf -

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
