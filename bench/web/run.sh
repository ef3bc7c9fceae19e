#!/usr/bin/env bash
# The page's benchmarks, each beside its floor in the same run: one evaluation
# in WebAssembly under Node against the native BM_Model, the page's uncertainty
# run and its band against feedzone-cli's for the same request, and the page in
# headless chromium: its first results after opening and a 1001-point sweep
# recomputed and redrawn.
# Usage: bench/web/run.sh [BUILD_DIR]   (default build/default; the page in build/web/page)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build/default}
node --no-experimental-fetch bench/web/model_bench.mjs "$PWD/build/web/page/feedzone.js" "$(realpath "$build_dir")/bench/feedzone_bench"
node --no-experimental-fetch bench/web/uncertainty_bench.mjs "$PWD/build/web/page/feedzone.js" "$(realpath "$build_dir")/cli/feedzone-cli"
/usr/bin/python3 bench/web/page_bench.py build/web/page/index.html
