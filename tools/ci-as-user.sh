#!/usr/bin/env bash
# Runs `make test` as an ordinary user (default kiro-ci, made when missing), on a copy of the tree
# in that user's home, for the tests that need no window manager: so that nothing in them depends
# on being root. Run as root; the packages are installed already by the runs before it.
#   tools/ci-as-user.sh [USER]     (JOBS=N to build with N jobs, as make test takes it)
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
user=${1:-kiro-ci}
[ "$(id -u)" -eq 0 ] || { echo "ci-as-user: run as root" >&2; exit 2; }
id -u "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
[ "$(id -u "$user")" -ne 0 ] && [ -d "$home" ] || { echo "ci-as-user: $user is root or has no home" >&2; exit 2; }

# The working tree as it is, tracked or new, without builds (as tools/make-deb.sh copies it).
tree=$home/kiro-clock
rm -rf "$tree"
mkdir -p "$tree"
git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$source_dir/$f" ] && printf '%s\0' "$f"; done |
  tar -C "$source_dir" --null --files-from=- -cf - | tar -C "$tree" -xf -
chown -R "$user:" "$tree"

# A login's environment, not root's: its own home, no runtime or temporary folder set.
runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" PATH="$PATH" LANG=C.UTF-8 \
  make -C "$tree" test ${JOBS:+JOBS="$JOBS"} CMAKE_FLAGS=-DKIRO_WERROR=ON CTEST_ARGS='--label-exclude window_manager'
