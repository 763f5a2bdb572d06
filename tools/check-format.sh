#!/usr/bin/env bash
# Checks that the C++ sources are formatted with the repository's
# .clang-format; lists the files that are not. The generated font data is
# left as its converter writes it.
# Usage: tools/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^src/screen/graphics/font_data\.cpp$')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  "$format" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted (tools/check-format.sh --fix): %s\n' "${bad[@]}" >&2
  exit 1
fi
