#!/usr/bin/env bash
# The real program started in folders that it cannot simply get back to by their
# name: a name that is not UTF-8, a path longer than the system's path limit, or
# (as user nobody, needs root) a folder below a parent that only root may enter.
# The window reads its folder lists while it is created, so a fault there ends the
# process at once; the program must still be running a moment later.
#
#   starts_anywhere.sh FEEDZONE not_utf8|deep|locked_parent
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: starts_anywhere.sh FEEDZONE not_utf8|deep|locked_parent" >&2; exit 1; }

work=$(mktemp -d /tmp/feedzone-start-XXXXXX)
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
install -m 755 "$1" "$work/feedzone"

fail() {
  echo "starts_anywhere: $*" >&2
  [ -s "$work/output" ] && cat "$work/output" >&2
  exit 1
}

runner=()
case "$2" in
  not_utf8)
    mkdir "$work/"$'Latin-1 \xe9t\xe9'
    cd "$work/"$'Latin-1 \xe9t\xe9'
    ;;
  deep)
    # 40 names of 120 bytes: one step at a time, as the whole path is too long.
    name=$(printf 'd%.0s' $(seq 120))
    cd "$work"
    for _ in $(seq 40); do
      mkdir "$name"
      cd "$name"
    done
    ;;
  locked_parent)
    [ "$(id -u)" -eq 0 ] || fail "switching to user nobody needs root"
    install -d -m 700 "$work/locked"
    install -d -m 755 -o nobody -g nogroup "$work/locked/inside"
    cd "$work/locked/inside"
    runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
    ;;
  *)
    fail "unknown case $2"
    ;;
esac

LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen HOME=$work "${runner[@]}" "$work/feedzone" > "$work/output" 2>&1 &
pid=$!
cd /
sleep 2
kill -0 "$pid" 2>/dev/null || { wait "$pid" || status=$?; pid=; fail "ended at start-up with status ${status:-0}"; }
echo "starts_anywhere: $2: running"
