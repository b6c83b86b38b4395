#!/usr/bin/env bash
# `make run` without a display: it says so and exits 1 before it installs or builds anything.
# Stand-ins for the tools it would install and build with record any call; with a display they
# are called, which shows that they would catch one.
#   make_run_test.sh SOURCE_DIR
set -u
source_dir=$1
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=checks.sh
. "$here/checks.sh"
need_tools make

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
for tool in apt-get apt sudo dpkg-query cmake ctest; do
  printf '#!/bin/sh\necho %s >>"%s"\nexit 1\n' "$tool" "$tmp/called" >"$tmp/bin/$tool"
  chmod +x "$tmp/bin/$tool"
done
message="kiro-clock: no display here (DISPLAY is not set); run 'make run' inside a desktop session"

for goal in run ""; do
  rm -f "$tmp/called"
  env -u DISPLAY -u WAYLAND_DISPLAY PATH="$tmp/bin:$PATH" \
    timeout 60 make -C "$source_dir" --no-print-directory $goal BUILD="$tmp/build" >"$tmp/out" 2>"$tmp/err"
  status=$?
  what="make ${goal:-(no goal)}"
  [ "$status" -eq 1 ] || fail "$what without a display exited $status, expected 1"
  [ "$(cat "$tmp/err")" = "$message" ] || fail "$what without a display printed to stderr:"$'\n'"$(cat "$tmp/err")"
  [ ! -s "$tmp/out" ] || fail "$what without a display printed to stdout:"$'\n'"$(cat "$tmp/out")"
  [ ! -e "$tmp/called" ] || fail "$what without a display ran: $(tr '\n' ' ' <"$tmp/called")"
  [ ! -e "$tmp/build" ] || fail "$what without a display made the build folder"
done
grep -qF "$message" "$source_dir/README.md" || fail "README.md does not quote the message"

# The control: with a display, the first stand-in is called.
rm -f "$tmp/called"
env -u WAYLAND_DISPLAY DISPLAY=:99 PATH="$tmp/bin:$PATH" \
  timeout 60 make -C "$source_dir" --no-print-directory run BUILD="$tmp/build" >/dev/null 2>&1
[ -s "$tmp/called" ] || fail "with a display, make run called none of the stand-ins: they would catch nothing"
finish
