#!/usr/bin/env bash
# Builds the source package and the .deb with dpkg-buildpackage (tools/make-deb.sh), checks the
# source package against the tree, checks all of it with lintian and the .deb with appstreamcli, lists its contents and control fields, then unpacks it into a temporary root and
# runs the program from there: the autopkgtest's smoke test against it, then under X it must
# find and play the sounds it came with. Nothing is installed on this machine, and whatever is
# installed already plays no part.
#   deb_package_test.sh SOURCE_DIR OUT_DIR
set -u
source_dir=$1
out_dir=$2
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=checks.sh
. "$here/checks.sh"

need_tools dpkg-buildpackage dh dpkg-deb lintian appstreamcli desktop-file-validate man identify convert \
  compare rsvg-convert od Xvfb xdotool xwininfo xprop

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if ! deb=$("$source_dir/tools/make-deb.sh" "$out_dir" 2>"$tmp/make-deb.log"); then
  tail -n 40 "$tmp/make-deb.log" >&2
  fail "tools/make-deb.sh failed"
  finish
fi
echo "package: $deb"
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "kiro-clock_${version}_${arch}.deb" ] || fail "unexpected package file name $(basename "$deb")"
upstream=${version%-*}
[ "$upstream" != "$version" ] || fail "version $version has no Debian revision"
changes=${deb%.deb}.changes
dsc=$out_dir/kiro-clock_${version}.dsc
orig=$out_dir/kiro-clock_${upstream}.orig.tar.xz

# The source package: quilt format on an upstream tarball without debian/, and what it unpacks to
# is the tree the package was made from.
[ -f "$dsc" ] || fail "no source package $dsc"
grep -qxF 'Format: 3.0 (quilt)' "$dsc" || fail "$dsc is not in the format 3.0 (quilt)"
grep -qF " $(basename "$dsc")" "$changes" || fail "the .changes does not carry the source package"
if tar -tJf "$orig" | grep -q "^kiro-clock-$upstream/debian/"; then
  fail "the upstream tarball holds debian/"
fi
if dpkg-source --no-check -x "$dsc" "$tmp/source" >"$tmp/source.log" 2>&1; then
  unpacked=$(cd "$tmp/source" && find . -type f ! -path './.pc/*' | sed 's|^\./||')
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    tracked=$(git -C "$source_dir" ls-files --cached --others --exclude-standard |
      while read -r f; do [ -f "$source_dir/$f" ] && echo "$f"; done)
    check_same_lines "files of the unpacked source package and of the tree" "$tracked" "$unpacked"
  fi
  while read -r f; do
    cmp -s "$tmp/source/$f" "$source_dir/$f" || fail "$f of the source package differs from the tree's"
  done <<<"$unpacked"
else
  fail "dpkg-source -x $dsc:"$'\n'"$(cat "$tmp/source.log")"
fi

# On all that was built (the source package, the .deb, its debug symbols, .buildinfo): any tag
# fails, down to the pedantic and experimental ones; an override must give its reason.
if ! tags=$(lintian --display-info --display-experimental --pedantic \
  --fail-on error,warning,info,pedantic,experimental "$changes" 2>"$tmp/lintian.err"); then
  fail "lintian:"$'\n'"$tags"$'\n'"$(cat "$tmp/lintian.err")"
fi
grep -E '^[EWIPX]: ' <<<"$tags" && fail "lintian reports tags"

# Contents: what an install has, under /usr, and the package's own documents.
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./||')
expected="$(installed_files | sed 's|^|usr/|')
usr/share/man/man1/kiro-clock.1.gz
$(for language in $(manual_languages); do echo "usr/share/man/$language/man1/kiro-clock.1.gz"; done)
usr/share/doc/kiro-clock/copyright
usr/share/doc/kiro-clock/changelog.Debian.gz
usr/share/lintian/overrides/kiro-clock"
check_same_lines "files in the package" "$expected" "$listed"

