#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Feedzone need.
# Safe to run again: apt-get only adds what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libcli11-dev libboost-math-dev libboost-dev librandom123-dev nlohmann-json3-dev libfmt-dev libfast-float-dev
  libmpfr-dev
  libgl-dev fonts-dejavu-core fonts-ipafont-gothic locales
  xvfb xauth openbox xdotool x11-utils imagemagick librsvg2-bin libxcb1-dev
  dpkg-dev file lintian desktop-file-utils appstream man-db
  clang libclang-rt-14-dev
  pybind11-dev python3-dev python3-numpy python3-pytest python3-pandas python3-hypothesis python3-matplotlib
  python3-venv python3-pip python3-setuptools python3-wheel python3-pybind11
  util-linux procps
  emscripten chromium chromium-driver python3-selenium
)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  "${as_root[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The window's locale test runs under German number settings.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  "${as_root[@]}" localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
