#!/usr/bin/env bash
# Installs the Debian packages LEXIMORA builds with, when any is missing and
# we may install (root or sudo). Otherwise says what is missing.
set -euo pipefail
packages=(build-essential cmake libsdl2-dev libespeak-ng-dev espeak-ng-data libpng-dev libgtest-dev libgmock-dev libbenchmark-dev pkg-config
  clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "Please install: ${missing[*]}" >&2
  exit 1
fi
