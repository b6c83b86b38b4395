#!/usr/bin/env bash
# bench/run.sh [--quick]: builds a Release binary (build-bench) and an ASan+UBSan one
# (build-bench-asan), measures both against xclock -digital -update 1 under one private Xvfb with
# openbox, and prints one table. Figures are printed, never asserted: the machine may be busy.
#   --quick   short windows (about 3 minutes); without it, the full run (about 35 minutes)
#   --no-endurance   leaves out the two endurance rows (for quick turns while tuning)
#   --program B      measures the kiro-clock binary B (an older build, say) instead of the one built
#   --smoke --binary B --sounds DIR --tools DIR
#             a few seconds only, with binaries built elsewhere (the CTest smoke test)
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BENCH=$ROOT/bench
MODE=full
BIN="" SOUNDS="" TOOLS="" PROGRAM=""
while [ $# -gt 0 ]; do
  case $1 in
    --quick) MODE=quick ;;
    --no-endurance) export NO_ENDURANCE=1 ;;
    --smoke) MODE=smoke ;;
    --binary) BIN=$2; shift ;;
    --sounds) SOUNDS=$2; shift ;;
    --tools) TOOLS=$2; shift ;;
    --program) PROGRAM=$2; shift ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "run.sh: unknown argument $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

# Absolute, since the session runs from other folders.
for v in BIN SOUNDS TOOLS PROGRAM; do [ -n "${!v}" ] && printf -v "$v" %s "$(realpath "${!v}")"; done

for tool in Xvfb openbox xdotool xclock cmake; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing; run tools/install-deps.sh" >&2; exit 1; }
done

began=$(date +%s)
stamp=$(date +%Y%m%d-%H%M%S)
OUT=$BENCH/out/$stamp-$MODE
# The smoke test keeps only its last run.
[ "$MODE" = smoke ] && { OUT=${TMPDIR:-/tmp}/kiro-bench-smoke; rm -rf "$OUT"; }
mkdir -p "$OUT/raw"
JOBS=${JOBS:-$(nproc)}  # JOBS=2 on a shared machine

build() {
  echo "[bench] building: Release in build-bench, ASan+UBSan in build-bench-asan (log: $OUT/build.log)" >&2
  {
    cmake -S "$ROOT" -B "$ROOT/build-bench" -DCMAKE_BUILD_TYPE=Release &&
    cmake --build "$ROOT/build-bench" -j "$JOBS" --target kiro-clock kiro_sounds kiro-test-notifications &&
    cmake -S "$BENCH" -B "$ROOT/build-bench/bench-tools" -DCMAKE_BUILD_TYPE=Release \
      -DKIRO_ASSETS_LIBRARY="$ROOT/build-bench/assets/libkiro_assets.a" &&
    cmake --build "$ROOT/build-bench/bench-tools" -j "$JOBS" &&
    if [ -z "${NO_ENDURANCE:-}" ]; then
      cmake -S "$ROOT" -B "$ROOT/build-bench-asan" -DCMAKE_BUILD_TYPE=Debug -DKIRO_SANITIZE=ON &&
      cmake --build "$ROOT/build-bench-asan" -j "$JOBS" --target kiro-clock
    fi
  } > "$OUT/build.log" 2>&1 || { tail -30 "$OUT/build.log" >&2; echo "run.sh: build failed" >&2; exit 1; }
  BIN=$ROOT/build-bench/kiro-clock
  SOUNDS=$ROOT/build-bench
  TOOLS=$ROOT/build-bench/bench-tools
  NOTIFY_SERVICE=$ROOT/build-bench/tests/notify/kiro-test-notifications
  ASAN_BIN=$ROOT/build-bench-asan/kiro-clock
}

if [ "$MODE" = smoke ]; then
  [ -x "$BIN" ] && [ -d "$SOUNDS" ] && [ -x "$TOOLS/kiro-bench-x" ] ||
    { echo "run.sh: --smoke needs --binary, --sounds and --tools" >&2; exit 2; }
  ASAN_BIN=$BIN
else
  pkg-config --exists xcb-damage || { echo "run.sh: libxcb-damage0-dev is missing; run tools/install-deps.sh" >&2; exit 1; }
  build
  [ -n "$PROGRAM" ] && BIN=$PROGRAM
fi

