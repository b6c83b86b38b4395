#!/usr/bin/env bash
# The measurements, run by run.sh inside one private Xvfb with openbox. Writes key=value lines to
# $RESULTS and raw logs to $RAW; run.sh prints the table from them.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

: "${MODE:?}" "${BIN:?}" "${SOUNDS:?}" "${BENCH_X:?}" "${BENCH_FACE:?}" "${RAW:?}" "${RESULTS:?}" "${RUN_TMP:?}"
# Optional: NOTIFY_SERVICE, the tests' notification service (without it one row is left out).
mkdir -p "$RUN_TMP/xdg" && chmod 700 "$RUN_TMP/xdg"
trap stop_started EXIT

case $MODE in
  full)  CPU_S=60; CPU_STEP=10; STARTS=5;  RANDOM_S=600; SW_S=1800; SW_STEP=300; WARM_S=11 ;;
  quick) CPU_S=10; CPU_STEP=2;  STARTS=5;  RANDOM_S=60;  SW_S=120;  SW_STEP=30;  WARM_S=11 ;;
  smoke) CPU_S=5;  CPU_STEP=5;  STARTS=1;  WARM_S=2 ;;
esac
result mode "$MODE"

# The X server is a child of with-xvfb.sh, our parent; older versions of it left a lock file.
XVFB_PID=$(pgrep -P "$PPID" -x Xvfb | head -1)
[ -n "$XVFB_PID" ] || XVFB_PID=$(tr -d " \n" < "/tmp/.X${DISPLAY#:}-lock" 2>/dev/null)
[ -n "$XVFB_PID" ] && alive "$XVFB_PID" || { echo "session: cannot find the X server's process" >&2; exit 1; }
"$BENCH_X" wmready 15 || exit 1
xdotool mousemove 1270 790  # the pointer away from where windows appear

log() { printf '[bench %s] %s\n' "$(date +%T)" "$*" >&2; }

# --- start to mapped window ---------------------------------------------------------------------
# One start of each program in turn, STARTS rounds, so that a busy spell of the shared machine falls
# on all of them alike rather than on whichever happened to run then.
start_once() {
  case $1 in
    ours) launch_ours "$START_DIR" ;;
    peer) launch_peer ;;
    qt) launch_tool qt "$BENCH_QT" ;;
    qt_label) launch_tool qt_label "$BENCH_QT" label ;;
  esac
}
START_WHO="ours qt qt_label peer"
log "start to mapped window, $STARTS rounds of: ours, a minimal Qt window, a Qt window with one label, xclock"
START_DIR=$(new_appdir "$BIN" "$SOUNDS")
for who in $START_WHO; do : > "$RAW/start.$who"; done
for ((i = 0; i < STARTS; i++)); do
  for who in $START_WHO; do
    start_once "$who" || continue
    echo "$START_MS" >> "$RAW/start.$who"
    stop_pid "$PID"
    sleep 0.2
  done
done
for who in $START_WHO; do
  read -r med lo hi n < <(stats < "$RAW/start.$who")
  result "start.$who" "$med"; result "start.$who.min" "$lo"; result "start.$who.max" "$hi"; result "start.$who.n" "$n"
done

# The reference windows' peak memory, for the row of ours.
if launch_tool qt "$BENCH_QT"; then
  sleep 2
  result qt.hwm_kb "$(status_kb "$PID" VmHWM)"
  rss_by_mapping "$PID" > "$RAW/rss.qt"
  stop_pid "$PID"
fi
if launch_tool qt_label "$BENCH_QT" label; then
  sleep 2
  result qt_label.hwm_kb "$(status_kb "$PID" VmHWM)"
  rss_by_mapping "$PID" > "$RAW/rss.qt_label"
  stop_pid "$PID"
fi

