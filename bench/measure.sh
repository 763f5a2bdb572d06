#!/usr/bin/env bash
# Measures the real program in a window: start-up, idle CPU at the main menu,
# the delay from a key to the changed picture, peak memory of a short and a
# long session, what speaking the words (--speak) adds to a session, and the
# sounds rendered to WAV files.
#
# usage: bench/measure.sh [BUILD_DIR [OUT_DIR]]
#   BUILD_DIR  holds leximora, leximora-wav and leximora-wav-check
#              (default build/release, as `make build` makes it)
#   OUT_DIR    keeps the traces, WAV files and the summary (default
#              BUILD_DIR/measure); the summary also goes to standard output
#
# Public tools only: Xvfb (xvfb-run) for a display, a window manager when one
# is installed (openbox, as on a desktop), xdotool to type, /usr/bin/time for
# peak memory, perf stat when present, python3, awk; run as root, it installs
# the missing ones from Debian. The program's own
# timestamps come from its trace option: LEXIMORA_TRACE=FILE makes the SDL
# backend log key arrival, each picture handed to the window, the speaker
# and the exit (see src/platform/sdl/trace.h).
#
# Environment: MEASURE_SCREEN (Xvfb screen, default 1280x1024x24),
# MEASURE_ROUNDS (rounds of the long session, default 5), KEY_DELAY_MS
# (between typed keys, default 10), MEASURE_PATHS (the picture paths whose
# start-up and key-to-picture times are measured, as LEXIMORA_PICTURE
# takes them; default "auto renderer": the program's own choice, then SDL's
# renderer whatever it is, for comparison).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build/release}")
out=$(realpath -m "${2:-$build/measure}")
screen=${MEASURE_SCREEN:-1280x1024x24}
rounds=${MEASURE_ROUNDS:-5}
delay=${KEY_DELAY_MS:-10}
paths=${MEASURE_PATHS:-auto renderer}

# The tools, from Debian when missing and we may install (as tools/install-deps.sh
# does for the build); the window manager and perf are optional.
if [ "${MEASURE_INSIDE_X:-}" != 1 ]; then
    need=()
    command -v xvfb-run > /dev/null || need+=(xvfb)
    command -v xdotool > /dev/null || need+=(xdotool)
    [ -x /usr/bin/time ] || need+=(time)
    command -v openbox > /dev/null || need+=(openbox)
    command -v perf > /dev/null || need+=(linux-perf)
    if [ ${#need[@]} -gt 0 ] && [ "$(id -u)" -eq 0 ]; then
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" ||
            echo "measure.sh: could not install ${need[*]}" >&2
    fi
fi
for tool in xvfb-run xdotool /usr/bin/time python3 awk; do
    command -v "$tool" > /dev/null || { echo "measure.sh: $tool is missing" >&2; exit 2; }
done
[ -x "$build/leximora" ] || { echo "measure.sh: no $build/leximora (build with SDL2)" >&2; exit 2; }

# Everything below needs a display: run under a fresh Xvfb.
if [ "${MEASURE_INSIDE_X:-}" != 1 ]; then
    mkdir -p "$out"
    MEASURE_INSIDE_X=1 MEASURE_PATHS=$paths exec xvfb-run -a -s "-screen 0 $screen -nolisten tcp" "$0" "$build" "$out"
fi

work=$(mktemp -d)
wm_pid=
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
summary=$out/summary.txt
: > "$summary"
say() { echo "$*" | tee -a "$summary"; }

window_manager=none
if command -v openbox > /dev/null; then
    openbox > /dev/null 2>&1 &
    wm_pid=$!
    window_manager=openbox
    sleep 1
fi

now_us() { date +%s%6N; }
# A pause between keys typed into the window; none when writing a script.
pause() { [ -n "$script_file" ] || sleep "$1"; }

# Sends keys written as in the headless key scripts: text, and {Enter} {Esc}
# {Up} {Down} {Left} {Right} {F1} {F2} {Backspace} {Ctrl-X}. While
# script_file is set, they are written to it instead, for the headless run.
script_file=
send() {
    if [ -n "$script_file" ]; then
        printf '%s' "$1" >> "$script_file"
        return
    fi
    printf '%s' "$1" | awk '{
        s = $0
        while (length(s) > 0) {
            if (match(s, /\{[^}]*\}/)) {
                if (RSTART > 1) print "t" substr(s, 1, RSTART - 1)
                print "k" substr(s, RSTART + 1, RLENGTH - 2)
                s = substr(s, RSTART + RLENGTH)
            } else { print "t" s; s = "" }
        }
    }' | while IFS= read -r part; do
        case $part in
            t*) xdotool type --delay "$delay" -- "${part#t}" ;;
            k*) local name=${part#k}
                case $name in
                    Enter) name=Return ;; Esc) name=Escape ;; Backspace) name=BackSpace ;;
                    Ctrl-X) name=ctrl+x ;;
                esac
                xdotool key --delay "$delay" "$name" ;;
        esac
    done
}