RUN_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kiro-bench.XXXXXX")
trap 'rm -rf "$RUN_TMP"' EXIT
RESULTS=$OUT/results.txt
: > "$RESULTS"
echo "[bench] $MODE run under a private Xvfb with openbox (raw data: $OUT)" >&2
MODE=$MODE BIN=$BIN SOUNDS=$SOUNDS ASAN_BIN=$ASAN_BIN NOTIFY_SERVICE=${NOTIFY_SERVICE:-} BENCH_X=$TOOLS/kiro-bench-x BENCH_FACE=$TOOLS/kiro-bench-face \
  BENCH_FLOOR=$TOOLS/kiro-bench-floor BENCH_QT=$TOOLS/kiro-bench-qt \
  RAW=$OUT/raw RESULTS=$RESULTS RUN_TMP=$RUN_TMP \
  bash "$ROOT/tools/with-xvfb.sh" bash "$BENCH/session.sh" 2> >(tee "$OUT/session.log" >&2)
session_status=$?
sleep 0.1  # the tee above has written its last line

# ---------------------------------------------------------------------------------------- table
declare -A R
while IFS='=' read -r k v; do [ -n "$k" ] && R[$k]=$v; done < "$RESULTS"
get() { local v=${R[$1]:-}; echo "${v:-}"; }
num() { [[ $1 =~ ^-?[0-9]+(\.[0-9]+)?$ ]]; }
ratio() { num "$1" && num "$2" && awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "x%.2f", a / b; else print "-"}' || echo "-"; }
# verdict VALUE LIMIT: "met" when VALUE <= LIMIT.
verdict() { num "$1" || { echo "no figure"; return; }; awk -v a="$1" -v b="$2" 'BEGIN {print (a <= b ? "met" : "MISSED")}'; }
mb() { num "$1" && awk -v k="$1" 'BEGIN {printf "%.1f MB", k / 1024}' || echo "-"; }
pct() { num "$1" && awk -v v="$1" 'BEGIN {printf (v < 1 ? "%.3f %%" : "%.2f %%"), v}' || echo "-"; }
# A process CPU figure with its finer schedstat twin: "0.50 % (sched 0.43 %)".
cpu() { printf '%s (sched %s)' "$(pct "$(get "$1.cpu")")" "$(pct "$(get "$1.cpu_sched")")"; }

rows=()
# rounds_row NAME HOW: the run's CPU over rounds against the floor, from summarise_rounds NAME.
rounds_row() {
  [ -n "$(get "$1.ours")" ] || return 0
  row "run (count-up), CPU of a core: process, median of $(get "$1.ours.n") rounds $2" \
    "$(pct "$(get "$1.ours")") ($(pct "$(get "$1.ours.min")")-$(pct "$(get "$1.ours.max")"))" \
    "xcb floor, 100 puts/s: $(pct "$(get "$1.floor")") ($(pct "$(get "$1.floor.min")")-$(pct "$(get "$1.floor.max")"))" \
    "x$(get "$1.ratio") (median of the rounds' ratios, x$(get "$1.ratio.min")-x$(get "$1.ratio.max"))" "<= 1.3 x floor" \
    "$(awk -v r="$(get "$1.ratio")" 'BEGIN {print (r <= 1.3 ? "met" : "MISSED")}')"
}
row() { rows+=("$1|$2|$3|$4|$5|$6"); }
spread() { num "$(get "$1_min")" && printf ' (%s-%s over %s s windows)' "$(get "$1_min")" "$(get "$1_max")" "$2"; }
step_s() { case $MODE in full) echo 10 ;; quick) echo 2 ;; *) echo 5 ;; esac; }
sum() { num "$1" && num "$2" && awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a + b}'; }
# at_most VALUE LIMIT, and the same against a reference times a factor.
at_most() { verdict "$1" "$2"; }
ratio_at_most() { num "$1" && num "$2" || { echo "no figure"; return; }; awk -v a="$1" -v b="$2" -v k="$3" 'BEGIN {print (a <= k * b ? "met" : "MISSED")}'; }
# CPU figures come from schedstat (ns); the clock-tick figures of /proc/PID/stat are too coarse
# for a program that runs a few hundred microseconds a second. "0.04 % (0.02 + 0.02 X)".
cpux() { printf '%s (%s + %s X)' "$(pct "$(sum "$(get "$1.cpu_sched")" "$(get "$1.x_sched")")")" "$(pct "$(get "$1.cpu_sched")")" "$(pct "$(get "$1.x_sched")")"; }

