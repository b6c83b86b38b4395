#!/usr/bin/env bash
# smoke.sh RUN_SH BINARY SOUNDS_DIR TOOLS_DIR WORK_DIR: runs the benchmark's smoke mode and checks
# that it ends well and prints its table with figures in the rows it measured, beside the
# reference programs measured in the same run.
set -u
[ $# -eq 5 ] || { echo "usage: smoke.sh RUN_SH BINARY SOUNDS_DIR TOOLS_DIR WORK_DIR" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
  echo "bench_smoke: DISPLAY is not set, skipped (the benchmark runs its own Xvfb, but only where X runs)"
  exit 77
fi
export TMPDIR=$5
out=$(bash "$1" --smoke --binary "$2" --sounds "$3" --tools "$4" 2>&1)
status=$?
printf '%s\n' "$out"
fail() { echo "bench_smoke: $*" >&2; exit 1; }
[ "$status" -eq 0 ] || fail "run.sh --smoke ended with status $status"
grep -qE '^\| figure +\| ours +\| reference, same run' <<<"$out" || fail "no table header"
grep -qE '^\| start to mapped window[^|]*\| [0-9]+(\.[0-9]+)? ms[^|]*\| minimal Qt window [0-9]+(\.[0-9]+)? ms' <<<"$out" ||
  fail "no start-to-window figure beside the minimal Qt window's"
grep -qE '^\| clock mode, CPU of a core, process \+ X server[^|]*\| [0-9]+\.[0-9]+ %[^|]*\| xclock [0-9]+\.[0-9]+ %.*xcb floor, 1 put/s, [0-9]+\.[0-9]+ %' <<<"$out" ||
  fail "no clock-mode CPU figure beside xclock's and the floor program's"
grep -qE '^\| clock mode, wakeups a second[^|]*\| [0-9]+(\.[0-9]+)?/s' <<<"$out" || fail "no wakeup figure"
grep -qE '^\| peak RSS[^|]*\| [0-9]+\.[0-9] MB +\| minimal Qt window [0-9]+\.[0-9] MB' <<<"$out" || fail "no memory figure"
echo "bench_smoke: the script ran and printed its table"
