#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer, with the program core instrumented for coverage) and runs each
# for SECONDS (default 60) on a copy of its seed corpus. A crash, a sanitizer
# report or a hang (over 10 s for one input) fails the run; the input that
# did it is kept under build/fuzz/findings/.
# Usage: fuzz/run-fuzzers.sh [SECONDS] [TARGET...]
#        fuzz/run-fuzzers.sh --build-only [TARGET...]   (builds, runs nothing)
# LEXIMORA_FUZZ_BUILD names another build directory (default build/fuzz); JOBS
# the number of compile jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
if [ "${1:-}" = --build-only ]; then
  build_only=1
  shift
fi
seconds=60
if [ $build_only = 0 ]; then
  seconds=${1:-60}
  shift || true
fi
build=${LEXIMORA_FUZZ_BUILD:-build/fuzz}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Coverage for libFuzzer in the program core too, except for the pixel
# painting (see fuzz/coverage-ignore.txt). The tile images are worked out at
# compile time, which needs more than clang's default budget for constant
# evaluation.
flags="-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=$PWD/fuzz/coverage-ignore.txt"
flags+=" -fconstexpr-steps=200000000"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DLEXIMORA_SANITIZE=ON -DLEXIMORA_FUZZ=ON \
  -DLEXIMORA_WITH_SDL=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}" >/dev/null
[ $build_only = 1 ] && exit 0
findings=$build/findings
mkdir -p "$findings"
status=0
for t in "${targets[@]}"; do
  corpus_name=${t#fuzz_}
  options=()
  # A list file may be of any length: up to twice a list file's size.
  [ "$t" = fuzz_list_file ] && options+=(-max_len=8448)
  work=$(mktemp -d)
  cp -r "fuzz/corpus/$corpus_name/." "$work/" 2>/dev/null || true
  echo "== $t for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$t" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$t-" \
        "${options[@]}" "$work" >"$work.log" 2>&1; then
    status=1
    tail -40 "$work.log"
  fi
  grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb' \
    "$work.log" || true
  grep -E '^Done [0-9]+ runs' "$work.log" || true
  rm -rf "$work" "$work.log"
done
exit $status
