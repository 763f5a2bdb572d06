#!/bin/sh
# Renders the start-up run through the speaker synthesiser and measures it:
# 96 tones, each one tick long to within one sample, back to back, each at
# 1,193,182 / divisor Hz to within 0.1 %.
#
# usage: bench/measure_startup_wav.sh [BUILD_DIR] [RATE...]
# BUILD_DIR defaults to build/dev. The rates default to 48000 (what the
# windowed program asks its audio device for) and 192000: a one-tick tone of
# the lowest octave holds less than a cycle, and at 48 kHz the sample grid
# alone limits its measured frequency to about 0.1 %; the finer rate shows
# how much of that reading is the grid.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/dev"}
[ $# -gt 0 ] && shift
rates=${*:-48000 192000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for rate in $rates; do
    echo "== start-up run at $rate Hz"
    "$build/leximora-wav" --rate "$rate" --events "$work/startup-$rate.txt" \
        --out "$work/startup-$rate.wav" startup
    "$build/leximora-wav-check" --events "$work/startup-$rate.txt" "$work/startup-$rate.wav" \
        || status=1
done
exit $status
