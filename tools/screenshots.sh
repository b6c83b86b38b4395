#!/usr/bin/env bash
# Makes docs/clock-mode.png and docs/timer-mode.png from the built program on a private Xvfb.
#   tools/screenshots.sh [BUILD_DIR]     (default: build in the source tree)
# With faketime installed the clock shows a fixed time, so that a rerun gives the same pictures.
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(cd "${1:-$source_dir/build}" && pwd)

if [ "${KIRO_SCREENSHOTS_DISPLAY:-}" != yes ]; then
  # Always a private display: on a desktop another window could overlap the clock as it is shot.
  KIRO_SCREENSHOTS_DISPLAY=yes exec "$source_dir/tools/with-xvfb.sh" "$0" "$build_dir"
fi

[ -x "$build_dir/kiro-clock" ] || { echo "screenshots: no $build_dir/kiro-clock; build first" >&2; exit 1; }
for tool in xdotool xwininfo import; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is needed" >&2; exit 1; }
done

tmp=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
# A copy in a folder of its own, so its settings file is a fresh one there, not the build's.
cp "$build_dir/kiro-clock" "$tmp/"
mkdir -p "$tmp/home"
launch=("$tmp/kiro-clock")
if command -v faketime >/dev/null; then
  # The wall clock stands still at 10:08:42; Qt's timers run on the monotonic clock, which goes on.
  launch=(env FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -m -f '2024-01-01 10:08:42' "${launch[@]}")
fi
(cd "$tmp" && HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config SDL_AUDIODRIVER=dummy exec "${launch[@]}") &
pid=$!

if [ "${launch[0]}" = env ]; then
  # faketime starts the program as its child: find the window by its title instead.
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^KIRO-CLOCK$' | head -n 1) || true
else
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1) || true
fi
[ -n "$window" ] || { echo "screenshots: the clock's window did not appear" >&2; exit 1; }
info=$(xwininfo -id "$window")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
# Away from the window, so that no hover or move reaches it while it is shot.
park() { move 400 300; }
# xdotool's --sync waits for the pointer to move: seconds in vain when it is already there.
pointer=""
move() {
  local x=$((left + $1)) y=$((top + $2))
  [ "$x,$y" = "$pointer" ] || xdotool mousemove --sync "$x" "$y"
  pointer=$x,$y
}
click() { move "$1" "$2" && xdotool click 1; }
shoot() {
  park
  sleep 0.5
  import -window "$window" "$source_dir/docs/$1"
  echo "$source_dir/docs/$1"
}

mkdir -p "$source_dir/docs"
sleep 0.5
shoot clock-mode.png

click 48 77              # TM
sleep 0.3
for _ in 1 2 3 4 5; do   # 05:00 on the minutes' ones digit (firstPairOnes), one step per press
  click 52 47
  sleep 0.15
done
shoot timer-mode.png

click 165 80             # EXIT
wait "$pid" || true
pid=""
