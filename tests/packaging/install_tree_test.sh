#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands where:
#   install_tree_test.sh BUILD_DIR
set -u
build=$1
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=checks.sh
. "$here/checks.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/prefix
if ! cmake --install "$build" --prefix "$root" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  fail "cmake --install failed"
  finish
fi

pictures="background colon running am pm icon glyph0 glyph1 glyph2 glyph3 glyph4 glyph5 glyph6 glyph7 glyph8 glyph9"
expected="bin/kiro-clock
share/applications/kiro-clock.desktop
share/kiro-clock/start.wav
share/kiro-clock/end.wav"
for p in $pictures; do expected+=$'\n'"share/kiro-clock/$p.png"; done
for s in 32 64 128 256; do expected+=$'\n'"share/icons/hicolor/${s}x${s}/apps/kiro-clock.png"; done
check_same_lines "installed files" "$expected" "$(cd "$root" && find . -type f | sed 's|^\./||')"

[ -x "$root/bin/kiro-clock" ] || fail "bin/kiro-clock is not executable"
for wav in start.wav end.wav; do
  cmp -s "$build/$wav" "$root/share/kiro-clock/$wav" || fail "share/kiro-clock/$wav differs from the built $wav"
done
check_desktop_file "$root/share/applications/kiro-clock.desktop"

# Sizes of the pictures the program draws; the installed ones must be exactly those.
while read -r name size; do
  check_png_size "$root/share/kiro-clock/$name.png" "$size"
done <<'EOF'
background 204x104
colon 12x37
running 33x17
am 34x17
pm 34x17
icon 32x32
glyph0 20x35
glyph9 20x35
EOF
cmp -s "$root/share/kiro-clock/icon.png" "$build/pictures/icon.png" || fail "share/kiro-clock/icon.png is not the exported icon"
check_icon_theme "$root/share/icons/hicolor" "$build/pictures/icon.png"
finish
