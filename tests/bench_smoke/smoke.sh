#!/usr/bin/env bash
# smoke.sh RUN_SH BINARY SOUNDS_DIR TOOLS_DIR WORK_DIR: runs the benchmark's smoke mode and checks
# that it ends well and prints its table with figures in the rows it measured.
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
grep -qE '^\| measure +\| ours +\| peer \(xclock\)' <<<"$out" || fail "no table header"
grep -qE '^\| start to mapped window[^|]*\| [0-9]+(\.[0-9]+)? ms' <<<"$out" || fail "no start-to-window figure"
grep -qE '^\| CPU, clock mode, [0-9]+ s: process +\| [0-9]+\.[0-9]+ %' <<<"$out" || fail "no clock-mode CPU figure"
grep -qE '^\| wakeups per second, idle[^|]*\| [0-9]+(\.[0-9]+)?/s' <<<"$out" || fail "no wakeup figure"
echo "bench_smoke: the script ran and printed its table"
