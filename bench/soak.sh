#!/bin/sh
# Soak: Tamboro for a while (10 minutes by default) on a virtual display of its own, with
# a load every few seconds, alternately a typed seed (Backspace to "0", three digits,
# Space) and the "Random Seed" button. Once a minute it prints the program's resident
# memory and its live GL textures, buffers and programs (counted by the preload library
# bench/glcount); both should stay flat. Sound goes to OpenAL Soft's silent device. Not
# run by CI.
#   bench/soak.sh [minutes = 10] [build folder = build]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
build=$(cd "${2:-$root/build}" && pwd)
. "$root/bench/common.sh"
bench_require "$build/tamboro" "$build/bench/libvelk_glcount.so"
bench_start
DISPLAY=$(bench_display shared); export DISPLAY
bench_run_folder
(cd "$work/run" && GLCOUNT_FILE="$work/gl.txt" \
    LD_PRELOAD="$build/bench/libvelk_glcount.so" exec "$build/tamboro" > "$work/out.txt" 2> "$work/err.txt") &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^Tamboro$' > /dev/null
sleep 2

key() { xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; sleep 0.2; }
# Relative motion in steps that stay inside the window (the captured cursor is put back
# into the window's centre after every frame).
move() {
    dx=$1; dy=$2
    while [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ]; do
        sx=$dx; [ $sx -gt 500 ] && sx=500; [ $sx -lt -500 ] && sx=-500
        sy=$dy; [ $sy -gt 400 ] && sy=400; [ $sy -lt -400 ] && sy=-400
        xdotool mousemove_relative -- $sx $sy
        dx=$((dx - sx)); dy=$((dy - sy)); sleep 0.05
    done
}

# The "Random Seed" button: the leftmost white box of a button's height on a screenshot.
key F12
sleep 1
shot=$(ls "$work"/run/data/screenshots/*.tga | head -n 1)
button=$(convert "$shot" -auto-orient -fill black +opaque white -define connected-components:verbose=true \
    -define connected-components:area-threshold=400 -connected-components 4 null: |
    awk '/\(255,255,255/ { split($2, g, /[x+]/); if (g[2] >= 25 && g[2] <= 80 && g[1] >= 60) print g[3] + g[1] / 2, g[4] + g[2] / 2 }' |
    sort -n | head -n 1)
bx=${button% *}; by=${button#* }
bx=${bx%.*}; by=${by%.*}
echo "Random Seed button at $bx, $by (window $width x $height); program $pid"

sample() {
    rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
    gl=$(tail -n 1 "$work/gl.txt" 2>/dev/null | awk '{print $2, $3, $4}')
    echo "$1 min: resident $rss kB; live textures, buffers, programs: $gl"
}
sample 0
start=$(date +%s)
minute=1
turn=0
while [ $(( $(date +%s) - start )) -lt $((minutes * 60)) ]; do
    if [ $((turn % 2)) -eq 0 ]; then
        i=0; while [ $i -lt 10 ]; do key BackSpace; i=$((i + 1)); done
        for d in $(shuf -i 0-9 -n 3); do xdotool key "$d"; sleep 0.2; done
        key space
    else
        move $((-2 * width)) $((2 * height))   # into the lower-left corner
        move "$bx" $((by - height))              # up from the bottom edge to the button's row
        sleep 0.2
        xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep 0.2
    fi
    turn=$((turn + 1))
    sleep 3
    if [ $(( $(date +%s) - start )) -ge $((minute * 60)) ]; then sample $minute; minute=$((minute + 1)); fi
done
loads=$(grep -c '^Beat:' "$work/out.txt")
key Escape
wait "$pid" && status=0 || status=$?
pid=""
echo "loads printed: $loads; exit status $status; standard error: $(wc -c < "$work/err.txt") bytes"