# Control fields.
[ "$(dpkg-deb -f "$deb" Package)" = kiro-clock ] || fail "package name is not kiro-clock"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[ "$maintainer" = "$(sed -n 's/^Maintainer: //p' "$source_dir/debian/control")" ] ||
  fail "Maintainer '$maintainer' is not the one of debian/control"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description field"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libsdl2-2.0-0 libxcb1 fonts-ipafont-gothic fonts-ipafont-mincho; do
  # Each entry is a name, maybe a version in brackets, then a comma or the end.
  grep -qE "(^|, )$needed( \([^)]*\))?(,|$)" <<<"$depends" || fail "Depends lacks $needed"
done
# SDL is opened at run time, so its version comes from debian/control, not from shlibs.
grep -qE "(^|, )libsdl2-2.0-0 \(>= 2\.[0-9.]+\)(,|$)" <<<"$depends" || fail "Depends names no lowest SDL 2 version"

root=$tmp/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
program=$root/usr/bin/kiro-clock
[ -x "$program" ] || fail "usr/bin/kiro-clock is not executable"
# Debian's build flags: relocations read-only and bound at start, fortified calls.
dynamic=$(readelf -d "$program" 2>/dev/null)
grep -q 'BIND_NOW' <<<"$dynamic" || fail "the program is not linked with -z now"
readelf -lW "$program" 2>/dev/null | grep -q GNU_RELRO || fail "the program is not linked with -z relro"
readelf -sW --dyn-syms "$program" 2>/dev/null | grep -q '__[a-z]*_chk' || fail "the program uses no fortified calls"
[ "$("$program" --version 2>&1)" = "kiro-clock $upstream" ] || fail "kiro-clock --version does not say $upstream"
zcat "$root/usr/share/doc/kiro-clock/changelog.Debian.gz" | head -n 1 | grep -qF "kiro-clock ($version)" ||
  fail "the changelog's newest entry is not $version"
zcat "$root/usr/share/man/man1/kiro-clock.1.gz" | head -n 1 | grep -qF "\"kiro\\-clock $upstream\"" ||
  fail "the manual page's title line does not name version $upstream"
grep -qF "<release version=\"$upstream\"" "$root/usr/share/metainfo/org.example.kiroclock.metainfo.xml" ||
  fail "the AppStream metadata has no release $upstream"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/kiro-clock/copyright" || fail "the copyright file is not machine-readable (DEP-5)"
check_desktop_file "$root/usr/share/applications/kiro-clock.desktop"
check_metainfo "$root/usr/share/metainfo/org.example.kiroclock.metainfo.xml"
check_manual_page "$root/usr/share/man/man1/kiro-clock.1.gz"
for language in $(manual_languages); do check_manual_page "$root/usr/share/man/$language/man1/kiro-clock.1.gz"; done
check_icon_theme "$root/usr/share/icons/hicolor"

# The distribution's CI runs debian/tests/smoke on the installed package; here the same script
# runs the unpacked one.
grep -qxF 'Tests: smoke' "$source_dir/debian/tests/control" || fail "debian/tests/control does not list the smoke test"
grep -qE '^Depends: @,.* xvfb' "$source_dir/debian/tests/control" || fail "the smoke test does not depend on the package and xvfb"
if ! out=$("$source_dir/debian/tests/smoke" "$program" 2>&1); then
  fail "debian/tests/smoke against the unpacked package:"$'\n'"$out"
else
  echo "$out"
fi

[ "$failures" -eq 0 ] || finish
[ -n "${DISPLAY:-}" ] || skip "DISPLAY is not set: running the packaged clock needs an X server"
need_tools xdotool xwininfo
# From the unpacked root, the sounds are found beside the program's prefix, not in /usr.
check_plays_own_start_sound "$program" "$root/usr/share/kiro-clock/start.wav"
# SDL is a dependency, but the program opens it at run time and does without it.
check_runs_silent_without_sdl "$program"
finish
