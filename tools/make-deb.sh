#!/usr/bin/env bash
# Builds the Debian package in a Release build configured for /usr and prints the .deb's path.
#   tools/make-deb.sh [BUILD_DIR]     (default: build-deb in the source tree)
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-$source_dir/build-deb}
jobs=${JOBS:-$(nproc)}

cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
# Progress goes to stderr, so that stdout carries only the path.
cmake --build "$build_dir" -j "$jobs" >&2
build_dir=$(cd "$build_dir" && pwd)
log=$(cd "$build_dir" && cpack -G DEB) || { printf '%s\n' "$log" >&2; exit 1; }
# cpack names the file it made on a line "CPack: - package: PATH generated."
deb=$(printf '%s\n' "$log" | sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' | tail -n 1)
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  printf '%s\n' "$log" >&2
  echo "make-deb: cpack reported no .deb" >&2
  exit 1
fi
echo "$deb"