# Starts the program in directory $1 with its trace to $2 (more arguments go
# in front of it, e.g. /usr/bin/time; the program's own options are in
# program_options); sets pid and wid.
program_options=()
start_program() {
    local dir=$1 trace=$2
    shift 2
    (cd "$dir" && LEXIMORA_TRACE=$trace exec "$@" "$build/leximora" "${program_options[@]}") &
    pid=$!
    wid=$(xdotool search --sync --name '^LEXIMORA$' | head -1)
    xdotool windowfocus --sync "$wid" 2> /dev/null || true
}

# Waits for the program started last; its exit status goes to status.
status=0
finish_program() {
    status=0
    wait "$pid" || status=$?
}

say "LEXIMORA measures, $(date -u +%Y-%m-%dT%H:%MZ)"
say "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) CPUs; Xvfb $screen; window manager: $window_manager"
say "renderer: SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-unset}"
say ""

# ---- Start-up --------------------------------------------------------------
# The first frame is the window's first picture; the opening screen is shown
# once the start-up run has played, so its figure leaves the run out: the
# time from the first tone to the last one's end. "renderer" in the trace
# says which way pictures go: 1 SDL's renderer, 0 the window surface.
startup_runs() {  # $1: picture path
    say "== Start-up, picture path $1 (5 runs): exec to first frame | platform start to first frame | to opening screen less the run's sound"
    for run in 1 2 3 4 5; do
        mkdir -p "$work/start-$1-$run"
        t0=$(now_us)
        LEXIMORA_PICTURE=$1 start_program "$work/start-$1-$run" "$out/startup-$1-$run.trace"
        sleep 2.5
        send "{Ctrl-X}"
        finish_program
        awk -v t0="$t0" '
            $2 == "start" { start = $1 }
            $2 == "renderer" { renderer = $3 }
            $2 == "present" && !first { first = $1 }
            $2 == "tone-on" && !tone { tone = $1 }
            $2 == "tone-off" && !opening { lastoff = $1 }
            $2 == "present" && $3 == 1 && tone && !opening { opening = $1 }
            END {
                printf "run %d: %6.1f ms | %6.1f ms | %6.1f ms  (run of %.0f ms; renderer %s)\n", '"$run"',
                    (first - t0) / 1000, (first - start) / 1000,
                    (opening - start - (lastoff - tone)) / 1000, (lastoff - tone) / 1000, renderer
            }' "$out/startup-$1-$run.trace" | tee -a "$summary"
    done
    say ""
}
for path in $paths; do startup_runs "$path"; done

# ---- Idle at the main menu ---------------------------------------------------
cpu_ns() {  # CPU time of every thread of process $1, in nanoseconds
    cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}
idle_run() {  # $1: label; the environment carries the audio driver
    mkdir -p "$work/idle"
    start_program "$work/idle" "$out/idle.trace"
    send " "
    sleep 0.5
    send "n"
    # Past the page-attention note and the second of silence after it (a
    # sound server may start the stream late).
    sleep 5
    local before after perf_line=""
    before=$(cpu_ns "$pid")
    if command -v perf > /dev/null &&
        perf stat -x, -e task-clock,context-switches -p "$pid" -o "$work/perf.txt" -- sleep 10 \
            2> /dev/null; then
        perf_line=$(awk -F, '$3 == "task-clock" { t = $1 } $3 == "context-switches" { c = $1 }
            END { printf "perf stat: task-clock %.3f ms, %d context switches", t, c }' "$work/perf.txt")
    else
        sleep 10
    fi
    after=$(cpu_ns "$pid")
    local threads
    threads=$(ls /proc/"$pid"/task | wc -l)
    send "{Ctrl-X}"
    finish_program
    awk -v a="$after" -v b="$before" -v l="$1" -v n="$threads" 'BEGIN {
        printf "%s: %.3f ms of CPU in 10 s = %.4f %% (%d threads)\n", l, (a - b) / 1e6, (a - b) / 1e8, n }' |
        tee -a "$summary"
    [ -n "$perf_line" ] && say "  $perf_line"
}
say "== Idle CPU at the main menu over 10 s (the audio device closes a second after the last sound)"
idle_run "no audio device"
SDL_AUDIODRIVER=dummy idle_run "SDL's dummy audio device"
# A private PulseAudio server with a null sink, as a desktop's sound server.
if command -v pulseaudio > /dev/null; then
    mkdir -p "$work/pulse"
    HOME=$work/pulse XDG_RUNTIME_DIR=$work/pulse pulseaudio -n --daemonize=no --exit-idle-time=-1 \
        --load="module-null-sink sink_name=rec rate=48000 channels=1" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/pulse.sock" \
        > "$work/pulse/log" 2>&1 &
    pulse_pid=$!
    for _ in $(seq 100); do [ -S "$work/pulse/pulse.sock" ] && break; sleep 0.05; done
    HOME=$work/pulse PULSE_SERVER=unix:$work/pulse/pulse.sock SDL_AUDIODRIVER=pulseaudio \
        idle_run "PulseAudio (private server, null sink)"
    kill "$pulse_pid" 2> /dev/null || true
    wait "$pulse_pid" 2> /dev/null || true
