#!/usr/bin/env bash
# Runs a test program as the unprivileged user nobody, from a copy in a fresh
# folder that nobody may read, with that folder as its home. Root ignores access
# rights, so the faults that need them only show this way; without root to switch
# users this fails rather than skips.
#
#   as_nobody.sh PROGRAM [ARGUMENT...]
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: as_nobody.sh PROGRAM [ARGUMENT...]" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "FAIL: switching to user nobody needs root" >&2; exit 1; }

work=$(mktemp -d /tmp/feedzone-nobody-XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
install -m 755 "$1" "$work/program"
install -d -m 700 -o nobody -g nogroup "$work/home"
shift
cd "$work"
HOME="$work/home" XDG_RUNTIME_DIR="$work/home" \
  setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$work/program" "$@"
