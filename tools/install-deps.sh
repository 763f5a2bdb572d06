#!/usr/bin/env bash
# Installs the Debian packages LEXIMORA needs, when any is missing and we may
# install (root or sudo). Otherwise says what is missing.
# Usage: tools/install-deps.sh [run|web|test|deb]
#   run   building and running the program and the list tool (make run)
#   web   also the browser edition's compiler (make web)
#   test  also the test frameworks and the checkers the tests run, and the
#         browser the browser tests drive (make test)
#   deb   also what building the Debian package needs (make deb)
set -euo pipefail
purpose=${1:-run}
# libqrencode-dev draws the QR codes of the list tool's links.
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libcsv-dev libespeak-ng-dev espeak-ng-data
          libqrencode-dev)
# Emscripten's optimizer runs on Node.js; the browser tests install their
# driver with npm. A Node.js that is there already (with its own npm) is
# kept: Debian's npm would conflict with it.
web_packages=(emscripten)
command -v node >/dev/null 2>&1 || web_packages+=(nodejs)
command -v npm >/dev/null 2>&1 || web_packages+=(npm)
case $purpose in
  run) ;;
  web) packages+=("${web_packages[@]}") ;;
  # clang-format and clang-tidy check the sources (make check);
  # lintian, mandoc, appstream and desktop-file-utils check the package, the
  # manual pages and the desktop metadata; file is what CPack looks at
  # binaries with; pulseaudio and pulseaudio-utils run a private sound server
  # that the sound tests record the program through; libx11-dev and xvfb let
  # the window test watch the real program on an X server; chromium is the
  # browser the browser tests drive; zlib1g-dev and zbar-tools decode the
  # list links and read their QR codes back.
  test) packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
                   clang-format clang-tidy python3 zlib1g-dev zbar-tools
                   file lintian mandoc appstream desktop-file-utils pulseaudio pulseaudio-utils
                   libx11-dev xvfb "${web_packages[@]}" chromium) ;;
  deb) packages+=(file) ;;
  *) echo "usage: $0 [run|web|test|deb]" >&2; exit 2 ;;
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
