#!/usr/bin/env bash
# Starts LEXIMORA in the user's lists folder, created on first use.
set -euo pipefail
program=$(realpath "$1")
folder="${LEXIMORA_LISTS:-$(dirname "$0")/../lists}"
mkdir -p "$folder"
cd "$folder"
status=0
"$program" || status=$?
# Quitting from the menu ends with status 3, the program's normal exit.
[ "$status" -eq 3 ] && exit 0
exit "$status"
