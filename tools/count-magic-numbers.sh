#!/usr/bin/env bash
# Counts the bare numbers clang-tidy's readability-magic-numbers finds in the
# core (src/ outside src/platform/, with the headers it includes), per file
# and in all. A measure for reviews, not a check: tables of picture, tune and
# key data are numbers by nature.
# Usage: tools/count-magic-numbers.sh [BUILD_DIR] [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
shift || true
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "count-magic-numbers: configure $build first (cmake -S . -B $build)" >&2
  exit 2
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'src/*.cpp' | grep -v '^src/platform/')
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy -quiet -p "$build" -j "$jobs" -checks='-*,readability-magic-numbers' \
  -header-filter='src/.*' -extra-arg=-fconstexpr-steps=200000000 \
  -extra-arg=-Wno-sign-conversion "${files[@]}" > "$log" 2>&1 || true
sed 's/\x1b\[[0-9;]*m//g' "$log" | grep 'is a magic number' | sort -u |
  sed "s|^$PWD/||; s/:.*//" | sort | uniq -c | sort -n
echo "total: $(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep 'is a magic number' | sort -u | wc -l)"
