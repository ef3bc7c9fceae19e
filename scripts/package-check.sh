#!/usr/bin/env bash
# Builds the Debian package from a built tree, checks it with lintian, installs it
# with apt-get, checks that the installed files are where the desktop looks for
# them, starts the installed programs, and removes the package again.
# Usage: scripts/package-check.sh [BUILD_DIR]   (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath "${1:-build/default}")
package_dir=$build_dir/package
probe_plugins=$build_dir/packaging/window_probe/plugins
expected_report=$PWD/tests/data/default_report.txt
icon_sizes=(16 22 24 32 48 64 128 256)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

fail() {
  echo "package check: $*" >&2
  exit 1
}

step() {
  echo "== $*"
}

step "Building the package"
rm -rf "$package_dir"
cpack --config "$build_dir/CPackConfig.cmake" -B "$package_dir"
shopt -s nullglob
debs=("$package_dir"/feedzone_*.deb)
shopt -u nullglob
[ "${#debs[@]}" -eq 1 ] || fail "expected one feedzone_*.deb in $package_dir, found ${#debs[@]}"
deb=${debs[0]}
version=$(dpkg-deb --field "$deb" Version)
echo "$(basename "$deb"): $(stat --format=%s "$deb") bytes, version $version"
dpkg-deb --field "$deb" Depends

step "lintian"
lintian --fail-on error --display-info "$deb"

step "Installing with apt-get"
if dpkg-query --show --showformat='${Status}' feedzone 2>/dev/null | grep -q 'install ok installed'; then
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get purge -y -q feedzone
fi
remove_package() {
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get purge -y feedzone >/dev/null || true
}
trap remove_package EXIT
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "$deb"

step "Checking the installed files"
require_file() {
  [ -f "$1" ] || fail "missing $1"
  echo "ok $1"
}
for program in feedzone feedzone-cli; do
  [ -x "/usr/bin/$program" ] || fail "/usr/bin/$program is not an installed program"
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not found on PATH"
  echo "ok /usr/bin/$program"
  require_file "/usr/share/man/man1/$program.1.gz"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "/usr/share/man/man1/$program.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page of $program: $warnings"
done

desktop_entry=/usr/share/applications/feedzone.desktop
require_file "$desktop_entry"
desktop-file-validate "$desktop_entry"
entry_exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop_entry")
entry_icon=$(sed -n 's/^Icon=//p' "$desktop_entry")
[ "$(command -v "$entry_exec")" = /usr/bin/feedzone ] || fail "the menu entry starts '$entry_exec', not the installed feedzone"
[ "$entry_icon" = feedzone ] || fail "the menu entry names the icon '$entry_icon'"

require_file /usr/share/metainfo/feedzone.metainfo.xml
# The one finding allowed is the warning that the component id "feedzone" is not
# a reverse domain name: the project has no domain of its own to build one from.
appstream_report=$(appstreamcli validate --no-net /usr/share/metainfo/feedzone.metainfo.xml || true)
echo "$appstream_report"
if echo "$appstream_report" | grep -E '^[EW]:' | grep -qv ' cid-desktopapp-is-not-rdns '; then
  fail "the metainfo has errors or warnings"
fi
grep -q "<release version=\"$version\"" /usr/share/metainfo/feedzone.metainfo.xml ||
  fail "the metainfo has no release $version"
grep -q '<launchable type="desktop-id">feedzone.desktop</launchable>' /usr/share/metainfo/feedzone.metainfo.xml ||
  fail "the metainfo does not launch feedzone.desktop"

for size in "${icon_sizes[@]}"; do
  icon=/usr/share/icons/hicolor/${size}x${size}/apps/feedzone.png
  require_file "$icon"
  file --brief "$icon" | grep -q "^PNG image data, $size x $size," || fail "$icon is not a $size x $size PNG"
done
require_file /usr/share/icons/hicolor/scalable/apps/feedzone.svg

require_file /usr/share/doc/feedzone/copyright
require_file /usr/share/doc/feedzone/changelog.gz
zcat /usr/share/doc/feedzone/changelog.gz | head -n 1 | grep -q "^feedzone ($version)" ||
  fail "the changelog does not begin with version $version"

for file in index.html page.js sensitivity.js uncertainty.js map.js page.css feedzone.js uPlot.iife.min.js uPlot.min.css; do
  require_file "/usr/share/feedzone/web/$file"
done

step "Starting the installed programs"
work_dir=$(mktemp -d)
trap 'remove_package; rm -rf "$work_dir"' EXIT
cd "$work_dir"

# The probe plugin prints the title of the first window shown and ends the program.
shown=$(QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=$probe_plugins QT_QPA_GENERIC_PLUGINS=feedzonewindowprobe:Feedzone \
  timeout 60 /usr/bin/feedzone) || fail "the installed feedzone ended with status $? before its main window was shown"
[ "$shown" = "shown: Feedzone" ] || fail "the installed feedzone did not show its main window: '$shown'"
echo "ok feedzone showed its main window"

feedzone-cli --version | grep -q "$version" || fail "feedzone-cli --version does not give $version"
LC_ALL=C.UTF-8 feedzone-cli report --output result.txt
cmp result.txt "$expected_report" || fail "the report of the installed feedzone-cli differs from $expected_report"
echo "ok feedzone-cli wrote the default report"

# The installed page, opened from disk, computes the default outputs. Compiling
# its WebAssembly takes real time, which chromium's virtual time budget does not
# wait for: a cold first start may dump the page before its results, so the
# page gets a few starts.
page_shown=false
for _ in 1 2 3 4 5; do
  page_dom=$(timeout 120 chromium --headless=new --no-sandbox --disable-gpu --virtual-time-budget=10000 \
    --dump-dom file:///usr/share/feedzone/web/index.html 2>/dev/null || true)
  if grep -q '<td>95.51</td>' <<<"$page_dom"; then
    page_shown=true
    break
  fi
done
[ "$page_shown" = true ] || fail "the installed page does not show Case 1's default output"
echo "ok the installed page shows the default outputs"

# The Python module, where the tree built it: imported by Debian's interpreter
# from Debian's path, it writes the same report.
module_dir=/usr/lib/python3/dist-packages/feedzone
if grep -q '^FEEDZONE_BUILD_PYTHON:BOOL=ON$' "$build_dir/CMakeCache.txt"; then
  imported=$(env -u PYTHONPATH /usr/bin/python3 -c \
    'import feedzone, sys; sys.stdout.buffer.write(feedzone.report()); print(feedzone.__file__, file=sys.stderr)' \
    2>&1 >"$work_dir/module_report.txt") || fail "/usr/bin/python3 cannot import feedzone: $imported"
  [ "$imported" = "$module_dir/__init__.py" ] || fail "feedzone was imported from $imported, not $module_dir"
  cmp "$work_dir/module_report.txt" "$expected_report" || fail "the installed module's report differs from $expected_report"
  echo "ok /usr/bin/python3 imports feedzone from $module_dir"
fi

step "Removing the package"
cd /
rm -rf "$work_dir"
trap - EXIT
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get purge -y -q feedzone
for path in /usr/bin/feedzone /usr/bin/feedzone-cli /usr/share/applications/feedzone.desktop /usr/share/doc/feedzone \
  /usr/share/feedzone "$module_dir"; do
  [ ! -e "$path" ] || fail "$path is left after removing the package"
done
echo "package check passed: $(basename "$deb")"
