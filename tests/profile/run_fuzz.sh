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
  -I"$root" "$here/fuzz_profile.cpp" "$root/profile/ini_document.cpp" "$root/core/ini_text.cpp" \
  $(pkg-config --cflags --libs Qt6Core) -o "$work/fuzz_profile"

# ASan keeps the stack of every allocation and free. Qt is built without frame pointers, so past
# the second frame those stacks are stray stack words, new nearly every run, and every new one was
# kept for good: the run grew by some 400 bytes an input, without end. Two frames are real and few.
# The quarantine of freed memory (256 MB by default) is most of what stays; 64 MB still holds the
# frees of thousands of inputs. For whole stacks, replay an artifact with
# ASAN_OPTIONS=fast_unwind_on_malloc=0 "$work/fuzz_profile" ARTIFACT
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=2:quarantine_size_mb=64}"

# New inputs go to found/; the seeds in the source tree stay as they are.
exec "$work/fuzz_profile" -max_total_time="$seconds" -max_len=512 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$work/found" "$here/corpus"
