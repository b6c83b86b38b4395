#!/usr/bin/env bash
# Installs the missing Debian packages of the named lists (with sudo when not root):
#   tools/install-deps.sh build [package] [test]   reads tools/debian-packages-NAME.txt
set -eu
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || { echo "usage: $0 LIST... (build, package, test)" >&2; exit 2; }
wanted=()
for list in "$@"; do
  file=$here/debian-packages-$list.txt
  [ -f "$file" ] || { echo "install-deps: no list $file" >&2; exit 2; }
  mapfile -t -O "${#wanted[@]}" wanted < <(grep -v '^\s*#' "$file" | grep -v '^\s*$')
done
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
