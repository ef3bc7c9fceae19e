#!/usr/bin/env bash
# Draws the sweep plots that README.md and docs/cli.md show, with the default
# parameters, and the plots of the worked example in
# docs/design-with-uncertainty.md, copies them into docs/, with the page's
# screenshots where the page is built (build/web/page). Builds nothing: it runs the feedzone-cli of a built tree.
# Usage: scripts/figures.sh [BUILD_DIR]   (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath "${1:-build/default}")
cli=$build_dir/cli/feedzone-cli
if [ ! -x "$cli" ]; then
  echo "figures: no feedzone-cli in $build_dir/cli (build the target feedzone-cli first)" >&2
  exit 1
fi

# The plots are drawn in a folder of their own, under the plain names the
# documents' commands give them, so that those commands are exactly what ran.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
docs=$PWD/docs
cd "$work"

export QT_QPA_PLATFORM=offscreen
"$cli" sweep LD 0.6 2 141 --plot sweep_ld.png --csv /dev/null
"$cli" sweep fbc 0.1 1.0 181 --plot sweep_fbc.png --csv /dev/null
"$cli" sweep PR 1 1e32 301 --log --plot characteristic_pr.png --csv /dev/null

cp sweep_ld.png sweep_fbc.png characteristic_pr.png "$docs/"
echo "figures: docs/sweep_ld.png, docs/sweep_fbc.png and docs/characteristic_pr.png drawn by $cli"

# The worked example of docs/design-with-uncertainty.md, with its commands.
frictions=(--vary fbc=uniform:0.6:0.9 --vary fba=uniform:0.2:0.35 --vary fs=normal:0.25:0.04)
"$cli" sensitivity --plot design_tornado.png >/dev/null
"$cli" uncertainty "${frictions[@]}" --samples 100000 --bulk-density 0.5 --plot design_histogram.png >/dev/null
"$cli" sweep N 10 150 57 "${frictions[@]}" --plot design_band.png --csv design_band.csv
"$cli" map fbc 0.2 1.0 400 PR 1 1e12 400 --log2 --plot design_map.png --csv design_map.csv
cp design_tornado.png design_histogram.png design_band.png design_map.png "$docs/"
echo "figures: docs/design_tornado.png, docs/design_histogram.png, docs/design_band.png and docs/design_map.png drawn by $cli"

page=$docs/../build/web/page/index.html
if [ -f "$page" ]; then
  /usr/bin/python3 "$docs/../web/screenshots.py" "$page" "$docs"
  echo "figures: docs/page_default.png, docs/page_fault.png and docs/page_sweep.png taken of $page"
fi

# The figure of docs/python.md, by the Python module of the tree with the
# interpreter it was built for (matplotlib: python3-matplotlib).
python=$(sed -n 's/^Python3_EXECUTABLE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
if [ -d "$build_dir/python/feedzone" ] && [ -n "$python" ]; then
  PYTHONPATH=$build_dir/python "$python" "$docs/python_figure.py" "$docs/python_speed_fbc.png"
fi
