#!/usr/bin/env bash
# Installs the missing Debian packages of the named lists (with sudo when not root):
#   tools/install-deps.sh build [package] [test]
#   tools/install-deps.sh --list build ...        prints the packages instead
# "build" comes from debian/control, so that make run and the package build cannot drift apart:
# its Build-Depends but debhelper (that is the package list's), the packages it names in the
# program's Depends (the fonts), and build-essential. The others are tools/debian-packages-NAME.txt.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
control=${KIRO_DEBIAN_CONTROL:-$here/../debian/control}  # another file only for its test
list_only=false
[ "${1:-}" = --list ] && { list_only=true; shift; }
[ $# -gt 0 ] || { echo "usage: $0 [--list] LIST... (build, package, test)" >&2; exit 2; }

# One field of debian/control, continuation lines joined, as one package name a line: the first
# of alternatives, without versions, architectures or build profiles; substitution variables dropped.
control_field() {
  awk -v field="$1" '
    /^[^ \t]/ { on = (index($0, field ":") == 1); if (on) { sub("^[^:]*:", ""); print }; next }
    on { print }' "$control" |
    tr ',' '\n' | sed -e 's/|.*//' -e 's/[[(<:].*//' -e 's/^\s*//' -e 's/\s*$//' | grep -v -e '^$' -e '^\$'
}

build_packages() {
  [ -f "$control" ] || { echo "install-deps: no $control" >&2; exit 2; }
  echo build-essential
  control_field Build-Depends | grep -v '^debhelper'
  control_field Depends
}

wanted=()
for list in "$@"; do
  if [ "$list" = build ]; then
    mapfile -t -O "${#wanted[@]}" wanted < <(build_packages)
    continue
  fi
  file=$here/debian-packages-$list.txt
  [ -f "$file" ] || { echo "install-deps: no list $file" >&2; exit 2; }
  mapfile -t -O "${#wanted[@]}" wanted < <(grep -v '^\s*#' "$file" | grep -v '^\s*$')
done
if $list_only; then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
