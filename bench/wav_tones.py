#!/usr/bin/env python3
"""Measures a sound rendered by leximora-wav against what the tune must be.

usage: wav_tones.py [--lead-ms MS] [--verbose] SOUND FILE.wav [EVENTS]

SOUND is attention, correct, incorrect or startup. The expected tones are
written out below from the tune texts (divisor, first tick, end tick); tick 0
is the first sample after the lead (leximora-wav's --lead-ms, 50 by default).

From the WAV file alone it measures:
- where the sound starts and stops: each run of non-zero samples;
- where one tone gives way to the next inside such a run: the square wave
  keeps its phase across a change of note, so the half-cycle count grows as
  a straight line within a tone; the line fitted to one tone's sign changes
  meets the next tone's line at the boundary;
- each tone's frequency: the slope of its line.
Times are compared with the ideal instant of the tick (tick * 16384 /
1,193,182 s, not rounded to a sample), frequencies with 1,193,182 / divisor.
Boundaries between neighbours less than a quarter apart in pitch are not
measured this way (the lines meet at too flat an angle); the events file,
when given, shows where the synthesiser was told to switch.

Prints the largest errors and PASS when every time is within one sample and
every frequency within 0.1 %.
"""
import sys
import wave

TIMER_HZ = 1193182.0
TICK_COUNTS = 16384.0
TIME_TOLERANCE = 1.0  # samples
FREQUENCY_TOLERANCE = 0.001  # 0.1 %
# A tone's line needs this many sign changes for a frequency figure: a
# one-tick tone of the low octaves holds only a cycle or two, which
# leximora-wav-check measures by fitting the whole run at once.
MIN_CROSSINGS = 16

OCTAVE_ZERO = [18148, 17096, 16159, 15320, 14385, 13559, 12822, 12037, 11452, 10724, 10169, 9590]


def back_to_back(divisors, ticks):
    return [(d, k * ticks, (k + 1) * ticks) for k, d in enumerate(divisors)]


