#!/usr/bin/env bash
# Runs a command under a private Xvfb with openbox, then stops both.
set -u
fifo=$(mktemp -u)
mkfifo "$fifo"
# Xvfb picks a free display number itself and writes it to the fd: no race with other servers.
Xvfb -displayfd 3 -screen 0 1280x800x24 -noreset -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 number <"$fifo"
rm -f "$fifo"
[ -n "${number:-}" ] || { echo "with-xvfb: Xvfb did not start" >&2; kill "$xvfb" 2>/dev/null; exit 1; }
export DISPLAY=":$number"
openbox >/dev/null 2>&1 &
wm=$!
# openbox announces itself before it manages new windows; a window mapped in between is never
# shown, so wait for the last property it sets at start, and a little longer.
for _ in $(seq 200); do xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -q window && break; sleep 0.05; done
sleep 0.3
"$@"
status=$?
kill "$wm" "$xvfb" 2>/dev/null
wait "$wm" "$xvfb" 2>/dev/null
exit $status