# --- clock mode: CPU, wakeups, memory, and the seconds flip watched meanwhile --------------------
clock_run() {
  local who=$1 rect
  if [ "$who" = ours ]; then launch_ours "$(new_appdir "$BIN" "$SOUNDS")" || return 1; rect="138 36 18 29"
  else launch_peer || return 1; rect="0 0 0 0"; fi
  # Past start-up work, and past the first showing of every seconds digit: each small glyph is
  # stretched once, the first time it shows, which would otherwise be most of a short window.
  sleep "$WARM_S"
  [ "$MODE" = smoke ] || damage_start "$WIN" "$((CPU_S + 1))" "$RAW/flip.$who.damage"
  measure_window "$PID" "$CPU_S" "$CPU_STEP" "clock.$who"
  [ "$MODE" = smoke ] || {
    wait "$DAMAGE_PID"
    # shellcheck disable=SC2086
    flip_lags "$RAW/flip.$who.damage" $rect > "$RAW/flip.$who"
    read -r med lo hi n < <(stats < "$RAW/flip.$who")
    result "flip.$who" "$med"; result "flip.$who.worst" "$hi"; result "flip.$who.best" "$lo"; result "flip.$who.n" "$n"
  }
  [ "$who" = ours ] && { read_face "$WIN" "$RAW/clock.ours.png"; result clock.ours.face "$FACE"; rss_by_mapping "$PID" > "$RAW/rss.ours"; }
  stop_pid "$PID"
}
log "clock mode, ${CPU_S} s each: ours, then xclock -digital -update 1"
clock_run ours
clock_run peer

# The floor of a clock: one put a second, nothing else.
floor_run() {
  local rate=$1 p=$2
  launch_tool "floor$rate" "$BENCH_FLOOR" "$rate" || return 1
  sleep 2
  [ "$MODE" = smoke ] || damage_start "$WIN" "$((CPU_S + 1))" "$RAW/$p.damage"
  measure_window "$PID" "$CPU_S" "$CPU_STEP" "$p"
  [ "$MODE" = smoke ] || wait "$DAMAGE_PID"
  stop_pid "$PID"
}
log "the xcb floor program, 1 put a second, ${CPU_S} s"
floor_run 1 clock.floor

[ "$MODE" = smoke ] && exit 0

# --- stopwatch run: CPU, wakeups, face changes per second ----------------------------------------
log "stopwatch run, ${CPU_S} s"
if launch_ours "$(new_appdir "$BIN" "$SOUNDS")"; then
  sleep 1
  # shellcheck disable=SC2086
  click "$WIN" $P_TM; sleep 0.3
  # shellcheck disable=SC2086
  click "$WIN" $P_START
  sleep 2  # start.wav has played and its device closed again
  damage_start "$WIN" "$((CPU_S + 1))" "$RAW/run.damage"
  measure_window "$PID" "$CPU_S" "$CPU_STEP" "run.ours"
  wait "$DAMAGE_PID"
  result run.fps "$(frames_per_second "$RAW/run.damage" 138 36 18 29)"
  read_face "$WIN" "$RAW/run.ours.png"; result run.face "$FACE"
  stop_pid "$PID"
fi
log "the xcb floor program, 100 puts a second, ${CPU_S} s"
floor_run 100 run.floor

# --- the run's CPU against the floor, rounds in turn -----------------------------------------------
# One window each is at the mercy of the shared machine's busy spells; rounds that take turns, read
# at their medians, are not.
ROUNDS=${ROUNDS:-7}
ROUND_S=$(( CPU_S < 10 ? CPU_S : 10 ))
log "run against the floor, $ROUNDS rounds of ${ROUND_S} s each in turn"
: > "$RAW/rounds.ours"; : > "$RAW/rounds.floor"
for ((i = 0; i < ROUNDS; i++)); do
  if launch_ours "$(new_appdir "$BIN" "$SOUNDS")"; then
    sleep 1
    # shellcheck disable=SC2086
    click "$WIN" $P_TM; sleep 0.3
    # shellcheck disable=SC2086
    click "$WIN" $P_START
    xdotool mousemove 1270 790
    sleep 2
    measure_window "$PID" "$ROUND_S" "$ROUND_S" "round.ours"
    get_result round.ours.cpu_sched >> "$RAW/rounds.ours"
    stop_pid "$PID"
  fi
  if launch_tool floor100 "$BENCH_FLOOR" 100; then
    sleep 2
    measure_window "$PID" "$ROUND_S" "$ROUND_S" "round.floor"
    get_result round.floor.cpu_sched >> "$RAW/rounds.floor"
    stop_pid "$PID"
  fi
done
# summarise_rounds NAME: the median and range of $RAW/NAME.ours, NAME.floor and their ratios.
summarise_rounds() {
  local who lo hi n
  paste -d' ' "$RAW/$1.ours" "$RAW/$1.floor" |
    awk '$2 > 0 {printf "%.3f\n", $1 / $2}' > "$RAW/$1.ratio"
  for who in ours floor ratio; do
    read -r _ lo hi n < <(stats < "$RAW/$1.$who")
    result "$1.$who" "$(median3 < "$RAW/$1.$who")"; result "$1.$who.min" "$lo"; result "$1.$who.max" "$hi"
    result "$1.$who.n" "$n"
  done
}
summarise_rounds rounds