if [ -n "$(get clock.ours.cpu)" ]; then
  ours_cx=$(sum "$(get clock.ours.cpu_sched)" "$(get clock.ours.x_sched)"); peer_cx=$(sum "$(get clock.peer.cpu_sched)" "$(get clock.peer.x_sched)")
  row "clock mode, CPU of a core, process + X server ($(printf '%.0f' "$(get clock.ours.seconds)") s)" \
    "$(cpux clock.ours)" \
    "xclock $(cpux clock.peer); xcb floor, 1 put/s, $(cpux clock.floor)" \
    "$(ratio "$ours_cx" "$peer_cx") of xclock" "at or below xclock's" "$(ratio_at_most "$ours_cx" "$peer_cx" 1)"
  row "clock mode, wakeups a second (all threads)" "$(get clock.ours.wake)/s" \
    "xclock $(get clock.peer.wake)/s; xcb floor $(get clock.floor.wake)/s" \
    "$(ratio "$(get clock.ours.wake)" "$(get clock.peer.wake)") of xclock" "<= 1.5" "$(at_most "$(get clock.ours.wake)" 1.5)"
fi
if [ -n "$(get run.ours.cpu)" ]; then
  row "run (count-up), CPU of a core: process ($(printf '%.0f' "$(get run.ours.seconds)") s)" \
    "$(pct "$(get run.ours.cpu_sched)") (clock ticks: $(pct "$(get run.ours.cpu)")$(spread run.ours.cpu "$(step_s)"))" \
    "xcb floor, 100 puts/s: $(pct "$(get run.floor.cpu_sched)") (clock ticks: $(pct "$(get run.floor.cpu)"))" \
    "$(ratio "$(get run.ours.cpu_sched)" "$(get run.floor.cpu_sched)")" "<= 1.3 x floor" \
    "$(ratio_at_most "$(get run.ours.cpu_sched)" "$(get run.floor.cpu_sched)" 1.3)"
  rounds_row rounds "in turn with the floor"
  rounds_row pairs "at the same time as the floor, both on CPU $(get pairs.cpu)"
  row "run (count-up), CPU of a core: X server" "$(pct "$(get run.ours.x_sched)")" \
    "xcb floor: $(pct "$(get run.floor.x_sched)")" \
    "$(ratio "$(get run.ours.x_sched)" "$(get run.floor.x_sched)")" "<= 1.3 x floor" \
    "$(ratio_at_most "$(get run.ours.x_sched)" "$(get run.floor.x_sched)" 1.3)"
  row "run (count-up), wakeups a second (all threads)" "$(get run.ours.wake)/s" "xcb floor $(get run.floor.wake)/s" \
    "$(ratio "$(get run.ours.wake)" "$(get run.floor.wake)")" "-" "-"
  fps=$(get run.fps)
  row "run (count-up), changes of the hundredths slot a second (damage), CPU window" "${fps:--}/s (last face $(get run.face))" "-" "-" \
    "100/s" "$(num "$fps" && awk -v f="$fps" 'BEGIN {print (f >= 99.5 && f <= 100.5 ? "met" : "MISSED")}' || echo "no figure")"
fi
facecell() {
  echo "$(get "faces.$1.rate")/s; $(get "faces.$1.skipped") skipped in $(get "faces.$1.readings") readings; \".00\" seen $(get "faces.$1.zeros") times; $(get "faces.$1.odd") torn (out of order)"
}
faceverdict() {
  num "$(get "faces.$1.rate")" || { echo "no figure"; return; }
  awk -v r="$(get "faces.$1.rate")" -v s="$(get "faces.$1.skipped")" -v o="$(get "faces.$1.odd")" \
    'BEGIN {print (r >= 99.5 && r <= 100.5 && s == 0 && o == 0 ? "met" : "MISSED")}'
}
for dir in up down; do
  [ -n "$(get "faces.$dir.rate")" ] || continue
  label=count-up; [ "$dir" = down ] && label=countdown
  row "face changes a second, $label (every change read back)" "$(facecell "$dir")" "-" "-" \
    "100, none skipped (\".00\" included)" "$(faceverdict "$dir")"
done
if [ -n "$(get flips.readings)" ]; then
  row "torn grabs across clock flips (09:59:59, 19:59:59, 23:59:59, 11:59:59 with AM/PM; TZ offsets)" \
    "$(get flips.torn) torn of $(get flips.readings) readings; $(get flips.seen) of 4 flips seen" "-" "-" "none" \
    "$( [ "$(get flips.torn)" = 0 ] && [ "$(get flips.seen)" = 4 ] && echo met || echo MISSED)"
