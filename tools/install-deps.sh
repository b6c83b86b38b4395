#!/usr/bin/env bash
# Installs the missing Debian packages of the named lists (with sudo when not root):
#   tools/install-deps.sh build [check] [package] [test]
#   tools/install-deps.sh --list build ...        prints the packages instead
# "build" and "check" come from debian/control, so that make run and the package build cannot drift
# apart. "build" is its Build-Depends but debhelper (that is the package list's) and but those only
# the package build's tests need (<!nocheck>, which are "check"), the packages it names in the
# program's Depends (the fonts), and build-essential. The others are tools/debian-packages-NAME.txt.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
control=${KIRO_DEBIAN_CONTROL:-$here/../debian/control}  # another file only for its test
list_only=false
[ "${1:-}" = --list ] && { list_only=true; shift; }
[ $# -gt 0 ] || { echo "usage: $0 [--list] LIST... (build, check, package, test)" >&2; exit 2; }

# One field of debian/control, continuation lines joined, one entry a line.
control_entries() {
  awk -v field="$1" '
    /^[^ \t]/ { on = (index($0, field ":") == 1); if (on) { sub("^[^:]*:", ""); print }; next }
    on { print }' "$control" | tr ',' '\n'
}

# The package of each entry: the first of alternatives, without versions, architectures or build
# profiles; substitution variables dropped.
package_names() {
  sed -e 's/|.*//' -e 's/[[(<:].*//' -e 's/^\s*//' -e 's/\s*$//' | awk '$0 != "" && $0 !~ /^\$/'
}

need_control() {
  [ -f "$control" ] || { echo "install-deps: no $control" >&2; exit 2; }
}

build_packages() {
  need_control
  echo build-essential
  control_entries Build-Depends | awk '!/<!nocheck>/' | package_names | awk '!/^debhelper/'
  control_entries Depends | package_names
}

check_packages() {
  need_control
  control_entries Build-Depends | awk '/<!nocheck>/' | package_names
}

wanted=()
for list in "$@"; do
  if [ "$list" = build ] || [ "$list" = check ]; then
    mapfile -t -O "${#wanted[@]}" wanted < <("${list}_packages")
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