# --- the same, both at once on one CPU -----------------------------------------------------------
# Rounds in turn still meet the shared machine's busy spells apart, and each program whichever CPU
# it lands on: one 10 s window moves by half or more. Here ours and the floor run at the same time,
# both pinned to one CPU, so that each round's two figures meet the same spells and the same core.
sched_sum() { awk '{s += $2} END {printf "%d", s}'; }
# core_pct NS0 NS1 WALL_S: the time on CPU between two sums, as % of one core.
core_pct() { awk -v a="$1" -v b="$2" -v w="$3" 'BEGIN {printf "%.3f\n", 100 * (b - a) / 1e9 / w}'; }
PAIR_CPU=$(( $(nproc) - 1 ))
log "run against the floor, $ROUNDS rounds of ${ROUND_S} s each, both at once on CPU $PAIR_CPU"
: > "$RAW/pairs.ours"; : > "$RAW/pairs.floor"
for ((i = 0; i < ROUNDS; i++)); do
  launch_ours "$(new_appdir "$BIN" "$SOUNDS")" || continue
  OURS_PID=$PID
  taskset -apc "$PAIR_CPU" "$OURS_PID" >/dev/null
  sleep 1
  # shellcheck disable=SC2086
  click "$WIN" $P_TM; sleep 0.3
  # shellcheck disable=SC2086
  click "$WIN" $P_START
  xdotool mousemove 1270 790
  if launch_tool floor100 "$BENCH_FLOOR" 100; then
    taskset -apc "$PAIR_CPU" "$PID" >/dev/null
    sleep 2
    o0=$(sched_snapshot "$OURS_PID" | sched_sum); f0=$(sched_snapshot "$PID" | sched_sum); t0=$EPOCHREALTIME
    sleep "$ROUND_S"
    o1=$(sched_snapshot "$OURS_PID" | sched_sum); f1=$(sched_snapshot "$PID" | sched_sum); t1=$EPOCHREALTIME
    core_pct "$o0" "$o1" "$(fsub "$t1" "$t0")" >> "$RAW/pairs.ours"
    core_pct "$f0" "$f1" "$(fsub "$t1" "$t0")" >> "$RAW/pairs.floor"
    stop_pid "$PID"
  fi
  stop_pid "$OURS_PID"
done
summarise_rounds pairs
result pairs.cpu "$PAIR_CPU"

# --- every reading on the face, counting up and counting down ------------------------------------
# Each change of the hundredths slot is read back from the window; apart from the CPU windows,
# since reading the window a hundred times a second costs the X server.
FACE_S=$(( CPU_S < 20 ? 5 : 20 ))
face_run() {
  local dir=$1 presses=$2 n
  launch_ours "$(new_appdir "$BIN" "$SOUNDS")" || return 1
  sleep 1
  # shellcheck disable=SC2086
  click "$WIN" $P_TM; sleep 0.3
  for ((n = 0; n < presses; n++)); do
    # shellcheck disable=SC2086
    click "$WIN" $P_PIC4; sleep 0.15
  done
  # shellcheck disable=SC2086
  click "$WIN" $P_START
  xdotool mousemove 1270 790
  sleep 1
  "$BENCH_FACE" watch "$WIN" "$FACE_S" > "$RAW/faces.$dir"
  read -r rate readings skipped zeros odd < <(face_changes "$RAW/faces.$dir" "$([ "$dir" = up ] && echo 1 || echo -1)")
  result "faces.$dir.rate" "$rate"; result "faces.$dir.readings" "$readings"; result "faces.$dir.skipped" "$skipped"
  result "faces.$dir.zeros" "$zeros"; result "faces.$dir.odd" "$odd"
  stop_pid "$PID"
}
log "every reading, ${FACE_S} s counting up and ${FACE_S} s counting down"
face_run up 0
face_run down 4  # 00:40