fi
if [ -n "$(get flip.ours.n)" ]; then
  flipcell() {
    [ "$(get "flip.$1.n")" -gt 0 ] 2>/dev/null || { echo "no flip seen in $(printf '%.0f' "$(get clock.$1.seconds)") s"; return; }
    echo "$(get "flip.$1") ms median, $(get "flip.$1.worst") worst, $(get "flip.$1.best") best (n=$(get "flip.$1.n"))"
  }
  lagv=$(awk -v m="$(get flip.ours)" -v w="$(get flip.ours.worst)" 'BEGIN {print (m <= 2 && w <= 10 ? "met" : "MISSED")}')
  [ "$(get flip.ours.n)" = 0 ] && lagv=MISSED
  row "second-flip lag (seconds digit vs true second), median / worst" "$(flipcell ours)" "xclock $(flipcell peer)" \
    "$(ratio "$(get flip.ours)" "$(get flip.peer)")" "<= 2 ms / 10 ms" "$lagv"
fi
if [ -n "$(get alarm.preset)" ]; then
  if num "$(get alarm.late)"; then
    cell="$(get alarm.late_click) ms from click + length; $(get alarm.late_tick) ms from the program's end tick (origin $(get alarm.origin_after_click) ms after the click, $(get alarm.origin_fit)); $(get alarm.late) ms +- $(get alarm.tick_pm_ms) from the bracketed tick ($(get alarm.how)); bytes visible in the file at $(get alarm.seen) ms; face showed the end at $(get alarm.face_late) ms"
  else
    cell="no end.wav bytes seen (preset face $(get alarm.preset))"
  fi
  row "START click + length to the first end.wav sample at the disk driver, 00:05 countdown" "$cell" "-" "-" "<= 2 ms" \
    "$(at_most "$(get alarm.late_click)" 2)"
fi
if [ -n "$(get ring.ours.cpu)" ]; then
  row "ringing (end.wav looping, dummy driver), CPU of a core ($(printf '%.0f' "$(get ring.ours.seconds)") s)" \
    "$(pct "$(get ring.ours.cpu_sched)") process + $(pct "$(get ring.ours.x_sched)") X; $(get ring.ours.wake) wakeups/s" \
    "-" "-" "reported" "-"
fi
if [ -n "$(get start.ours)" ]; then
  row "start to mapped window, median of $(get start.ours.n), interleaved" \
    "$(get start.ours) ms ($(get start.ours.min)-$(get start.ours.max))" \
    "minimal Qt window $(get start.qt) ms ($(get start.qt.min)-$(get start.qt.max)); Qt window with one label $(get start.qt_label) ms ($(get start.qt_label.min)-$(get start.qt_label.max)), ours $(ratio "$(get start.ours)" "$(get start.qt_label)") of it; xclock $(get start.peer) ms" \
    "$(ratio "$(get start.ours)" "$(get start.qt)") of Qt" "<= 1.2 x minimal Qt" "$(ratio_at_most "$(get start.ours)" "$(get start.qt)" 1.2)"
fi
# The largest differences of resident memory by mapping, ours against the minimal Qt window.
rss_difference() {
  [ -s "$OUT/raw/rss.ours" ] && [ -s "$OUT/raw/rss.qt" ] || { echo "-"; return; }
  awk 'FNR == NR {qt[$2] = $1; next} {ours[$2] = $1}
       END {
         for (n in ours) d[n] = ours[n] - qt[n]
         for (n in qt) if (!(n in ours)) d[n] = -qt[n]
         for (n in d) printf "%d %s\n", d[n], n
       }' "$OUT/raw/rss.qt" "$OUT/raw/rss.ours" | sort -rn |
    awk '{total += $1} NR <= 8 && $1 >= 100 {parts = parts sprintf("%s%s %+.1f MB", sep, $2, $1 / 1024); sep = ", "}
         END {printf "%+.1f MB resident: %s", total / 1024, parts}'
}
if [ -n "$(get clock.ours.hwm_kb)" ]; then
  hwm=$(get clock.ours.hwm_kb); rh=$(get run.ours.hwm_kb)
  num "$rh" && [ "$rh" -gt "$hwm" ] && hwm=$rh
  row "peak RSS (VmHWM)" "$(mb "$hwm")" "minimal Qt window $(mb "$(get qt.hwm_kb)"); Qt window with one label $(mb "$(get qt_label.hwm_kb)"); xclock $(mb "$(get clock.peer.hwm_kb)")" \
    "$(ratio "$hwm" "$(get qt.hwm_kb)") of Qt, $(awk -v a="$hwm" -v b="$(get qt.hwm_kb)" 'BEGIN {printf "%+.1f MB", (a - b) / 1024}')" \
    "<= minimal Qt + 6 MB (by mapping: raw/rss.*)" "$(num "$(get qt.hwm_kb)" && verdict "$hwm" "$(( $(get qt.hwm_kb) + 6 * 1024 ))" || echo "no figure")"
  row "resident memory against the minimal Qt window, by mapping" "$(rss_difference)" "-" "-" "reported" "-"
