#!/bin/sh
# Builds the settings-file fuzz target with libFuzzer and the address and undefined-behaviour
# sanitizers, then runs it on the seeds in corpus/.
# usage: run_fuzz.sh SECONDS [WORK_DIR]    (FUZZ_CXX picks the compiler, clang++ by default)
set -eu
seconds=${1:-20}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${2:-"$root/build-profile/fuzz"}
cxx=${FUZZ_CXX:-clang++}

mkdir -p "$work/found" "$work/artifacts"
# shellcheck disable=SC2046 # pkg-config prints several words on purpose
"$cxx" -std=c++20 -g -O1 -fPIC -Wall -Wextra \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "$here/fuzz_profile.cpp" "$root/platform/ini_file.cpp" "$root/platform/ini_text.cpp" \
  $(pkg-config --cflags --libs Qt6Core) -o "$work/fuzz_profile"

# New inputs go to found/; the seeds in the source tree stay as they are.
exec "$work/fuzz_profile" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$work/found" "$here/corpus"