fi
say ""

# ---- Key to picture ----------------------------------------------------------
# Menu moves (a few rows change), typing in Build (one cell), and whole new
# screens (Build's screen on Enter, the menu again on Esc). Each key's time is
# from its arrival to the end of the first picture after it; "frame" is when
# the backend starts making that picture, so key->frame is the program's own
# work and frame->present the display's.
key_runs() {  # $1: picture path
say "== Key press to the changed picture presented, picture path $1"
mkdir -p "$work/keys-$1"
LEXIMORA_PICTURE=$1 start_program "$work/keys-$1" "$out/keys-$1.trace"
send " "
sleep 0.5
send "n"
sleep 1
for i in $(seq 25); do send "{Down}"; sleep 0.08; send "{Up}"; sleep 0.08; done
for i in $(seq 10); do send "{Enter}"; sleep 0.4; send "{Esc}"; sleep 0.4; done
send "{Enter}"
sleep 0.4
for c in a b c d e f g h i j k l m n o p q r s t; do send "$c"; sleep 0.08; done
send "{Ctrl-X}"
finish_program
awk '
    function report(kind,   n, i, j, t, sorted) {
        n = count[kind]
        if (n == 0) return
        for (i = 1; i <= n; i++) sorted[i] = total[kind, i]
        for (i = 2; i <= n; i++) { t = sorted[i]; for (j = i - 1; j >= 1 && sorted[j] > t; j--) sorted[j + 1] = sorted[j]; sorted[j + 1] = t }
        printf "%-22s n=%3d  key->present median %6.3f ms, max %6.3f ms;  key->frame median %6.3f ms, max %6.3f ms; frame->present median %6.3f ms\n",
            kind, n, sorted[int((n + 1) / 2)] / 1000, sorted[n] / 1000, median(own, kind) / 1000, ownmax[kind] / 1000, median(disp, kind) / 1000
    }
    function median(a, kind,   n, i, j, t, s) {
        n = count[kind]
        for (i = 1; i <= n; i++) s[i] = a[kind, i]
        for (i = 2; i <= n; i++) { t = s[i]; for (j = i - 1; j >= 1 && s[j] > t; j--) s[j + 1] = s[j]; s[j + 1] = t }
        return s[int((n + 1) / 2)]
    }
    $2 == "key" {
        key = $1; frame = 0
        name = $3 " " $4
        if (name == "00 50" || name == "00 48") kind = "menu move"
        else if (name == "0D " || name == "1B ") kind = "whole new screen"
        else if ($3 >= "61" && $3 <= "74" && typing) kind = "typed letter in Build"
        else kind = ""
        if ($3 == "0D") typing = 1
        if ($3 == "1B") typing = 0
        next
    }
    $2 == "frame" && key && !frame { frame = $1; next }
    $2 == "present" && key && frame {
        if (kind != "") {
            n = ++count[kind]
            total[kind, n] = $1 - key
            disp[kind, n] = $1 - frame
            own[kind, n] = frame - key
            if (frame - key > ownmax[kind]) ownmax[kind] = frame - key
        }
        key = 0
    }
    END { report("menu move"); report("typed letter in Build"); report("whole new screen") }
' "$out/keys-$1.trace" | tee -a "$summary"
say ""
}
for path in $paths; do key_runs "$path"; done


# ---- Peak memory of a short and a long session ----------------------------------
# A round: Build a full list with two-line definitions and save it, Load it,
# Spell every word, Study every word. The short session is one round, the
# long one MEASURE_ROUNDS; resident memory is read after each round.
words=(alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november
    oscar papa quebec romeo sierra tango)
