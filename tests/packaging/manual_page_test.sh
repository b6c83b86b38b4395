#!/usr/bin/env bash
# The manual page's source: no complaint from mandoc's lint, down to its style notes, nor from
# groff with every warning on.
#   manual_page_test.sh PAGE
set -u
page=$1
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=checks.sh
. "$here/checks.sh"
need_tools mandoc groff

out=$(mandoc -T lint -W style "$page" 2>&1) || fail "mandoc -T lint:"$'\n'"$out"
[ -z "$out" ] || fail "mandoc -T lint:"$'\n'"$out"
out=$(groff -ww -k -man -Tutf8 -z "$page" 2>&1) || fail "groff -ww:"$'\n'"$out"
[ -z "$out" ] || fail "groff -ww:"$'\n'"$out"
# Each section the page promises.
for section in NAME SYNOPSIS DESCRIPTION OPTIONS LABELS "MOUSE AND KEYS" FILES ENVIRONMENT "EXIT STATUS" TROUBLESHOOTING; do
  grep -qxF ".SH $section" "$page" || grep -qxF ".SH \"$section\"" "$page" || fail "$page has no section $section"
done
for variable in DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR SDL_AUDIODRIVER XDG_CONFIG_HOME; do
  grep -qxF ".B $variable" "$page" || fail "$page describes no $variable"
done
# How the alarm ends, as the clock does it: CL is hidden while it rings, a move counts in timer mode.
flat=$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$page" 2>/dev/null | tr -s ' \n' ' ')
for said in "click TM or START, use the notification's action, or, in timer mode, move the mouse over the face" \
  "CL is hidden while the alarm rings"; do
  grep -qF "$said" <<<"$flat" || fail "$page does not say \"$said\""
done
# Under the C locale the Japanese drops out: what it names must still be readable, romanised.
plain=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null)
for romanised in "(gozen, AM)" "(gogo, PM)" "(keisokuchuu, running)" "[ichi]" "yoko=3000" "tate=1500" "[uindou]" \
  "atai=False" "(yoko)" "(tate)" "(atai)"; do
  grep -qF "$romanised" <<<"$plain" || fail "under the C locale $page does not read \"$romanised\""
done
finish
