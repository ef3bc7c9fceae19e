#!/usr/bin/env bash
# Builds the page into build/web/page (preset web: the portable core as
# WebAssembly through Debian's emscripten, uPlot from npm) and prints the
# address that opens it from disk.
set -euo pipefail
cd "$(dirname "$0")/.."

# emscripten's optimizer finds Debian's acorn only there, since this node is
# not Debian's.
export NODE_PATH=/usr/share/nodejs
export EMSDK_PYTHON=/usr/bin/python3

mkdir -p build
cmake --preset web >build/web-configure.log 2>&1 || { cat build/web-configure.log; exit 1; }
cmake --build --preset web --parallel 2
echo "file://$PWD/build/web/page/index.html"
