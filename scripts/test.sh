#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test through CTest and
# checks the Debian package, then runs every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer and each fuzzer for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-dependencies.sh

cmake --preset default
cmake --build --preset default --parallel "$(nproc)"
ctest --preset default --parallel "$(nproc)"
bash scripts/package-check.sh build/default

cmake --preset asan
cmake --build --preset asan --parallel "$(nproc)"
ctest --preset asan --parallel "$(nproc)"

bash scripts/fuzz.sh 60
