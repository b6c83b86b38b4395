#!/usr/bin/env bash
# Each argument is the link command of a test that must build without SDL2 and xcb.
set -u
status=0
for link in "$@"; do
  if [ ! -f "$link" ]; then
    echo "SKIP: $link not found (only the Makefile generators write link.txt)"
    exit 77
  fi
  if grep -qE -- '(-lSDL2|libSDL2|-lxcb|libxcb)' "$link"; then
    echo "FAIL: $(basename "$(dirname "$link")") links SDL2 or xcb:"
    tr ' ' '\n' <"$link" | grep -E 'SDL2|xcb'
    status=1
  else
    echo "ok: $(basename "$(dirname "$link")") links neither SDL2 nor xcb"
  fi
done
exit $status
