#!/bin/sh
# The settings fuzzer's speed beside an older commit's, in one run: both built as run_fuzz.sh builds
# them, then run in turn for the same seconds on the same seeds, a fresh corpus each time. Prints
# exec/s and libFuzzer's coverage (cov, ft) for every run.
# usage: fuzz_speed.sh COMMIT [SECONDS [ROUNDS [WORK_DIR]]]    (FUZZ_CXX picks the compiler)
set -eu
commit=$1
seconds=${2:-20}
rounds=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${4:-"$root/build-profile/fuzz-speed"}
cxx=${FUZZ_CXX:-clang++}

rm -rf "$work" && mkdir -p "$work/old"
git -C "$root" archive "$commit" | tar -x -C "$work/old"

# The sources and options each commit's run_fuzz.sh names.
sources() { sed -n 's/.*-I"$root" \(.*\) \\$/\1/p' "$1/tests/profile/run_fuzz.sh" | sed "s|\$here|$1/tests/profile|g; s|\$root|$1|g" | tr -d '"'; }
options() { sed -n 's/.*"$work\/fuzz_profile" \(-max_total_time[^\\]*\)\\$/\1/p' "$1/tests/profile/run_fuzz.sh"; }
build() {
  # shellcheck disable=SC2046 # word lists on purpose
  "$cxx" -std=c++20 -g -O1 -fPIC -Wall -Wextra -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -I"$1" $(sources "$1") $(pkg-config --cflags --libs Qt6Core) -o "$2"
}
build "$work/old" "$work/old/fuzz_profile" &
build "$root" "$work/new_fuzz_profile"
wait

export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=2:quarantine_size_mb=64}"
run() {  # name binary options
  rm -rf "$work/run" && mkdir -p "$work/run/found" "$work/run/artifacts"
  # shellcheck disable=SC2086 # the options are words
  "$2" $(echo "$3" | sed "s/-max_total_time=[^ ]*/-max_total_time=$seconds/; s|-artifact_prefix=[^ ]*||") \
    -print_final_stats=1 -artifact_prefix="$work/run/artifacts/" "$work/run/found" "$here/corpus" >"$work/run/log" 2>&1 ||
    { echo "$1: the run failed"; tail -20 "$work/run/log"; }
  runs=$(sed -n 's/^stat::number_of_executed_units: //p' "$work/run/log")
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$work/run/log" | tail -1)
  echo "$1: $((runs / seconds)) exec/s, $runs runs, $cov"
}
old_options=$(options "$work/old")
new_options=$(options "$root")
echo "$commit: $old_options"
echo "this tree: $new_options"
for round in $(seq "$rounds"); do
  echo "round $round"
  run "  $commit" "$work/old/fuzz_profile" "$old_options"
  run "  this tree" "$work/new_fuzz_profile" "$new_options"
  run "  this tree, $commit's options" "$work/new_fuzz_profile" "$old_options"
done