# --- torn grabs across the clock's flips ---------------------------------------------------------
# A zone of our own puts the local time just before a flip (the clock itself is never set); the
# window is grabbed one grab after another, and a grab that shows no time around the flip, the
# wrong half-of-day sign or a reading out of order is torn: half of one change.
flip_probe() {
  local at=$1 name=$2 utc zone secs
  utc=$(( $(date +%s) + 4 ))
  zone=$(zone_reaching "$at" "$utc")
  launch_ours "$(new_appdir "$BIN" "$SOUNDS")" TZ="$zone" || return 1
  secs=$(awk -v u="$utc" -v now="$EPOCHREALTIME" 'BEGIN {d = u + 1.5 - now; print (d > 0.5 ? d : 0.5)}')
  "$BENCH_FACE" watch "$WIN" "$secs" --all > "$RAW/flips.$name" 2> "$RAW/flips.$name.grabs"
  stop_pid "$PID"
  flip_readings "$RAW/flips.$name" "$at"
}
log "torn grabs across flips of the clock: 09:59:59, 19:59:59, 23:59:59 and 11:59:59 (AM/PM)"
flips_readings=0 flips_torn=0 flips_seen=0
for f in 36000:h10 72000:h20 0:h00 43200:h12; do
  if read -r n t s < <(flip_probe "${f%%:*}" "${f##*:}"); then
    flips_readings=$((flips_readings + n)); flips_torn=$((flips_torn + t)); flips_seen=$((flips_seen + s))
  fi
done
result flips.readings "$flips_readings"; result flips.torn "$flips_torn"; result flips.seen "$flips_seen"

