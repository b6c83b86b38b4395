#!/usr/bin/env bash
# The packages `make run` installs come from debian/control: read from a made-up control file
# with every form a field can take, then from the real one.
#   package_lists_test.sh SOURCE_DIR
set -u
source_dir=$1
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=checks.sh
. "$here/checks.sh"
list="$source_dir/tools/install-deps.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/control" <<'CONTROL'
Source: example
Build-Depends: debhelper-compat (= 13), cmake (>= 3.16),
               qt6-base-dev,
 libfoo-dev [amd64] <!nocheck>, libbar-dev:native,
               libqux-dev (>= 2) <!nocheck>,
               gcc-12 | gcc
Standards-Version: 4.6.2

Package: example
Depends: ${shlibs:Depends},
         ${misc:Depends},
         fonts-a, fonts-b (>= 1)
Description: not a package list
 Depends: not-this-one
CONTROL
got=$(KIRO_DEBIAN_CONTROL=$tmp/control "$list" --list build) || fail "install-deps.sh --list build failed"
check_same_lines "packages read from the made-up control file" \
  "$(printf '%s\n' build-essential cmake qt6-base-dev libbar-dev gcc-12 fonts-a fonts-b)" "$got"
# What only the package build's tests need is a list of its own, which make run leaves out.
got=$(KIRO_DEBIAN_CONTROL=$tmp/control "$list" --list check) || fail "install-deps.sh --list check failed"
check_same_lines "test packages read from the made-up control file" "libfoo-dev"$'\n'"libqux-dev" "$got"

# The real file: its build packages and the fonts the program needs, nothing else.
got=$("$list" --list build) || fail "install-deps.sh --list build failed on debian/control"
for needed in build-essential cmake qt6-base-dev libsdl2-dev libxcb1-dev fonts-ipafont-gothic fonts-ipafont-mincho; do
  grep -qxF "$needed" <<<"$got" || fail "make run would not install $needed"
done
grep -q -e '^debhelper' -e '\$' <<<"$got" && fail "the build list holds more than packages: $got"
grep -qxF libgtest-dev <<<"$got" && fail "make run would install the package build's test packages"
got=$("$list" --list check) || fail "install-deps.sh --list check failed on debian/control"
grep -qxF libgtest-dev <<<"$got" || fail "make deb would not install libgtest-dev for the package build's tests"
[ ! -e "$source_dir/tools/debian-packages-build.txt" ] || fail "a second build list is back: tools/debian-packages-build.txt"
finish