TUNES = {
    # T136O2MNL32G: one note of 5 ticks, no gap.
    "attention": [(3009, 0, 5)],
    # T176O4MNL64ABCDEFG: seven 2-tick notes; a gap of 2/8 rounds to none.
    "correct": back_to_back([670, 599, 1134, 1009, 899, 847, 752], 2),
    # T176O3MLL8AO4AO3AO4A: four legato 18-tick notes.
    "incorrect": back_to_back([1340, 670, 1340, 670], 18),
    # The start-up run: 96 legato one-tick notes over eight octaves.
    "startup": back_to_back([OCTAVE_ZERO[k % 12] >> (k // 12) for k in range(96)], 1),
}


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            sys.exit(f"{path}: not mono 16-bit PCM")
        rate = w.getframerate()
        raw = w.readframes(w.getnframes())
    samples = [int.from_bytes(raw[i:i + 2], "little", signed=True) for i in range(0, len(raw), 2)]
    return rate, samples


def read_events(path):
    events = []
    with open(path) as f:
        for line in f:
            fields = line.split()
            if fields and fields[0] == "tone":
                events.append((int(fields[1]), int(fields[2]), int(fields[3])))
    return events


def runs(samples):
    """[start, end) of each run of non-zero samples."""
    found, start = [], None
    for n, s in enumerate(samples):
        if s != 0 and start is None:
            start = n
        elif s == 0 and start is not None:
            found.append((start, n))
            start = None
    if start is not None:
        found.append((start, len(samples)))
    return found


def fit_line(points):
    """Least squares count = a + b * t over (t, count) points."""
    n = len(points)
    mt = sum(t for t, _ in points) / n
    mc = sum(c for _, c in points) / n
    stt = sum((t - mt) ** 2 for t, _ in points)
    stc = sum((t - mt) * (c - mc) for t, c in points)
    b = stc / stt
    return mc - b * mt, b


def main(argv):
    lead_ms, verbose, args = 50, False, []
    i = 0
    while i < len(argv):
        if argv[i] == "--lead-ms":
            lead_ms = int(argv[i + 1])
            i += 2
            continue
        if argv[i] == "--verbose":
            verbose = True
        else:
            args.append(argv[i])
        i += 1
    if len(args) not in (2, 3) or args[0] not in TUNES:
        sys.exit(__doc__.split("\n\n")[1])
    name, wav_path = args[0], args[1]
    rate, x = read_wav(wav_path)
    tones = TUNES[name]
    tick = rate * TICK_COUNTS / TIMER_HZ  # samples per tick
    lead = round(lead_ms * rate / 1000)

    def ideal(t):
        return lead + t * tick

    worst_time, worst_time_what = 0.0, ""
    worst_freq, worst_freq_what = 0.0, ""
    failures = []

    def note_time(what, measured, expected):
        nonlocal worst_time, worst_time_what
        error = measured - expected
        if verbose:
            print(f"  {what}: sample {measured:.2f}, ideal {expected:.2f} ({error:+.2f})")
        if abs(error) > abs(worst_time):
            worst_time, worst_time_what = error, what
        if abs(error) > TIME_TOLERANCE:
            failures.append(f"{what} {error:+.2f} samples")

    # Tones that follow each other without a silent sample make one run.
    groups = []
    for k, tone in enumerate(tones):
        if groups and tones[groups[-1][-1]][2] == tone[1]:
            groups[-1].append(k)
        else:
            groups.append([k])
    found = runs(x)
    if len(found) != len(groups):
        print(f"FAIL {len(found)} runs of sound, expected {len(groups)}")
        return 1

    # Sign changes: half cycle number e is crossed between sample n - 1 and n.
    crossings = []
    for n in range(1, len(x)):
        if x[n - 1] != 0 and x[n] != 0 and (x[n] > 0) != (x[n - 1] > 0):
            crossings.append(n - 0.5)

    lines = {}
    for group, (start, end) in zip(groups, found):
        first, last = tones[group[0]], tones[group[-1]]
        note_time(f"tone {group[0]} start", start, ideal(first[1]))
        note_time(f"tone {group[-1]} end", end, ideal(last[2]))
        count = 0
        points = {k: [] for k in group}
        for c in crossings:
            if c < start or c > end:
                continue
            count += 1
            for k in group:
                lo, hi = ideal(tones[k][1]), ideal(tones[k][2])
                # Keep clear of the boundaries by a sample or two.
                if lo + 2 <= c <= hi - 2:
                    points[k].append((c, count))
        for k in group:
            if len(points[k]) >= MIN_CROSSINGS:
                lines[k] = fit_line(points[k])

    for k, (divisor, _, _) in enumerate(tones):
        if k not in lines:
            continue
        measured = lines[k][1] / 2 * rate
        expected = TIMER_HZ / divisor
        error = measured / expected - 1
        if verbose:
            print(f"  tone {k} divisor {divisor}: {measured:.3f} Hz, expected {expected:.3f} "
                  f"({100 * error:+.4f} %)")
        if abs(error) > abs(worst_freq):
            worst_freq, worst_freq_what = error, f"tone {k}, divisor {divisor}"
        if abs(error) > FREQUENCY_TOLERANCE:
            failures.append(f"tone {k} {100 * error:+.4f} %")

    boundaries = 0
    for k in range(len(tones) - 1):
        if tones[k][2] != tones[k + 1][1] or k not in lines or k + 1 not in lines:
            continue
        (a1, b1), (a2, b2) = lines[k], lines[k + 1]
        if abs(b1 - b2) < 0.25 * max(b1, b2):
            continue
        boundaries += 1
        note_time(f"tone {k}/{k + 1} boundary", (a2 - a1) / (b1 - b2), ideal(tones[k][2]))

    if len(args) == 3:
        worst_event = 0.0
        for k, (first, end, divisor) in enumerate(read_events(args[2])):
            for sample, t in ((first, tones[k][1]), (end, tones[k][2])):
                worst_event = max(worst_event, abs(sample - ideal(t)), key=abs)
        print(f"events: switches placed within {abs(worst_event):.3f} samples of their ticks")

    print(f"{name}: {len(tones)} tones, rate {rate} Hz, one tick = {tick:.3f} samples, "
          f"{len(found)} runs of sound, {boundaries} inner boundaries measured")
    print(f"time: worst {worst_time:+.3f} samples ({worst_time_what})")
    if lines:
        print(f"frequency: {len(lines)} tones measured, worst {100 * worst_freq:+.4f} % "
              f"({worst_freq_what})")
    for f in failures:
        print(f"FAIL {f}")
    print("PASS" if not failures else f"FAILED: {len(failures)} checks")
    return 0 if not failures else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
