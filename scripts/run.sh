#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-dependencies.sh

cmake --preset default > /dev/null
cmake --build --preset default --target feedzone --parallel "$(nproc)"

if [ -z "${WAYLAND_DISPLAY:-}" ] && ! xdpyinfo > /dev/null 2>&1; then
  echo "feedzone: no display to show the window on (set DISPLAY to a running X server)" >&2
  exit 1
fi
exec build/default/app/feedzone