round() {  # $1: round number (names the list), $2: whether it starts at Build
    local name=list$1 n
    send "{Enter}"
    pause 0.3
    for n in "${!words[@]}"; do
        local w=${words[$n]}
        send "$w{Enter}The word $w as it is spoken over a radio{Enter}second line of $w{F1}"
    done
    pause 0.8  # the full-list warning beeps
    send "{Enter}"
    pause 0.2
    send "y$name{Enter}"
    pause 0.3
    send "n"
    pause 0.3
    send "{Down}{Enter}"
    pause 0.3
    # The new list sorts last: move the highlight down to it.
    for ((n = 1; n < $1; n++)); do send "{Down}"; done
    send "{Enter}"
    pause 0.2
    send "{Enter}"
    pause 0.3
    send "{Down}{Down}{Enter}"
    pause 0.3
    for n in "${!words[@]}"; do
        local w=${words[$n]}
        ((n % 3 == 0)) && w=${w%?}x
        send "s$w{Enter}"
        pause 0.05
        send "n"
    done
    pause 0.3
    send "q"
    pause 0.2
    send "{Down}{Enter}"
    pause 0.3
    for n in "${!words[@]}"; do send "dn"; done
    pause 0.8  # past the last word: a beep
    send "q"
    pause 0.2
    # Back to Build: the menu stands on Study.
    send "{Up}{Up}{Up}{Up}"
    pause 0.2
}
session() {  # $1: rounds
    local dir=$work/session$1 r
    mkdir -p "$dir"
    start_program "$dir" "$out/session-$1.trace" /usr/bin/time -f %M -o "$out/session-$1.rss"
    local lpid
    lpid=$(xdotool getwindowpid "$wid")
    send " "
    sleep 0.5
    send "n"
    sleep 0.5
    local rss=""
    for ((r = 1; r <= $1; r++)); do
        round "$r"
        rss="$rss $(awk '/^VmRSS/ { print $2 }' /proc/"$lpid"/status)"
    done
    send "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}"  # Quit
    finish_program
    local lists
    lists=$(ls "$dir" | grep -c '\.DTA$' || true)
    local keys
    keys=$(grep -c ' key ' "$out/session-$1.trace" || true)
    local dropped
    dropped=$(grep -c ' key-dropped ' "$out/session-$1.trace" || true)
    say "$1 round(s): peak RSS $(tail -1 "$out/session-$1.rss") KiB; RSS after each round (KiB):$rss;" \
        "$keys keys ($dropped dropped), $lists lists saved, exit status $status"
}
say "== Peak memory (maximum resident set size) of a whole session"
session 1
session "$rounds"
# The same sessions on the headless backend (leximora-snap): the program's
# own memory, without SDL, the X client libraries and the GL driver.
for r in 1 "$rounds"; do
    mkdir -p "$work/headless$r"
    script_file=$work/headless$r.keys
    : > "$script_file"
    send " n"
    for ((i = 1; i <= r; i++)); do round "$i"; done
    send "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}"
    script_file=
    /usr/bin/time -f %M -o "$work/headless$r.rss" "$build/leximora-snap" --dir "$work/headless$r" \
        --keys-file "$work/headless$r.keys" --out "$work/headless$r.png" 2> "$work/headless$r.err" || true
    say "headless, $r round(s): peak RSS $(tail -1 "$work/headless$r.rss") KiB;" \
        "$(ls "$work/headless$r" | grep -c '\.DTA$' || true) lists saved; $(cat "$work/headless$r.err")"
done
say ""

