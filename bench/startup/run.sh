#!/usr/bin/env bash
# Start-up time and peak memory of feedzone beside the floor program, on a private
# Xvfb without a window manager. Usage: bench/startup/run.sh [ROUNDS] (default 9).
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-9}

cmake --preset default > /dev/null
cmake --build --preset default --target feedzone startup_floor startup_bench > /dev/null

build=build/default
work=$(mktemp -d)
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
mkdir "$work/folder"
cd "$work/folder"
"$OLDPWD/$build/bench/startup/startup_bench" "$rounds" \
  "$OLDPWD/$build/bench/startup/startup_floor" "$OLDPWD/$build/app/feedzone"