# --- alarm lateness -----------------------------------------------------------------------------
# A 00:05 countdown with SDL's disk driver; a watcher stamps every size change of the driver's file.
# The end tick is 5 s after the START click is handled: later than our XTEST release, earlier than
# the moment SDL creates the file for start.wav (the click handler plays it right after taking the
# tick). When the countdown ends the driver reopens (empties) the file and its first chunk holds
# the first end.wav samples; the bytes show in the file size only once SDL's buffered writer has
# flushed, so that later moment is printed too. If the device stayed open instead, the end.wav
# bytes are found by content after the silence.
log "alarm lateness, a 00:05 countdown"
# alarm [VAR=value...]: the program starts with the extra variables.
alarm() {
  local dir audio b0 b1 n
  dir=$(new_appdir "$BIN" "$SOUNDS"); audio="$dir/audio.raw"
  launch_ours "$dir" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" "$@" || return 1
  sleep 1
  # shellcheck disable=SC2086
  click "$WIN" $P_TM; sleep 0.3
  for n in 1 2 3 4 5; do
    # shellcheck disable=SC2086
    click "$WIN" $P_PIC5; sleep 0.15
  done
  read_face "$WIN"; result alarm.preset "$FACE"
  damage_start "$WIN" 9 "$RAW/alarm.damage" --watch "$audio" || return 1
  # shellcheck disable=SC2086
  xdotool mousemove --window "$WIN" $P_START mousedown 1; sleep 0.1
  release_now
  b0=$REL0; b1=$REL1
  wait "$DAMAGE_PID"
  cp "$audio" "$RAW/alarm.audio.raw" 2>/dev/null
  stop_pid "$PID"
  result alarm.click_bracket_ms "$(awk -v a="$b0" -v b="$b1" 'BEGIN {printf "%.2f", (b - a) / 1e6}')"
  # t_open: start.wav's file appears; t_reopen: emptied after the end; t_seen: its first bytes show.
  local times
  times=$(awk -v b0="$b0" '
    $1 != "F" {next}
    open == "" && $2 > b0 && $4 >= 0 {open = $2}
    $2 > b0 + 4000e6 && reopen == "" && prev > 0 && $4 < prev {reopen = $2}
    $2 > b0 + 4000e6 && seen == "" && $4 > 0 && (reopen != "" || $4 > prev) {seen = $2; grew = (reopen == "")}
    {prev = $4}
    END {print (open == "" ? "-" : open), (reopen == "" ? "-" : reopen), (seen == "" ? "-" : seen), grew + 0}' "$RAW/alarm.damage")
  local t_open t_reopen t_seen grew
  read -r t_open t_reopen t_seen grew <<<"$times"
  [ "$t_open" != - ] || { result alarm.how "start.wav never reached the driver"; return 0; }
  # The end tick, as the middle of what bounds it, and how far either bound lies.
  local tick half
  tick=$(awk -v a="$b0" -v b="$t_open" 'BEGIN {printf "%.0f", (a + b) / 2 + 5000e6}')
  half=$(awk -v a="$b0" -v b="$t_open" 'BEGIN {printf "%.1f", (b - a) / 2e6}')
  result alarm.tick_pm_ms "$half"
  ms_after_tick() { awk -v t="$1" -v k="$tick" 'BEGIN {printf "%.1f", (t - k) / 1e6}'; }
  if [ "$t_reopen" != - ]; then
    # The first chunk after the reopen starts with end.wav (its first loud sample within 2 KB).
    local at
    at=$(od -An -v -t d2 -w2 "$RAW/alarm.audio.raw" | awk '$1 > 300 || $1 < -300 {print (NR - 1) * 2; exit}')
    result alarm.how "device reopened, first loud end.wav sample at byte ${at:-none}"
    result alarm.late "$(ms_after_tick "$t_reopen")"
  elif [ "$t_seen" != - ]; then
    # The device stayed open: the file holds start.wav, silence, end.wav; find end.wav by content.
    local size at
    size=$(awk -v t="$t_seen" '$1 == "F" && $2 < t {s = $4} END {print s + 0}' "$RAW/alarm.damage")
    at=$(od -An -v -t d2 -w2 "$RAW/alarm.audio.raw" | awk -v skip="$((size / 2))" 'NR > skip && ($1 > 300 || $1 < -300) {print (NR - 1) * 2; exit}')
    t_seen=$(awk -v at="${at:-0}" '$1 == "F" && $4 > at {print $2; exit}' "$RAW/alarm.damage")
    result alarm.how "device stayed open, end.wav found at byte ${at:-none}"
    result alarm.late "$(ms_after_tick "$t_seen")"
  fi
  [ "$t_seen" != - ] && result alarm.seen "$(ms_after_tick "$t_seen")"
  # The same moment measured two more ways. From the click: the middle of the two clock reads
  # around its XTEST release, plus the length. From the program's own end tick: its tick counter
  # counts whole milliseconds of CLOCK_BOOTTIME and the countdown's face changes at each hundredth
  # of its origin, woken 1 ms past it; the origin is the whole millisecond between the release and
  # start.wav's file whose hundredths the damage on the hundredths slot follows best.
  local t_end=$t_reopen
  [ "$t_end" = - ] && t_end=$t_seen
  if [ "$t_end" != - ]; then
    result alarm.late_click "$(awk -v t="$t_end" -v a="$b0" -v b="$b1" 'BEGIN {printf "%.2f", (t - (a + b) / 2 - 5000e6) / 1e6}')"
    local origin
    origin=$(awk -v lo="$b0" -v hi="$t_open" -v heard="$t_end" '
      function hundredths(t,  q, r) { q = int((t % 1000) / 10); r = t % 10; if (r > 5 || (r == 5 && q % 2)) q++; return q > 99 ? 99 : q }
      $1 == "D" && $2 > lo + 100e6 && $2 < lo + 4900e6 && $4 < 156 && $4 + $6 > 138 && $5 < 65 && $5 + $7 > 36 {t[n++] = $2 / 1e6}
      END {
        if (n == 0) exit
        # The countdown reading is end - tick, shown to the nearest hundredth (ties to even); the
        # face changes where that rounding does, and the wake comes 1 ms later: their phases after
        # the end tick, mod 10 ms.
        for (r = 1000; r > 0; r--) if (hundredths(r - 1) != hundredths(r)) phase[(1 - (r - 1) + 10000) % 10] = 1
        # The end tick (5 s after a whole millisecond inside the bracket, and no later than the sound
        # allows) that makes the damage the least late after those phases.
        best = -1
        for (c = int(lo / 1e6); c <= int(hi / 1e6) + 1; c++) {
          if (c + 5000 + 1 > heard / 1e6) continue  # the run-out wakes 1 ms past the end tick at the earliest
          late = 0
          for (i = 0; i < n; i++) {
            d = t[i] - (c + 5000); d -= 10 * int(d / 10); if (d < 0) d += 10
            m = 10; for (p in phase) { x = d - p; if (x < 0) x += 10; if (x < m) m = x }
            late += m
          }
          if (best < 0 || late < best) { best = late; pick = c }
        }
        printf "%d %.2f %d\n", pick, best / n, n
      }' "$RAW/alarm.damage")
    if [ -n "$origin" ]; then
      local o_ms o_fit o_n
      read -r o_ms o_fit o_n <<<"$origin"
      result alarm.late_tick "$(awk -v t="$t_end" -v o="$o_ms" 'BEGIN {printf "%.2f", t / 1e6 - (o + 5000)}')"
      result alarm.origin_fit "face changes $o_fit ms late on average over $o_n"
      result alarm.origin_after_click "$(awk -v o="$o_ms" -v a="$b0" -v b="$b1" 'BEGIN {printf "%.2f", o - (a + b) / 2e6}')"
    fi
  fi
  # When the face showed the end: STOP goes and START comes back (damage touching those labels).
  local end_face
  end_face=$(awk -v b0="$b0" '$1 == "D" && $2 > b0 + 4000e6 && $5 < 83 && $5 + $7 > 72 && $4 < 143 && $4 + $6 > 66 {print $2; exit}' "$RAW/alarm.damage")
  [ -n "$end_face" ] && result alarm.face_late "$(ms_after_tick "$end_face")"
}
alarm

# The same on a session bus of our own whose notification service takes the Notify call and never
# answers: the alarm must come no later. Its results go under alarm_hung, its raw files likewise.
hung_alarm() {
  [ -x "${NOTIFY_SERVICE:-}" ] || { log "no test notification service built: row left out"; return 0; }
  local addr bus service results=$RESULTS f n
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$RUN_TMP/bus.addr" 4>"$RUN_TMP/bus.pid" \
    2>/dev/null || { log "dbus-daemon did not start: row left out"; return 0; }
  addr=$(head -1 "$RUN_TMP/bus.addr"); bus=$(head -1 "$RUN_TMP/bus.pid")
  DBUS_SESSION_BUS_ADDRESS=$addr "$NOTIFY_SERVICE" "$RAW/alarm_hung.notifications" --never-answer \
    > "$RUN_TMP/service.out" &
  service=$!
  for n in $(seq 100); do grep -q ready "$RUN_TMP/service.out" && break; sleep 0.05; done
  for f in damage audio.raw; do [ -f "$RAW/alarm.$f" ] && mv "$RAW/alarm.$f" "$RUN_TMP/alarm.$f"; done
  RESULTS=$RUN_TMP/alarm_hung.results
  alarm DBUS_SESSION_BUS_ADDRESS="$addr"
  RESULTS=$results
  sed 's/^alarm\./alarm_hung./' "$RUN_TMP/alarm_hung.results" >> "$RESULTS"
  result alarm_hung.notify_calls "$(grep -c '"Notify"' "$RAW/alarm_hung.notifications" 2>/dev/null)"
  for f in damage audio.raw; do
    [ -f "$RAW/alarm.$f" ] && mv "$RAW/alarm.$f" "$RAW/alarm_hung.$f"
    [ -f "$RUN_TMP/alarm.$f" ] && mv "$RUN_TMP/alarm.$f" "$RAW/alarm.$f"
  done
  kill "$service" "$bus" 2>/dev/null
}
log "alarm lateness again, on a bus whose notification service never answers"
hung_alarm

# --- the ringing state's CPU ----------------------------------------------------------------------
# A 00:01 countdown run out, end.wav looping through SDL's dummy driver (which paces itself as a
# sound card would), measured for a minute.
RING_S=60
log "ringing, ${RING_S} s"
if launch_ours "$(new_appdir "$BIN" "$SOUNDS")"; then
  sleep 1
  # shellcheck disable=SC2086
  click "$WIN" $P_TM; sleep 0.3
  # shellcheck disable=SC2086
  click "$WIN" $P_PIC5; sleep 0.15
  # shellcheck disable=SC2086
  click "$WIN" $P_START
  xdotool mousemove 1270 790
  sleep 3  # run out, and ringing for a while
  measure_window "$PID" "$RING_S" 10 ring.ours
  read_face "$WIN" "$RAW/ring.png"; result ring.face "$FACE"
  stop_pid "$PID"
fi

[ -n "${NO_ENDURANCE:-}" ] && exit 0

# --- endurance: random input on the sanitizer build, and a long stopwatch run, side by side -----
# The stopwatch window sits far from where the random input goes, and the random window is put
# back whenever a drag takes it too far.
log "endurance: ${RANDOM_S} s of random input (ASan+UBSan) beside a ${SW_S} s stopwatch run"
stopwatch_endurance() {
  local dir b0 b1 click_ns t ms
  dir=$(new_appdir "$BIN" "$SOUNDS")
  launch_ours "$dir" || return 1
  local win=$WIN pid=$PID
  xdotool windowmove "$win" 900 600; sleep 0.5
  # shellcheck disable=SC2086
  click "$win" $P_TM; sleep 0.3
  # shellcheck disable=SC2086
  xdotool mousemove --window "$win" $P_START mousedown 1; sleep 0.05
  release_now
  b0=$REL0; b1=$REL1
  xdotool mousemove 1270 790
  click_ns=$(( (b0 + b1) / 2 ))
  sleep 2
  result sw.rss_start_kb "$(status_kb "$pid" VmRSS)"
  : > "$RAW/sw.samples"
  local deadline=$(( $(date +%s) + SW_S ))
  while :; do
    read_face "$win"
    t=$(( (FACE_T0 + FACE_T1) / 2 ))
    if ms=$(face_ms "$FACE"); then
      echo "$(( (t - click_ns) / 1000000 )) $ms $(( ms - (t - click_ns) / 1000000 )) $FACE" >> "$RAW/sw.samples"
    else
      echo "$(( (t - click_ns) / 1000000 )) ? ? $FACE" >> "$RAW/sw.samples"
    fi
    [ "$(date +%s)" -ge "$deadline" ] && break
    alive "$pid" || break
    sleep "$(( SW_STEP < deadline - $(date +%s) ? SW_STEP : deadline - $(date +%s) ))"
  done
  result sw.rss_end_kb "$(status_kb "$pid" VmRSS)"
  result sw.alive "$(alive "$pid" && echo yes || echo no)"
  result sw.elapsed_s "$(awk 'END {printf "%.0f", $1 / 1000}' "$RAW/sw.samples")"
  result sw.face_end "$(awk 'END {print $4, $5, $6}' "$RAW/sw.samples")"
  # Offset of the face from true elapsed time, first and last sample, and its change (the drift).
  result sw.offset_first_ms "$(awk 'NR == 1 {print $3}' "$RAW/sw.samples")"
  result sw.offset_last_ms "$(awk 'END {print $3}' "$RAW/sw.samples")"
  result sw.drift_ms "$(awk '$3 != "?" {if (n++ == 0) f = $3; l = $3} END {if (n < 2) print "nan"; else print l - f}' "$RAW/sw.samples")"
  stop_pid "$pid"
}

random_endurance() {
  local dir pid win deadline actions=0 r
  dir=$(new_appdir "$ASAN_BIN" "$SOUNDS")
  launch_ours "$dir" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 || { result rnd.alive "no window"; return 1; }
  pid=$PID; win=$WIN
  xdotool windowmove "$win" 150 150
  RANDOM=20240601
  local keys=(a b x z 1 0 space Return Escape BackSpace Tab Up Down Left Right Home End F2 shift+a ctrl+a Delete)
  local labels=("$P_CL" "$P_TM" "$P_START" "$P_STOP" "$P_TOP" "$P_START" "$P_STOP" "$P_TM")
  local digits=("$P_PIC1" "$P_PIC2" "$P_PIC4" "$P_PIC5")
  # A point on the window anywhere but the EXIT label (162,75 27x11, with a margin).
  rnd_point() {
    local x y
    while :; do
      x=$(( RANDOM % 204 )); y=$(( RANDOM % 104 ))
      (( x >= 156 && x <= 194 && y >= 70 && y <= 90 )) || break
    done
    echo "$x $y"
  }
  # A drag as a hand makes it: press, a short first step, then steps about 30 ms apart, release.
  # Sent as one burst of moves the window hardly follows. Its travel turns back at the edges of
  # the random window's corner of the screen, so the window needs no putting back.
  drag_cmd() {
    local p=$1 b=$2 X Y dx dy first_x first_y steps i at_x=0 at_y=0 to_x to_y
    eval "$(xdotool getwindowgeometry --shell "$win" 2>/dev/null | grep -E '^[XY]=')"
    dx=$(( RANDOM % 81 - 40 )); dy=$(( RANDOM % 61 - 30 ))
    (( ${X:-150} + dx < 20 || ${X:-150} + dx > 600 )) && dx=$(( -dx ))
    (( ${Y:-150} + dy < 20 || ${Y:-150} + dy > 450 )) && dy=$(( -dy ))
    first_x=$(( RANDOM % 9 - 4 )); first_y=$(( RANDOM % 9 - 4 ))
    steps=$(( (${dx#-} > ${dy#-} ? ${dx#-} : ${dy#-}) / 8 + 1 ))
    local cmd="mousemove --window $win $p mousedown $b sleep 0.03 mousemove_relative -- $first_x $first_y sleep 0.03"
    for ((i = 1; i <= steps; i++)); do
      to_x=$(( dx * i / steps )); to_y=$(( dy * i / steps ))
      cmd+=" mousemove_relative -- $(( to_x - at_x )) $(( to_y - at_y )) sleep 0.03"
      at_x=$to_x; at_y=$to_y
    done
    echo "$cmd mouseup $b"
  }
  local drags=0 moved=0 checks=0 mismatches=0 before after
  deadline=$(( $(date +%s) + RANDOM_S ))
  : > "$RAW/rnd.actions"
  : > "$RAW/rnd.place"
  while [ "$(date +%s)" -lt "$deadline" ] && alive "$pid"; do
    r=$(( RANDOM % 100 ))
    local p b cmd
    if (( r < 28 )); then
      p=${labels[RANDOM % ${#labels[@]}]}; cmd="mousemove --window $win $p click 1"
    elif (( r < 44 )); then
      p=${digits[RANDOM % ${#digits[@]}]}; b=$(( RANDOM % 3 == 0 ? 3 : 1 ))
      cmd="mousemove --window $win $p click --repeat $(( RANDOM % 3 + 1 )) --delay 30 $b"
    elif (( r < 54 )); then
      cmd="windowfocus $win key ${keys[RANDOM % ${#keys[@]}]}"
    elif (( r < 64 )); then
      p=$(rnd_point); b=$(( RANDOM % 4 == 0 ? 3 : 1 ))
      cmd=$(drag_cmd "$p" "$b")
    elif (( r < 74 )); then
      p=$(rnd_point)
      local b1=$(( RANDOM % 3 + 1 )) b2=$(( RANDOM % 3 + 1 ))
      if (( RANDOM % 2 )); then cmd="mousemove --window $win $p mousedown $b1 mousedown $b2 mouseup $b1 mouseup $b2"
      else cmd="mousemove --window $win $p mousedown $b1 mousedown $b2 mouseup $b2 mouseup $b1"; fi
    elif (( r < 84 )); then
      p=$(rnd_point); cmd="mousemove --window $win $p click --repeat $(( RANDOM % 2 + 1 )) --delay 40 $(( RANDOM % 5 + 1 ))"
    elif (( r < 96 )); then
      p=$(rnd_point); cmd="mousemove --window $win $p"
    else
      cmd="sleep 0.5"
    fi
    echo "$cmd" >> "$RAW/rnd.actions"
    (( r >= 54 && r < 64 )) && before=$(window_place "$win")
    # shellcheck disable=SC2086
    xdotool $cmd 2>> "$RAW/rnd.xdotool.err"
    actions=$((actions + 1))
    if (( r >= 54 && r < 64 )); then
      # Only a drag moves the window, and its release writes the place: the two agree after each.
      sleep 0.1
      after=$(window_place "$win")
      drags=$((drags + 1))
      [ "$after" != "$before" ] && moved=$((moved + 1))
      if [ -f "$dir/kiro-clock.ini" ]; then
        checks=$((checks + 1))
        local verdict
        verdict=$(saved_place_against "$dir/kiro-clock.ini" "$after")
        [ "$verdict" = match ] || { mismatches=$((mismatches + 1)); echo "after action $actions: $verdict" >> "$RAW/rnd.place"; }
      fi
    fi
    sleep "0.0$(( RANDOM % 8 ))"
  done
  result rnd.actions "$actions"
  result rnd.drags "$drags"
  result rnd.drags_moved "$moved"
  result rnd.place_checks "$checks"
  result rnd.place_mismatches "$mismatches"
  result rnd.alive "$(alive "$pid" && echo yes || echo no)"
  if alive "$pid"; then
    # Responsive: the window still maps, and after stopping whatever runs, TM shows 00 00 00.
    local maps
    maps=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -cx "$win")
    result rnd.maps "$([ "$maps" -ge 1 ] && echo yes || echo no)"
    # At the end the settings file holds the window's place.
    result rnd.settings_place "$(saved_place_against "$dir/kiro-clock.ini" "$(window_place "$win")")"
    # shellcheck disable=SC2086
    { click "$win" $P_STOP; sleep 0.4; click "$win" $P_CL; sleep 0.4; click "$win" $P_TM; }
    local tries
    for tries in 1 2 3 4 5 6; do
      sleep 0.5
      read_face "$win" "$RAW/rnd.end.png"
      [ "$FACE" = "00 00 00" ] && break
    done
    result rnd.face_after_tm "$FACE"
    result rnd.face_valid "$([ "$FACE_OK" = 0 ] && echo yes || echo no)"
    stop_pid "$pid"
  fi
  cp "$dir/stderr.log" "$RAW/rnd.stderr.log"
  result rnd.sanitizer_reports "$(grep -cE 'ERROR: AddressSanitizer|runtime error:|SUMMARY: (Address|Undefined)' "$dir/stderr.log")"
}

stopwatch_endurance &
sw_job=$!
sleep 4  # the stopwatch window is in its corner and running
random_endurance
wait "$sw_job"
exit 0
