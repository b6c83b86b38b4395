# Helpers of the benchmark session, sourced by session.sh. Figures only: nothing here asserts.

HZ=$(getconf CLK_TCK)

# utime+stime of a process (all its threads), in clock ticks.
proc_ticks() {
  local s
  [ -n "${1:-}" ] || return 1
  s=$(<"/proc/$1/stat") 2>/dev/null || return 1
  s=${s##*) }
  # shellcheck disable=SC2086
  set -- $s
  echo $(( ${12} + ${13} ))
}

# "tid name voluntary_ctxt_switches", one line per thread alive now.
vcsw_snapshot() {
  local t name v
  for t in /proc/"$1"/task/*; do
    name=$(<"$t/comm") 2>/dev/null || continue
    v=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null) || continue
    [ -n "$v" ] && printf '%s %s %s\n' "${t##*/}" "${name// /_}" "$v"
  done
}

# "tid ns-on-cpu" per thread, from schedstat: finer than the clock ticks of /proc/PID/stat.
sched_snapshot() {
  local t
  for t in /proc/"$1"/task/*; do
    read -r ns _ < "$t/schedstat" 2>/dev/null && echo "${t##*/} $ns"
  done
}

status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status" 2>/dev/null; }

# A zombie counts as gone: the program has ended, only its reaping is pending.
alive() {
  local s
  kill -0 "$1" 2>/dev/null || return 1
  s=$(<"/proc/$1/stat") 2>/dev/null || return 1
  s=${s##*) }
  [ "${s:0:1}" != Z ]
}

fsub() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.6f", a - b}'; }

# Reads numbers on stdin: "median min max n", or "nan nan nan 0".
stats() {
  sort -g | awk '{a[NR] = $1}
    END {
      if (NR == 0) { print "nan nan nan 0"; exit }
      m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
      printf "%.2f %.2f %.2f %d\n", m, a[1], a[NR], NR
    }'
}

# result KEY VALUE: one line of the results file the table is printed from.
result() { printf '%s=%s\n' "$1" "$2" >> "$RESULTS"; }
# get_result KEY: its latest value.
get_result() { awk -v k="$1=" 'index($0, k) == 1 {v = substr($0, length(k) + 1)} END {print v}' "$RESULTS"; }
# The median of the numbers on stdin, to three places.
median3() { sort -g | awk '{a[NR] = $1} END {if (NR == 0) {print "nan"; exit}
  printf "%.3f\n", NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# A private copy of a program and its sounds, so no settings of a real user are touched.
new_appdir() {
  local binary=$1 sounds=$2 dir
  dir=$(mktemp -d "$RUN_TMP/app.XXXXXX")
  cp "$binary" "$dir/kiro-clock"
  cp "$sounds/start.wav" "$sounds/end.wav" "$dir/" 2>/dev/null || true
  mkdir -p "$dir/config"
  echo "$dir"
}

# Every program the session starts is noted in a file, so that background parts are covered too.
started() { echo "$1" >> "$RUN_TMP/started.pids"; }

# Still the program we started, not a process that has since taken over its id.
ours() { alive "$1" && grep -qaE "kiro-clock|xclock|kiro-bench-(floor|qt)" "/proc/$1/cmdline" 2>/dev/null; }

# Kills what this session started, by process id only.
stop_started() {
  local p
  [ -f "$RUN_TMP/started.pids" ] || return 0
  while read -r p; do ours "$p" && kill "$p" 2>/dev/null; done < "$RUN_TMP/started.pids"
  sleep 0.2
  while read -r p; do ours "$p" && kill -9 "$p" 2>/dev/null; done < "$RUN_TMP/started.pids"
  : > "$RUN_TMP/started.pids"
}

stop_pid() {
  local p=$1 n
  alive "$p" || return 0
  kill "$p" 2>/dev/null
  for n in $(seq 50); do alive "$p" || return 0; sleep 0.02; done
  kill -9 "$p" 2>/dev/null
}

# launch_ours DIR [extra VAR=value...]: starts the copy in DIR; sets WIN, PID, START_MS.
launch_ours() {
  local dir=$1 out
  shift
  out=$(cd "$dir" && export XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$RUN_TMP/xdg" \
          SDL_AUDIODRIVER=dummy "$@" && "$BENCH_X" start --keep --log "$dir/stderr.log" -- ./kiro-clock) || return 1
  read -r START_MS WIN PID <<<"$out"
  started "$PID"
}

# launch_tool NAME PROGRAM ARGS...: one of the reference programs; sets WIN, PID, START_MS.
launch_tool() {
  local name=$1 out
  shift
  out=$("$BENCH_X" start --keep --log "$RUN_TMP/$name.log" -- "$@") || return 1
  read -r START_MS WIN PID <<<"$out"
  started "$PID"
}

launch_peer() {
  local out
  out=$("$BENCH_X" start --keep --log "$RUN_TMP/xclock.log" -- xclock -digital -update 1) || return 1
  read -r START_MS WIN PID <<<"$out"
  started "$PID"
}

# "X Y" of the window's top-left corner on the screen.
window_place() {
  local X Y
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^[XY]=')"
  echo "${X:-?} ${Y:-?}"
}

# saved_place_against INI "X Y": "match" when the place the settings file holds (in twips, 15 to a
# pixel) is that one within a pixel, or else what it holds.
saved_place_against() {
  local left top
  left=$(grep -a '^よこ=' "$1" 2>/dev/null | tail -1 | cut -d= -f2 | tr -d '\r"')
  top=$(grep -a '^たて=' "$1" 2>/dev/null | tail -1 | cut -d= -f2 | tr -d '\r"')
  awk -v l="$left" -v t="$top" -v place="$2" 'BEGIN {
    split(place, p, " ")
    if (l == "" || t == "") { print "no place in the settings file"; exit }
    dx = l / 15 - p[1]; dy = t / 15 - p[2]
    if (dx * dx <= 1 && dy * dy <= 1) print "match"
    else printf "saved %.1f,%.1f px, window at %s,%s\n", l / 15, t / 15, p[1], p[2]
  }'
}

# click WIN X Y [BUTTON]: window-relative.
click() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; }

# Window-relative click points: 3 px in from the left edge of each label, mid-height.
P_CL="30 77"; P_TM="48 77"; P_START="69 77"; P_STOP="114 77"; P_EXIT="165 80"; P_TOP="138 95"
P_PIC1="34 47"; P_PIC2="52 47"; P_PIC4="82 47"; P_PIC5="100 47"

# read_face WIN [PNG]: sets FACE ("MM SS hh" or with '?'), FACE_OK (0 when all six matched),
# FACE_T0/FACE_T1 (CLOCK_BOOTTIME ns around the grab).
read_face() {
  local line
  if [ -n "${2:-}" ]; then line=$("$BENCH_FACE" read "$1" --save "$2"); else line=$("$BENCH_FACE" read "$1"); fi
  FACE_OK=$?
  FACE="${line:0:8}"
  # shellcheck disable=SC2086
  set -- $line
  FACE_DIST=${4:-nan}; FACE_T0=${5:-0}; FACE_T1=${6:-0}
  [ -n "$line" ] || { FACE="(no picture)"; FACE_OK=1; }
}

# Milliseconds a stopwatch face "MM SS hh" stands for, or empty.
face_ms() {
  [[ $1 =~ ^([0-9]{2})\ ([0-9]{2})\ ([0-9]{2})$ ]] || return 1
  echo $(( 10#${BASH_REMATCH[1]} * 60000 + 10#${BASH_REMATCH[2]} * 1000 + 10#${BASH_REMATCH[3]} * 10 ))
}

boot_ns() { "$BENCH_X" now | cut -d' ' -f1; }

# damage_start WIN SECONDS FILE [--watch PATH]: records in the background until READY.
damage_start() {
  local win=$1 secs=$2 file=$3 n
  shift 3
  "$BENCH_X" damage "$win" "$secs" "$@" > "$file" 2>> "$RAW/damage.err" &
  DAMAGE_PID=$!
  for n in $(seq 200); do grep -q '^READY' "$file" 2>/dev/null && return 0; sleep 0.01; done
  return 1
}

# CPU, X share and wakeups of PID over SECONDS, in windows of STEP seconds. Writes results under
# PREFIX: cpu (whole window), cpu_min/cpu_max (over the windows), x, x_min, x_max, wake, and the
# per-thread wakeups into the raw folder; cpu_sched and x_sched are the same from schedstat, in ns
# rather than clock ticks, which short windows and light programs need.
measure_window() {
  local pid=$1 secs=$2 step=$3 p=$4
  local t0 a0 x0 t a x tp ap xp i n
  local -a cw xw
  n=$(( secs / step )); [ "$n" -ge 1 ] || n=1
  vcsw_snapshot "$pid" > "$RAW/$p.vcsw0"
  sched_snapshot "$pid" > "$RAW/$p.sched0"
  sched_snapshot "$XVFB_PID" > "$RAW/$p.xsched0"
  t0=$EPOCHREALTIME; a0=$(proc_ticks "$pid"); x0=$(proc_ticks "$XVFB_PID")
  tp=$t0; ap=$a0; xp=$x0
  for ((i = 1; i <= n; i++)); do
    sleep "$(awk -v t0="$t0" -v now="$EPOCHREALTIME" -v k="$i" -v s="$step" 'BEGIN {d = t0 + k * s - now; print (d > 0 ? d : 0)}')"
    alive "$pid" || break
    t=$EPOCHREALTIME; a=$(proc_ticks "$pid"); x=$(proc_ticks "$XVFB_PID")
    cw+=("$(awk -v d="$((a - ap))" -v w="$(fsub "$t" "$tp")" -v hz="$HZ" 'BEGIN {printf "%.3f", 100 * d / hz / w}')")
    xw+=("$(awk -v d="$((x - xp))" -v w="$(fsub "$t" "$tp")" -v hz="$HZ" 'BEGIN {printf "%.3f", 100 * d / hz / w}')")
    tp=$t; ap=$a; xp=$x
  done
  vcsw_snapshot "$pid" > "$RAW/$p.vcsw1"
  sched_snapshot "$pid" > "$RAW/$p.sched1"
  sched_snapshot "$XVFB_PID" > "$RAW/$p.xsched1"
  local wall
  wall=$(fsub "$tp" "$t0")
  result "$p.seconds" "$wall"
  result "$p.cpu" "$(awk -v d="$((ap - a0))" -v w="$wall" -v hz="$HZ" 'BEGIN {printf "%.3f", 100 * d / hz / w}')"
  result "$p.cpu_sched" "$(awk -v w="$wall" 'NR == FNR {s[$1] = $2; next} {d += $2 - s[$1]} END {printf "%.3f", 100 * d / 1e9 / w}' "$RAW/$p.sched0" "$RAW/$p.sched1")"
  result "$p.x_sched" "$(awk -v w="$wall" 'NR == FNR {s[$1] = $2; next} {d += $2 - s[$1]} END {printf "%.3f", 100 * d / 1e9 / w}' "$RAW/$p.xsched0" "$RAW/$p.xsched1")"
  result "$p.x" "$(awk -v d="$((xp - x0))" -v w="$wall" -v hz="$HZ" 'BEGIN {printf "%.3f", 100 * d / hz / w}')"
  read -r _ lo hi _ < <(printf '%s\n' "${cw[@]}" | stats); result "$p.cpu_min" "$lo"; result "$p.cpu_max" "$hi"
  read -r _ lo hi _ < <(printf '%s\n' "${xw[@]}" | stats); result "$p.x_min" "$lo"; result "$p.x_max" "$hi"
  # Threads that lived through the whole window; one that came and went would lose its count.
  awk -v w="$wall" 'NR == FNR {v[$1] = $3; next}
    ($1 in v) {d = $3 - v[$1]; total += d; printf "%s %s %.1f/s\n", $1, $2, d / w > "/dev/stderr"}
    END {printf "%.1f\n", total / w}' "$RAW/$p.vcsw0" "$RAW/$p.vcsw1" 2> "$RAW/$p.threads" > "$RAW/$p.wake"
  result "$p.wake" "$(<"$RAW/$p.wake")"
  result "$p.threads" "$(tr '\n' ';' < "$RAW/$p.threads")"
  result "$p.hwm_kb" "$(status_kb "$pid" VmHWM)"
}

# Seconds-digit flip lag from a damage log: the first change of each wall-clock second that
# touches RECT (x y w h; all of the window when w is 0), in ms past the boundary.
flip_lags() {
  awk -v x="$2" -v y="$3" -v w="$4" -v h="$5" '
    $1 == "READY" {after = $3 + 50e6; next}
    $1 != "D" || $3 < after {next}
    w > 0 && ($4 >= x + w || $4 + $6 <= x || $5 >= y + h || $5 + $7 <= y) {next}
    {
      sec = int($3 / 1e9)
      if (first == "") first = sec
      if (sec == first || (sec in seen)) next
      seen[sec] = 1
      printf "%.3f\n", ($3 - sec * 1e9) / 1e6
    }' "$1"
}

# Distinct face changes per second in RECT: damage rectangles less than 3 ms apart are one change.
frames_per_second() {
  awk -v x="$2" -v y="$3" -v w="$4" -v h="$5" '
    $1 == "READY" {after = $2 + 50e6; next}
    $1 != "D" || $2 < after {next}
    ($4 >= x + w || $4 + $6 <= x || $5 >= y + h || $5 + $7 <= y) {next}
    {
      if (last == "" || $2 - last > 3e6) { n++; if (start == "") start = $2; stop = $2 }
      last = $2
    }
    END { if (n < 2) print 0; else printf "%.1f\n", (n - 1) / ((stop - start) / 1e9) }' "$1"
}

# release_now: releases button 1 through XTEST and sets REL0/REL1 (CLOCK_BOOTTIME ns) around it;
# without XTEST in the probe, xdotool does it with a looser bracket.
release_now() {
  local out
  if out=$("$BENCH_X" release 1 2>/dev/null); then
    read -r REL0 REL1 <<<"$out"
  else
    REL0=$(boot_ns); xdotool mouseup 1; REL1=$(boot_ns)
  fi
}

# Resident memory of PID by what it maps, largest first: "kB name" (anonymous memory as [anon]).
rss_by_mapping() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / {name = (NF >= 6 ? $6 : "[anon]"); sub(".*/", "", name); next}
       $1 == "Rss:" {rss[name] += $2}
       END {for (n in rss) if (rss[n] > 0) printf "%d %s\n", rss[n], n}' "/proc/$1/smaps" 2>/dev/null | sort -rn
}

# Faces read on every change of the face: "boot_ns MM SS hh S" lines from kiro-bench-face watch.
# Prints "changes_per_second readings skipped zeros odd": skipped counts the hundredths that never
# showed between two readings (in the run's own direction), zeros the ".00" readings seen, odd the
# readings out of order: a torn grab, half of one change (.09 -> .19 -> .10), is one of those.
face_changes() {
  awk -v dir="$2" '
    NF >= 4 && $2 ~ /^[0-9][0-9]$/ && $3 ~ /^[0-9][0-9]$/ && $4 ~ /^[0-9][0-9]$/ {
      v = ($2 * 60 + $3) * 100 + $4
      if (n > 0) {
        step = dir * (v - last)
        if (step > 1) skipped += step - 1
        else if (step < 1) odd++
      } else first = $1
      last = v; lastt = $1; n++
      if ($4 == "00") zeros++
    }
    END {
      if (n < 2) { print "nan 0 0 0 0"; exit }
      printf "%.1f %d %d %d %d\n", (n - 1) / ((lastt - first) / 1e9), n, skipped, zeros + 0, odd + 0
    }' "$1"
}

# A POSIX zone whose local time reaches SECOND_OF_DAY at the UTC second UTC_SECOND, so that a probe
# sees a chosen flip of the clock without setting any clock.
zone_reaching() {
  local east=$(( (($1 - $2) % 86400 + 86400) % 86400 ))
  (( east > 43200 )) && east=$(( east - 86400 ))
  local west=$(( -east )) sign=+
  (( west < 0 )) && { sign=-; west=$(( -west )); }
  printf 'KRO%s%02d:%02d:%02d' "$sign" $(( west / 3600 )) $(( west / 60 % 60 )) $(( west % 60 ))
}

# Clock faces read across one flip ("boot_ns HH MM SS S" lines), the flip at SECOND_OF_DAY:
# prints "readings torn flipped". A reading is torn when it is no time of day around the flip, its
# sign is not the one of its hour, or it comes out of order; flipped is 1 once the new time showed.
flip_readings() {
  awk -v at="$2" '
    BEGIN { last = -99 }
    function rel(t) { d = (t - at) % 86400; if (d > 43200) d -= 86400; if (d < -43200) d += 86400; return d }
    NF >= 5 {
      n++
      ok = $2 ~ /^[0-9][0-9]$/ && $3 ~ /^[0-9][0-9]$/ && $4 ~ /^[0-9][0-9]$/
      d = ok ? rel($2 * 3600 + $3 * 60 + $4) : 99
      sign = ($2 + 0 < 12) ? "A" : "P"
      if (!ok || d < -5 || d > 2 || $5 != sign || d < last) torn++
      else { last = d; if (d >= 0) flipped = 1 }
    }
    END { printf "%d %d %d\n", n, torn + 0, flipped + 0 }' "$1"
}