# ---- Spoken words ----------------------------------------------------------------
# The same Spell and Study session on the example list SOLAR, without and with
# --speak, on SDL's dummy audio device so that the stream runs in both. Every
# word is missed in Spell (said when asked and again after the warble) and
# shown in Study's Auto mode; the pauses let each word be said to its end.
# /usr/bin/time gives the CPU time (user + system) and peak memory of the
# whole run, the trace the number of words handed to the voice.
spoken_session() {  # $1: label; program_options set by the caller
    local dir=$work/spoken-$1 n words_in_list
    mkdir -p "$dir"
    cp "$build/examples/SOLAR.DTA" "$dir/"
    words_in_list=$("$build/leximora-list" show "$dir/SOLAR.DTA" | sed -n '1s/.*: \([0-9]*\) words$/\1/p')
    SDL_AUDIODRIVER=dummy start_program "$dir" "$out/spoken-$1.trace" \
        /usr/bin/time -f '%M %U %S %e' -o "$out/spoken-$1.time"
    send " "
    sleep 0.5
    send "n"
    sleep 0.5
    send "{Down}{Enter}"  # Load: SOLAR is the only list
    sleep 0.5
    send "{Enter}"
    sleep 0.5
    send "{Enter}"
    sleep 0.5
    send "{Down}{Down}{Enter}"  # Spell
    sleep 1.2
    for ((n = 0; n < words_in_list; n++)); do
        send "sx{Enter}"
        sleep 2
        send "n"
        sleep 1.2
    done
    send "q"
    sleep 0.3
    send "{Down}{Enter}a"  # Study, Auto
    sleep 1.2
    for ((n = 1; n < words_in_list; n++)); do
        send "n"
        sleep 1.2
    done
    send "mq"
    sleep 0.3
    # The CPU time of each thread so far, by name, before the program ends.
    local lpid task
    lpid=$(xdotool getwindowpid "$wid")
    for task in /proc/"$lpid"/task/*; do
        printf '%s %s\n' "$(tr ' ' _ < "$task/comm")" "$(awk '{ print $1 }' "$task/schedstat")"
    done > "$work/spoken-$1.threads"
    send "{Ctrl-X}"
    finish_program
    local rss user system elapsed
    read -r rss user system elapsed < <(tail -1 "$out/spoken-$1.time")
    local said
    said=$(grep -c ' speak ' "$out/spoken-$1.trace" || true)
    awk -v l="$1" -v r="$rss" -v u="$user" -v s="$system" -v e="$elapsed" -v w="$said" 'BEGIN {
        printf "%-7s CPU %.2f s (user %.2f, system %.2f) in %.1f s = %.2f %%; peak RSS %d KiB; %d words said\n",
            l, u + s, u, s, e, 100 * (u + s) / e, r, w }' | tee -a "$summary"
    printf '%s %s %s\n' "$rss" "$user" "$system" > "$work/spoken-$1.figures"
    awk '{ name = $1; sub(/-[0-9]+$/, "-*", name); ns[name] += $2; n[name]++ }
        END { for (t in ns) printf "  threads %-16s (%2d) %8.1f ms of CPU\n", t, n[t], ns[t] / 1e6 }' \
        "$work/spoken-$1.threads" | sort | tee -a "$summary"
}
say "== Spoken words: a Spell and Study session on SOLAR, silent and with --speak (dummy audio device)"
program_options=()
spoken_session silent
program_options=(--speak)
spoken_session spoken
program_options=()
read -r rss0 user0 sys0 < "$work/spoken-silent.figures"
read -r rss1 user1 sys1 < "$work/spoken-spoken.figures"
awk -v r0="$rss0" -v r1="$rss1" -v u0="$user0" -v s0="$sys0" -v u1="$user1" -v s1="$sys1" 'BEGIN {
    printf "added by --speak: CPU %+.2f s, peak RSS %+d KiB\n", (u1 + s1) - (u0 + s0), r1 - r0 }' |
    tee -a "$summary"
say ""

# ---- The sounds ----------------------------------------------------------------
# Rendered through the tune player and the speaker synthesiser the window uses;
# measured from the WAV files (bench/wav_tones.py; leximora-wav-check fits the
# start-up run's frequencies, whose low one-tick tones hold only a cycle or two).
say "== Sounds rendered to WAV"
for rate in 48000 192000; do
    for sound in startup attention correct incorrect; do
        "$build/leximora-wav" --rate "$rate" --events "$out/$sound-$rate.txt" \
            --out "$out/$sound-$rate.wav" "$sound" 2> /dev/null
        python3 "$root/bench/wav_tones.py" "$sound" "$out/$sound-$rate.wav" "$out/$sound-$rate.txt" \
            > "$work/tones.txt" || true
        printf '%-9s %6d Hz: %s; %s; %s\n' "$sound" "$rate" \
            "$(sed -n 's/^time: //p' "$work/tones.txt")" \
            "$(sed -n 's/^frequency: //p' "$work/tones.txt")" \
            "$(tail -1 "$work/tones.txt")" | tee -a "$summary"
    done
    "$build/leximora-wav-check" --events "$out/startup-$rate.txt" "$out/startup-$rate.wav" \
        > "$work/check.txt" || true
    printf 'startup   %6d Hz, leximora-wav-check: %s; %s\n' "$rate" \
        "$(sed -n 's/^frequencies: //p' "$work/check.txt")" "$(tail -1 "$work/check.txt")" |
        tee -a "$summary"
done
say ""
say "traces, WAV files and this summary: $out"
