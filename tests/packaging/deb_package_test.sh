#!/usr/bin/env bash
# Builds the .deb with tools/make-deb.sh, checks its contents and dependencies, then installs it
# on this machine, runs the installed clock under X, plays the start sound through SDL's disk
# driver, ends the clock with EXIT and removes the package again.
#   deb_package_test.sh SOURCE_DIR DEB_BUILD_DIR
set -u
source_dir=$1
deb_build=$2
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=checks.sh
. "$here/checks.sh"

for tool in cpack dpkg-deb desktop-file-validate identify convert compare od; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

tmp=$(mktemp -d)
installed_by_us=""
pid=""
# shellcheck disable=SC2317  # runs from the EXIT trap
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  if [ -n "$installed_by_us" ]; then
    dpkg -r kiro-clock >/dev/null 2>&1 || echo "could not remove the kiro-clock package" >&2
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

if ! deb=$("$source_dir/tools/make-deb.sh" "$deb_build" 2>"$tmp/make-deb.log"); then
  tail -n 40 "$tmp/make-deb.log" >&2
  fail "tools/make-deb.sh failed"
  finish
fi
echo "package: $deb"
case $(basename "$deb") in
  kiro-clock_*_*.deb) ;;
  *) fail "unexpected package file name $(basename "$deb")" ;;
esac

# Contents.
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./||')
expected="usr/bin/kiro-clock
usr/share/applications/kiro-clock.desktop
usr/share/kiro-clock/start.wav
usr/share/kiro-clock/end.wav"
for p in background colon running am pm icon glyph0 glyph1 glyph2 glyph3 glyph4 glyph5 glyph6 glyph7 glyph8 glyph9; do
  expected+=$'\n'"usr/share/kiro-clock/$p.png"
done
for s in 32 64 128 256; do expected+=$'\n'"usr/share/icons/hicolor/${s}x${s}/apps/kiro-clock.png"; done
check_same_lines "files in the package" "$expected" "$listed"

# Control fields.
[ "$(dpkg-deb -f "$deb" Package)" = kiro-clock ] || fail "package name is not kiro-clock"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer field"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description field"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libsdl2-2.0-0 libxcb1 fonts-ipafont-gothic fonts-ipafont-mincho; do
  # Each entry is a name, maybe a version in brackets, then a comma or the end.
  grep -qE "(^|, )$needed( \([^)]*\))?(,|$)" <<<"$depends" || fail "Depends lacks $needed"
done

# The unpacked files.
root=$tmp/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
check_desktop_file "$root/usr/share/applications/kiro-clock.desktop"
check_icon_theme "$root/usr/share/icons/hicolor" "$root/usr/share/kiro-clock/icon.png"
[ -x "$root/usr/bin/kiro-clock" ] || fail "usr/bin/kiro-clock is not executable"

# The installed program. It finds its sounds in /usr/share/kiro-clock, so it has to be really installed.
[ "$failures" -eq 0 ] || finish
[ -n "${DISPLAY:-}" ] || skip "DISPLAY is not set: running the installed clock needs an X server"
[ -z "${KIRO_TEST_NO_INSTALL:-}" ] || skip "KIRO_TEST_NO_INSTALL is set: not installing the package here"
[ "$(id -u)" -eq 0 ] || skip "installing the package needs root"
for tool in xdotool xwininfo; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
if dpkg-query -W -f '${Status}' kiro-clock 2>/dev/null | grep -q 'install ok installed'; then
  skip "kiro-clock is already installed on this machine; not replacing it"
fi
if ! dpkg -i "$deb" >"$tmp/dpkg.log" 2>&1; then
  cat "$tmp/dpkg.log" >&2
  dpkg -r kiro-clock >/dev/null 2>&1
  fail "dpkg -i failed (are the dependencies installed?)"
  finish
fi
installed_by_us=yes
cmp -s "$root/usr/bin/kiro-clock" /usr/bin/kiro-clock || fail "the installed program is not the packaged one"

# A fresh folder without sounds, and a home of its own, so no user settings are read or touched.
run=$tmp/run
mkdir -p "$run/home/.config"
heard=$tmp/heard.raw
(
  cd "$run" &&
    HOME=$run/home XDG_CONFIG_HOME=$run/home/.config SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$heard \
      exec /usr/bin/kiro-clock
) >"$tmp/clock.log" 2>&1 &
pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
if [ -z "$window" ]; then
  cat "$tmp/clock.log" >&2
  fail "no visible window of the installed clock within 20 s"
  finish
fi
info=$(xwininfo -id "$window")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
size=$(awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}' <<<"$info")
[ "$size" = 204x104 ] || fail "the window is $size, expected 204x104"

click() { xdotool mousemove --sync $((left + $1)) $((top + $2)) click 1; }
# --sync waits for a move; it never comes if an earlier test left the pointer on a target.
xdotool mousemove 0 0
sleep 0.3
click 48 77   # TM
sleep 0.5
click 69 77   # START: a zero preset counts up, playing start.wav
sleep 1.2
click 165 80  # EXIT
status=""
for _ in $(seq 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    break
  fi
  sleep 0.05
done
pid_left=$pid
pid=""
if [ -z "$status" ]; then
  kill "$pid_left" 2>/dev/null
  fail "the clock did not end within 5 s of the click on EXIT"
elif [ "$status" -ne 0 ]; then
  cat "$tmp/clock.log" >&2
  fail "the clock ended with status $status, expected 0"
fi

# What reached the device must hold the installed start.wav's samples (the device plays in the
# file's own format). A stretch from its middle tells it from the stand-in tone a missing file gets.
hex() { od -An -v -tx1 "$@" | tr -d ' \n'; }
wav=/usr/share/kiro-clock/start.wav
wav_hex=$(hex "$wav")
# The "data" chunk's tag, at a whole byte.
data_at=$(grep -ob '64617461' <<<"$wav_hex" | cut -d: -f1 | awk '$1 % 2 == 0' | head -n 1)
if [ -z "$data_at" ]; then
  fail "$wav has no data chunk"
elif [ ! -s "$heard" ]; then
  fail "nothing reached the audio device"
else
  samples=${wav_hex:$((data_at + 16))}
  half=$((${#samples} / 2))
  middle=$((half - half % 4))     # at a whole 16-bit sample
  stretch=${samples:$middle:4000}   # 1000 samples
  [ -n "$(tr -d '0' <<<"$stretch")" ] || fail "the middle of $wav is silent; pick another stretch"
  heard_hex=$(hex "$heard")
  [ -n "$(tr -d '0' <<<"$heard_hex")" ] || fail "only silence reached the audio device"
  grep -qF "$stretch" <<<"$heard_hex" || fail "the start sound that reached the device is not the installed start.wav"
fi
finish
