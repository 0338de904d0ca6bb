#!/bin/sh
# The frame as a player gets it: Tamboro against the minimal program (one textured quad),
# each a whole process of its own on a virtual display of its own, at the same window size
# (1152 x 921, Tamboro's default) and both paced at 60 frames a second, with the silent
# sound device. The preloaded library bench/framelog notes when each frame's event poll
# starts and when its buffer swap ends; a frame is the time between the two. The programs
# run in turns, several runs each; each run is timed after a warm-up (the software
# renderer compiles what it draws in the first seconds). Prints each run's median frame,
# the medians over the runs and their ratio. Not run by CI.
#   bench/frame.sh [runs = 5] [build folder = build] [warm-up s = 10] [timed s = 10]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build=$(cd "${2:-$root/build}" && pwd)
warm=${3:-10}
timed=${4:-10}
. "$root/bench/common.sh"
bench_require "$build/tamboro" "$build/bench/startup_minimal" "$build/bench/libvelk_framelog.so"
bench_start
tamboro_display=$(bench_display tamboro)
minimal_display=$(bench_display minimal)

# Runs one program (display, title, then the command) for the warm-up and the timed
# seconds and prints the median of the frames that started in the timed seconds, in ms.
# Stops the script when the program ends early or logs too few frames to time.
timed_run() {
    display=$1; title=$2; shift 2
    rm -f "$work/frames.txt"
    DISPLAY=$display VELK_FRAMELOG="$work/frames.txt" LD_PRELOAD="$build/bench/libvelk_framelog.so" \
        "$@" > /dev/null 2> "$work/err.txt" &
    pid=$!
    DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" > /dev/null || true
    sleep "$warm"
    from=$(awk '/^P/ {t = $2} END {print t}' "$work/frames.txt" 2>/dev/null)
    sleep "$timed"
    if ! kill "$pid" 2>/dev/null; then
        echo "$title ended before it was timed; standard error: $(cat "$work/err.txt")" >&2
        exit 1
    fi
    wait "$pid" 2>/dev/null || true
    pid=""
    [ -n "$from" ] || { echo "$title logged no frame in the warm-up" >&2; exit 1; }
    awk -v from="$from" '
        $1 == "P" { start = $2 }
        $1 == "S" && start != "" && start + 0 >= from + 0 { print ($2 - start) * 1000; start = "" }' \
        "$work/frames.txt" > "$work/timed.txt"
    count=$(wc -l < "$work/timed.txt")
    if [ "$count" -lt "$timed" ]; then
        echo "$title logged only $count frames in $timed s; standard error: $(cat "$work/err.txt")" >&2
        exit 1
    fi
    median < "$work/timed.txt" | awk '{printf "%.2f\n", $1}'
}
tamboro_run() {
    bench_run_folder
    (cd "$work/run" && timed_run "$tamboro_display" Tamboro "$build/tamboro")
}
minimal_run() {
    timed_run "$minimal_display" Minimal \
        "$build/bench/startup_minimal" $width $height "$build/runtime/assets/textures/logo.png"
}

bench_alternate "$runs" "median frame"
