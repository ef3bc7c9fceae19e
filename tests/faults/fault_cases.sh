#!/usr/bin/env bash
# Fault injection for the report file where it needs root: a full or read-only
# mount, access rights seen as user nobody, too few descriptors. Names that cannot
# be opened, a file removed between stages, write failures under a file size limit
# and rejected runs through links are the report writer's and the run's own tests.
# Runs the probe for one named case in a folder prepared for it and checks the
# lines the probe printed (what the user would see), its exit status, the report
# file, and a snapshot of the folder before and after: nothing but the report may
# change. Every case runs in a private mount namespace and needs root; a missing
# capability fails the case, it is never skipped.
#
#   fault_cases.sh PROBE CASE
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ $# -eq 2 ] || fail "usage: fault_cases.sh PROBE CASE"
[ "$(id -u)" -eq 0 ] || fail "fault injection needs root"
if [ "${FEEDZONE_FAULT_NAMESPACE:-}" != 1 ]; then
  FEEDZONE_FAULT_NAMESPACE=1 exec unshare --mount --propagation private -- bash "$0" "$@"
fi

probe_source=$1
case_name=$2
work=$(mktemp -d /tmp/feedzone-fault-XXXXXX)
trap 'umount -R "$work/folder" 2>/dev/null || true; rm -rf "$work"' EXIT
chmod 755 "$work"
# A copy that the unprivileged user can run wherever the build lies.
probe="$work/probe"
install -m 755 "$probe_source" "$probe"
folder="$work/folder"
mkdir -m 755 "$folder"

as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)

# One line per entry below the folder, the report left out when named: path, type,
# mode, owner, size, modification time, and a digest of a file's bytes.
snapshot() {
  local leave_out=()
  if [ -n "${1:-}" ]; then
    leave_out=(! -path "./$1")
  fi
  (
    cd "$folder"
    find . -mindepth 1 "${leave_out[@]}" -printf '%p %y %m %u %s %T@\n'
    find . -mindepth 1 -type f "${leave_out[@]}" -exec sha256sum {} +
  ) | LC_ALL=C sort
}

# Runs a command in the folder; its output goes to $work/out, its status to $status.
status=0
run_in_folder() {
  set +e
  (cd "$folder" && "$@") >"$work/out" 2>"$work/err"
  status=$?
  set -e
  sed 's/^/  stderr: /' "$work/err" >&2
}

expect_output() {
  printf '%s\n' "$@" >"$work/expected"
  diff -u "$work/expected" "$work/out" >&2 || fail "$case_name: the probe printed something else"
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "$case_name: exit status $status, expected $1"
}

expect_unchanged() {
  snapshot "${2:-}" >"$work/after"
  diff -u "$1" "$work/after" >&2 || fail "$case_name: the folder changed beyond the report"
}

expect_no_report() {
  [ ! -e "$folder/$1" ] && [ ! -L "$folder/$1" ] || fail "$case_name: $1 exists afterwards"
}

# The report file holds the first $2 bytes of the complete report (all of what it
# holds when $2 is left out).
expect_report_prefix() {
  local report="$folder/$1"
  local size=${2:-$(stat -c %s "$report")}
  [ -f "$report" ] || fail "$case_name: no report file"
  [ "$(stat -c %s "$report")" -eq "$size" ] || fail "$case_name: report holds $(stat -c %s "$report") bytes, expected $size"
  head -c "$size" "$work/complete" | cmp -s - "$report" || fail "$case_name: report is not the start of the complete report"
}

# The complete report of the default parameters, from an undisturbed run.
mkdir "$work/reference"
(cd "$work/reference" && "$probe" result.txt) >"$work/out" || fail "the undisturbed run failed"
printf '%s\n' dialog refresh | diff -u - "$work/out" >&2 || fail "the undisturbed run did not complete"
cp "$work/reference/result.txt" "$work/complete"

cannot_open=("message: File can not open!")

case_disk_full() {
  mount -t tmpfs -o size=64k,mode=755 feedzone-full "$folder"
  dd if=/dev/zero of="$folder/filler" bs=4096 status=none 2>/dev/null || true
  if printf x >>"$folder/filler" 2>/dev/null; then
    fail "could not fill the 64 KiB file system"
  fi
  snapshot result.txt >"$work/before"
  run_in_folder "$probe" result.txt
  expect_output "fault: ディスクがいっぱいです."
  expect_status 3
  expect_report_prefix result.txt
  expect_unchanged "$work/before" result.txt
}

case_unwritable_folder() {
  printf 'kept\r\n' >"$folder/other.txt"
  "${as_nobody[@]}" test -w "$folder" && fail "nobody may write into the folder"
  snapshot >"$work/before"
  run_in_folder "${as_nobody[@]}" "$probe" result.txt
  expect_output "${cannot_open[@]}"
  expect_status 0
  expect_unchanged "$work/before"
}

case_read_only_file() {
  chown nobody:nogroup "$folder"
  printf 'an earlier report\r\n' >"$folder/result.txt"
  chown nobody:nogroup "$folder/result.txt"
  chmod 444 "$folder/result.txt"
  "${as_nobody[@]}" test -w "$folder/result.txt" && fail "nobody may write the read-only file"
  snapshot >"$work/before"
  run_in_folder "${as_nobody[@]}" "$probe" result.txt
  expect_output "${cannot_open[@]}"
  expect_status 0
  expect_unchanged "$work/before"
  # Read-only for the superuser as well.
  run_in_folder "$probe" result.txt
  expect_output "${cannot_open[@]}"
  expect_status 0
  expect_unchanged "$work/before"
}

case_read_only_mount() {
  printf 'an earlier report\r\n' >"$folder/result.txt"
  mount --bind "$folder" "$folder"
  mount -o remount,bind,ro "$folder"
  touch "$folder/probe-write" 2>/dev/null && fail "the read-only mount can be written"
  snapshot >"$work/before"
  for name in result.txt new.txt; do
    run_in_folder "$probe" "$name"
    expect_output "${cannot_open[@]}"
    expect_status 0
    expect_unchanged "$work/before"
  done
}

case_too_many_open_files() {
  snapshot result.txt >"$work/before"
  run_in_folder prlimit --nofile=64 -- "$probe" --fill-open-files result.txt
  expect_output "${cannot_open[@]}"
  expect_status 0
  expect_no_report result.txt
  expect_unchanged "$work/before" result.txt
}

declare -F "case_$case_name" >/dev/null || fail "no fault case named $case_name"
"case_$case_name"
echo "$case_name: passed"
