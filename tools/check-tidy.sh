#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy on every source of src/ and
# tools/, with the compile commands of a configured build (default
# build/release). Any finding fails.
# Usage: tools/check-tidy.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy: configure $build first (cmake -S . -B $build)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files 'src/*.cpp' 'tools/*.cpp')
# The tile images are worked out at compile time, which needs more than
# clang's default budget for constant evaluation. Compiler warnings are
# GCC's to give (its -Wconversion has no sign conversion).
run-clang-tidy -quiet -p "$build" -j "$jobs" -extra-arg=-fconstexpr-steps=200000000 \
  -extra-arg=-Wno-sign-conversion -extra-arg=-Wno-format-security \
  "${files[@]}" > "$build/clang-tidy.log" 2>&1 || {
  grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u >&2
  echo "check-tidy: findings above (full output in $build/clang-tidy.log)" >&2
  exit 1
}
