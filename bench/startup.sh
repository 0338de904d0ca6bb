#!/bin/sh
# Start-up to the first drawn frame: Tamboro against a minimal GLFW + OpenAL program that
# opens a window of the same size and draws one textured quad over the same pink. Both are
# whole processes, timed by bench/startup/firstframe (from the start of the process to the
# moment its window's corner shows the pink), on a virtual display of their own with the
# silent sound device, alternating, several runs each. Prints each run, the medians and
# their ratio. Not run by CI.
#   bench/startup.sh [runs = 9] [build folder = build]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-9}
build=$(cd "${2:-$root/build}" && pwd)
for f in "$build/tamboro" "$build/bench/startup_minimal" "$build/bench/startup_firstframe"; do
    [ -x "$f" ] || { echo "missing $f: build first (cmake --build build)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'sh "$root/tests/support/xvfb.sh" stop "$work/xvfb"; rm -rf "$work"' EXIT
sh "$root/tests/support/xvfb.sh" start "$work/xvfb" >/dev/null
DISPLAY=$(cat "$work/xvfb/display"); export DISPLAY
printf '[general]\ndrivers = null\n' > "$work/alsoft.conf"
ALSOFT_CONF=$work/alsoft.conf; export ALSOFT_CONF
unset ALSOFT_DRIVERS
# The window size Tamboro takes from a missing configuration: 90 % of the screen.
width=1152; height=921

tamboro_run() {
    rm -rf "$work/run"; mkdir -p "$work/run/data"
    cp -r "$build/runtime/assets" "$work/run/"
    printf '{"fullscreen": false, "resolution": {"x": %d, "y": %d}, "fps": 60}' $width $height > "$work/run/data/config.json"
    (cd "$work/run" && "$build/bench/startup_firstframe" Tamboro 254 190 223 "$build/tamboro" 2>/dev/null)
}
minimal_run() {
    "$build/bench/startup_firstframe" Minimal 254 190 223 \
        "$build/bench/startup_minimal" $width $height "$build/runtime/assets/textures/logo.png" 2>/dev/null
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

: > "$work/tamboro.txt"; : > "$work/minimal.txt"
i=0
while [ $i -lt "$runs" ]; do
    t=$(tamboro_run); m=$(minimal_run)
    echo "run $((i + 1)): tamboro $t ms, minimal $m ms"
    echo "$t" >> "$work/tamboro.txt"; echo "$m" >> "$work/minimal.txt"
    i=$((i + 1))
done
mt=$(median < "$work/tamboro.txt"); mm=$(median < "$work/minimal.txt")
echo "median: tamboro $mt ms, minimal $mm ms, ratio $(echo "$mt $mm" | awk '{printf "%.2f", $1 / $2}') (goal: at most 1.5)"
