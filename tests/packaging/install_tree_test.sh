#!/usr/bin/env bash
# Installs the build into a temporary prefix, other than the one it was configured for, checks
# what lands where, then starts the installed clock, which must play the sounds of that prefix:
#   install_tree_test.sh BUILD_DIR
set -u
build=$1
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=checks.sh
. "$here/checks.sh"

need_tools desktop-file-validate appstreamcli man identify convert compare rsvg-convert od
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/prefix
if ! cmake --install "$build" --prefix "$root" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  fail "cmake --install failed"
  finish
fi

expected="$(installed_files)
share/man/man1/kiro-clock.1
$(for language in $(manual_languages); do echo "share/man/$language/man1/kiro-clock.1"; done)"
check_same_lines "installed files" "$expected" "$(cd "$root" && find . -type f | sed 's|^\./||')"

[ -x "$root/bin/kiro-clock" ] || fail "bin/kiro-clock is not executable"
for wav in start.wav end.wav; do
  cmp -s "$build/$wav" "$root/share/kiro-clock/$wav" || fail "share/kiro-clock/$wav differs from the built $wav"
done
check_desktop_file "$root/share/applications/kiro-clock.desktop"
check_metainfo "$root/share/metainfo/org.example.kiroclock.metainfo.xml"
check_manual_page "$root/share/man/man1/kiro-clock.1"
for language in $(manual_languages); do check_manual_page "$root/share/man/$language/man1/kiro-clock.1"; done
check_icon_theme "$root/share/icons/hicolor"

[ "$failures" -eq 0 ] || finish
[ -n "${DISPLAY:-}" ] || skip "DISPLAY is not set: running the installed clock needs an X server"
need_tools xdotool xwininfo
check_plays_own_start_sound "$root/bin/kiro-clock" "$root/share/kiro-clock/start.wav"
finish
