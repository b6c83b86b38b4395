#!/usr/bin/env bash
# Builds the Debian package with dpkg-buildpackage and prints the .deb's path:
#   tools/make-deb.sh [OUT_DIR]     (default: build-deb in the source tree)
# dpkg-buildpackage writes its results into the parent of the tree it builds and leaves its work
# inside that tree, so it builds a copy in OUT_DIR/kiro-clock; the .deb, the debug symbols
# package, .buildinfo and .changes land in OUT_DIR. The copy's CMake folder (obj-*) is kept, so
# that a second build compiles only what changed; delete OUT_DIR for a build from nothing.
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$source_dir/build-deb}
jobs=${JOBS:-$(nproc)}

mkdir -p "$out"
out=$(cd "$out" && pwd)
tree=$out/kiro-clock
mkdir -p "$tree"
find "$tree" -mindepth 1 -maxdepth 1 ! -name 'obj-*' -exec rm -rf {} +

# The source files as they are in the working folder, tracked or new, with their times, so that
# make in the kept CMake folder sees what really changed. Outside git: everything but builds.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$source_dir/$f" ] && printf '%s\0' "$f"; done |
    tar -C "$source_dir" --null --files-from=- -cf - | tar -C "$tree" -xf -
else
  tar -C "$source_dir" --exclude-vcs --exclude-tag-all=CMakeCache.txt --exclude='./build*' \
    --exclude='./obj-*' -cf - . | tar -C "$tree" -xf -
fi

version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb=$out/kiro-clock_${version}_${arch}.deb
rm -f "$deb"

clean=()
compgen -G "$tree/obj-*" >/dev/null && clean=(--no-pre-clean)
# Progress goes to stderr, so that stdout carries only the path.
(
  cd "$tree"
  DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b "${clean[@]}"
) >&2
[ -f "$deb" ] || { echo "make-deb: dpkg-buildpackage made no $deb" >&2; exit 1; }
echo "$deb"