fi
if [ -n "$(get alarm_hung.preset)" ]; then
  if num "$(get alarm_hung.late)"; then
    cell="$(get alarm_hung.late_click) ms from click + length, $(get alarm_hung.late_tick) ms from the end tick, $(get alarm_hung.late) ms +- $(get alarm_hung.tick_pm_ms) bracketed (Notify calls held: $(get alarm_hung.notify_calls)); face showed the end at $(get alarm_hung.face_late) ms"
  else
    cell="no end.wav bytes seen (preset face $(get alarm_hung.preset))"
  fi
  row "the same, notification service that never answers" "$cell" "n/a" "-" "as without" \
    "$(verdict "$(get alarm_hung.late_click)" 15)"
fi
if [ -n "$(get rnd.alive)" ]; then
  ok=met
  [ "$(get rnd.alive)" = yes ] && [ "$(get rnd.maps)" = yes ] && [ "$(get rnd.face_after_tm)" = "00 00 00" ] &&
    [ "$(get rnd.sanitizer_reports)" = 0 ] && [ "$(get rnd.face_valid)" = yes ] &&
    [ "$(get rnd.settings_place)" = match ] && [ "$(get rnd.place_mismatches)" = 0 ] &&
    [ "$(get rnd.drags_moved)" -gt 0 ] 2>/dev/null || ok=MISSED
  row "endurance: random input, ASan+UBSan build" \
    "$(get rnd.actions) actions; alive $(get rnd.alive), maps $(get rnd.maps), face after TM '$(get rnd.face_after_tm)', valid face $(get rnd.face_valid), sanitizer reports $(get rnd.sanitizer_reports); $(get rnd.drags_moved) of $(get rnd.drags) drags moved the window, settings against the place after each: $(get rnd.place_mismatches) wrong of $(get rnd.place_checks), at the end: $(get rnd.settings_place)" \
    "n/a" "-" "no crash, TM shows 00 00 00, settings hold the place" "$ok"
fi
if [ -n "$(get sw.alive)" ]; then
  drift=$(get sw.drift_ms)
  row "endurance: stopwatch run, $(get sw.elapsed_s) s" \
    "face minus true elapsed: $(get sw.offset_first_ms) ms at start, $(get sw.offset_last_ms) ms at end, drift ${drift} ms; last face $(get sw.face_end)" \
    "n/a" "-" "no drift (within 20 ms)" \
    "$(num "$drift" && awk -v d="$drift" 'BEGIN {print (d <= 20 && d >= -20 ? "met" : "MISSED")}' || echo "MISSED (face unreadable)")"
  row "endurance: VmRSS, stopwatch start -> end" "$(mb "$(get sw.rss_start_kb)") -> $(mb "$(get sw.rss_end_kb)")" \
    "n/a" "-" "no growth" \
    "$(num "$(get sw.rss_end_kb)" && awk -v a="$(get sw.rss_start_kb)" -v b="$(get sw.rss_end_kb)" 'BEGIN {print (b - a <= 1024 ? "met" : "MISSED")}' || echo "no figure")"
fi

mem=$(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)
echo
echo "KIRO-CLOCK benchmark, $MODE mode, $(date '+%Y-%m-%d %H:%M %Z'), $(nproc) CPUs, $mem, load $(cut -d' ' -f1-3 /proc/loadavg), $(fc-list 2>/dev/null | wc -l) fonts (fc-list), took $(( $(date +%s) - began )) s"
echo "references in the same Xvfb: xclock -digital -update 1, the xcb floor program (bench/floor.cpp), a minimal Qt window (bench/qt_window.cpp); CPU as % of one core; raw data in $OUT"
{
  echo "figure|ours|reference, same run|ratio|goal|verdict"
  echo "---|---|---|---|---|---"
  printf '%s\n' "${rows[@]}"
} | awk -F'|' '
  {n = NR; for (i = 1; i <= NF; i++) {c[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i)}; nf = NF}
  END {
    for (r = 1; r <= n; r++) {
      line = "|"
      for (i = 1; i <= nf; i++) {
        v = c[r, i]
        if (r == 2) { v = ""; while (length(v) < w[i]) v = v "-" }
        line = line " " sprintf("%-" w[i] "s", v) " |"
      }
      print line
    }
  }' | tee "$OUT/table.md"
[ "$session_status" -eq 0 ] || { echo "run.sh: the session ended with status $session_status" >&2; exit 1; }
[ ${#rows[@]} -gt 0 ] || { echo "run.sh: nothing was measured" >&2; exit 1; }
exit 0
