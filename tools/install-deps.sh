#!/usr/bin/env bash
# Installs the Debian packages LEXIMORA needs, when any is missing and we may
# install (root or sudo). Otherwise says what is missing.
# Usage: tools/install-deps.sh [run|test|deb]
#   run   building and running the program and the list tool (make run)
#   test  also the test frameworks and the checkers the tests run (make test)
#   deb   also what building the Debian package needs (make deb)
set -euo pipefail
purpose=${1:-run}
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libcsv-dev libespeak-ng-dev espeak-ng-data)
case $purpose in
  run) ;;
  # clang-format and clang-tidy check the sources (make check);
  # lintian, mandoc, appstream and desktop-file-utils check the package, the
  # manual pages and the desktop metadata; file is what CPack looks at
  # binaries with; pulseaudio and pulseaudio-utils run a private sound server
  # that the sound tests record the program through; libx11-dev and xvfb let
  # the window test watch the real program on an X server.
  test) packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
                   clang-format clang-tidy python3
                   file lintian mandoc appstream desktop-file-utils pulseaudio pulseaudio-utils
                   libx11-dev xvfb) ;;
  deb) packages+=(file) ;;
  *) echo "usage: $0 [run|test|deb]" >&2; exit 2 ;;
esac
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
