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
# libqrencode-dev draws the QR codes of the list tool's links; cairo and
# pango draw its printed sheets.
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libcsv-dev libespeak-ng-dev espeak-ng-data
          libqrencode-dev libcairo2-dev libpango1.0-dev)
# Emscripten's optimizer runs on Node.js; the browser tests install their
# driver with npm. A Node.js that is there already (with its own npm) is
# kept: Debian's npm would conflict with it.
web_packages=(emscripten)
command -v node >/dev/null 2>&1 || web_packages+=(nodejs)
command -v npm >/dev/null 2>&1 || web_packages+=(npm)
# The build makes the fonts from Debian's Terminus font with a Python
# script (without them it uses the committed fonts, which are the same).
font_packages=(fonts-terminus python3)
case $purpose in
  run) ;;
  web) packages+=("${web_packages[@]}") ;;
  # clang-format and clang-tidy check the sources (make check);
  # lintian, mandoc, appstream and desktop-file-utils check the package, the
  # manual pages and the desktop metadata; file is what CPack looks at
  # binaries with; pulseaudio and pulseaudio-utils run a private sound server
  # that the sound tests record the program through; libx11-dev and xvfb let
  # the window test watch the real program on an X server; chromium is the
  # browser the browser tests drive, firefox-esr and webkit2gtk-driver (under
  # xvfb) the other engines they take the session through; zlib1g-dev and zbar-tools decode the
  # list links and read their QR codes back; poppler-utils reads the printed
  # sheets back and fonts-opendyslexic is a font they are printed in;
  # debhelper builds the package from debian/ in the package test, and
  # bash-completion runs the completions in theirs.
  test) packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
                   clang-format clang-tidy python3 zlib1g-dev zbar-tools
                   file lintian mandoc appstream desktop-file-utils pulseaudio pulseaudio-utils
                   libx11-dev xvfb "${web_packages[@]}" chromium firefox-esr webkit2gtk-driver
                   poppler-utils fonts-opendyslexic
                   "${font_packages[@]}" debhelper bash-completion) ;;
  # debhelper for dpkg-buildpackage with debian/.
  deb) packages+=(file "${font_packages[@]}" debhelper) ;;
  *) echo "usage: $0 [run|web|test|deb]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Please install: ${missing[*]}" >&2
  exit 1
fi

# A fresh desktop often runs its automatic updates at first boot: while
# another package manager run holds one of its locks, wait for it (up to
# LEXIMORA_APT_LOCK_WAIT seconds) instead of failing. apt and dpkg hold
# these files locked while they work; /proc/locks lists every lock held, by
# the locked file's inode, and can be read without root.
lock_files=${LEXIMORA_APT_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock
  /var/lib/apt/lists/lock /var/cache/apt/archives/lock}
lock_wait=${LEXIMORA_APT_LOCK_WAIT:-300}
held_lock() {
  local file inode
  for file in $lock_files; do
    inode=$(stat -L -c %i "$file" 2>/dev/null) || continue
    # The locked file is the field MAJOR:MINOR:INODE.
    if grep -Eq "[0-9a-f]+:[0-9a-f]+:$inode " /proc/locks 2>/dev/null; then
      echo "$file"
      return 0
    fi
  done
  return 1
}
waited=0
told=0
while file=$(held_lock); do
  if [ "$waited" -ge "$lock_wait" ]; then
    echo "install-deps: $file is still locked after $waited seconds; run this again" \
         "when the other package manager run has finished" >&2
    exit 1
  fi
  if [ "$told" -eq 0 ]; then
    echo "install-deps: another package manager run holds $file (automatic updates?);" \
         "waiting for it to finish, up to $lock_wait seconds..." >&2
    told=1
  fi
  sleep 1
  waited=$((waited + 1))
done
[ "$told" -eq 0 ] || echo "install-deps: the package manager is free after $waited seconds" >&2
# The lock may be taken again between this look and apt-get's own: apt-get
# then waits for the time that is left.
timeout=(-o "DPkg::Lock::Timeout=$((lock_wait > waited ? lock_wait - waited : 1))")
"${as_root[@]}" apt-get "${timeout[@]}" update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${timeout[@]}" install -y -qq \
  "${missing[@]}"
