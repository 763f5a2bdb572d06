#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer) and runs each for SECONDS (default 60) on a copy of its seed corpus.
# Usage: fuzz/run-fuzzers.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLEXIMORA_SANITIZE=ON -DLEXIMORA_FUZZ=ON -DLEXIMORA_WITH_SDL=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null
status=0
for t in "${targets[@]}"; do
  corpus_name=${t#fuzz_}
  work=$(mktemp -d)
  cp -r "fuzz/corpus/$corpus_name/." "$work/" 2>/dev/null || true
  echo "== $t for ${seconds}s"
  if ! (cd "$build" && ASAN_OPTIONS=detect_leaks=1 "./fuzz/$t" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work" 2>"$work.log"); then
    status=1
    tail -40 "$work.log"
  fi
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$work.log" || true
  rm -rf "$work" "$work.log"
done
exit $status
