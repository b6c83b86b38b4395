#!/usr/bin/env bash
# Builds the Debian source and binary packages with dpkg-buildpackage and prints the .deb's path:
#   tools/make-deb.sh [OUT_DIR]     (default: build-deb in the source tree)
# dpkg-buildpackage writes its results into the parent of the tree it builds and leaves its work
# inside that tree, so it builds a copy in OUT_DIR/kiro-clock-VERSION, beside the upstream tarball
# made from that copy without debian/. The .deb, the debug symbols package, the source package,
# .buildinfo and .changes land in OUT_DIR. The copy's CMake folder (obj-*) is kept, so that a
# second build compiles only what changed; delete OUT_DIR for a build from nothing.
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$source_dir/build-deb}
jobs=${JOBS:-$(nproc)}

changelog=$source_dir/debian/changelog
version=$(dpkg-parsechangelog -l "$changelog" -S Version)
upstream=${version%-*}
mkdir -p "$out"
out=$(cd "$out" && pwd)
name=kiro-clock-$upstream
tree=$out/$name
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

# The upstream tarball: the tree without debian/ and without builds, the same bytes for the same
# files (sorted, owned by root, dated by the changelog).
epoch=$(dpkg-parsechangelog -l "$changelog" -S Timestamp)
tar -C "$out" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" \
  --exclude="$name/debian" --exclude="$name/obj-*" -cf - "$name" | xz -6 -T1 >"$out/kiro-clock_$upstream.orig.tar.xz"

arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb=$out/kiro-clock_${version}_${arch}.deb
rm -f "$out"/kiro-clock*_"$version"*

clean=()
compgen -G "$tree/obj-*" >/dev/null && clean=(--no-pre-clean)
# Progress goes to stderr, so that stdout carries only the path.
(
  cd "$tree"
  # The kept CMake folder is no change to the upstream source.
  DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -us -uc --build=full --source-option=--extend-diff-ignore='^obj-' "${clean[@]}"
) >&2
[ -f "$deb" ] || { echo "make-deb: dpkg-buildpackage made no $deb" >&2; exit 1; }
echo "$deb"
