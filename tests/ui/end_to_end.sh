#!/usr/bin/env bash
# The program as a user meets it: the real feedzone under Xvfb with openbox, keys
# typed with xdotool. A default run answered through the completion dialog must
# write the golden report byte for byte; a letter in a field gives the message
# box, L/D 0.70 the fault box; Alt+C ends the program with exit code 0. The main
# window, the dialog and both boxes must appear with their frames, title bar and
# borders included, centred on the screen's work area.
#
# Usage: end_to_end.sh FEEDZONE GOLDEN_REPORT
# With FEEDZONE_SCREENSHOT_DIR set, screenshots of the main window, the dialog,
# the message box and the fault box are written there.
set -euo pipefail

program=$(realpath "$1")
golden=$(realpath "$2")
shots=${FEEDZONE_SCREENSHOT_DIR:+$(realpath -m "$FEEDZONE_SCREENSHOT_DIR")}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "end-to-end: $*" >&2
  exit 1
}

# Xvfb picks a free display and writes its number to the descriptor it is given.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
# The program runs on this display in the C locale, with no scaling or theme the
# caller's environment may ask for.
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LC_NUMERIC=C.UTF-8
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_QPA_PLATFORMTHEME \
  QT_STYLE_OVERRIDE

openbox > "$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# Visible windows titled $1 (xdotool matches titles ignoring case), less the main
# window: the message boxes are titled "feedzone", the main window "Feedzone".
windows_named() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "${main:-none}" || true
}

# Waits for such a window and prints its id.
window_named() {
  for _ in $(seq 400); do
    local found
    found=$(windows_named "$1" | head -n1)
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Waits until no such window is left.
window_gone() {
  for _ in $(seq 200); do
    [ -z "$(windows_named "$1")" ] && return 0
    sleep 0.05
  done
  fail "window '$1' did not close"
}

shoot() {
  if [ -n "$shots" ]; then
    mkdir -p "$shots"
    sleep 0.5
    import -frame -window "$2" "$shots/$1.png"
  fi
}

keys() {
  xdotool key --delay 40 "$@"
}

# The window's frame as the window manager drew it: left, top, width and height.
frame_of() {
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //; s/,//gp')
  [ -n "$extents" ] || return 1
  xwininfo -id "$1" | awk -v extents="$extents" '
    /Absolute upper-left X:/ { x = $NF }
    /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF }
    /^ *Height:/ { h = $NF }
    END { split(extents, e, " "); print x - e[1], y - e[3], w + e[1] + e[2], h + e[3] + e[4] }'
}

# Succeeds when the frame of window $1 is centred on the work area within a pixel
# either way.
centred_now() {
  local area frame left top width height dx dy
  read -r -a area < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
  frame=$(frame_of "$1") || return 1
  read -r left top width height <<< "$frame"
  dx=$((2 * (left - area[0]) + width - area[2]))
  dy=$((2 * (top - area[1]) + height - area[3]))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}

# Fails unless the frame of window $2 becomes centred while the window manager
# frames it, and stays so.
frame_centred() {
  for _ in $(seq 60); do
    if centred_now "$2"; then
      sleep 0.3
      centred_now "$2" && return 0
      break
    fi
    sleep 0.05
  done
  fail "$1 not centred: frame $(frame_of "$2" || echo unknown) (left top width height)," \
    "work area $(xprop -root _NET_WORKAREA | sed 's/.*= //' | cut -d, -f1-4)"
}

type_text() {
  xdotool type --delay 40 "$1"
}

mkdir "$work/run"
cd "$work/run"
"$program" > "$work/feedzone.log" 2>&1 &
feedzone=$!
pids+=("$feedzone")

main=$(window_named Feedzone) || fail "main window did not appear"
for _ in $(seq 100); do
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] && break
  sleep 0.05
done
[ "$(xdotool getactivewindow)" = "$main" ] || fail "main window did not get the focus"
frame_centred "main window" "$main"
shoot main_window "$main"

# Each field opens or is entered by Tab with its text selected, so typing replaces it.
type_text "6.5"
for value in 1.4 8.0 6.5 0.65 52.0; do
  keys Tab
  type_text "$value"
done
keys Return
dialog=$(window_named Finsh) || fail "completion dialog did not appear"
frame_centred "completion dialog" "$dialog"
shoot completion_dialog "$dialog"
keys Return
window_gone Finsh
cmp "$work/run/result.txt" "$golden" || fail "report differs from $golden"

# Still in the speed field: a letter there gives the input message.
keys ctrl+a
type_text "52x"
keys Return
box=$(window_named feedzone) || fail "input message did not appear"
frame_centred "message box" "$box"
shoot message_box "$box"
keys Return
window_gone feedzone

keys ctrl+a
type_text "52.0"
keys shift+Tab shift+Tab shift+Tab
type_text "0.70"
keys Return
box=$(window_named feedzone) || fail "fault box did not appear"
frame_centred "fault box" "$box"
shoot fault_box "$box"
keys Return
window_gone feedzone

keys alt+c
for _ in $(seq 100); do
  kill -0 "$feedzone" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$feedzone" 2>/dev/null && fail "Alt+C did not end the program"
status=0
wait "$feedzone" || status=$?
[ "$status" -eq 0 ] || fail "program ended with exit code $status"
echo "end-to-end: report matches, windows and boxes centred, message and fault boxes shown, Alt+C exit code 0"
