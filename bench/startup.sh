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
. "$root/bench/common.sh"
bench_require "$build/tamboro" "$build/bench/startup_minimal" "$build/bench/startup_firstframe"
bench_start
DISPLAY=$(bench_display shared); export DISPLAY

tamboro_run() {
    bench_run_folder
    (cd "$work/run" && "$build/bench/startup_firstframe" Tamboro 254 190 223 "$build/tamboro" 2>/dev/null)
}
minimal_run() {
    "$build/bench/startup_firstframe" Minimal 254 190 223 \
        "$build/bench/startup_minimal" $width $height "$build/runtime/assets/textures/logo.png" 2>/dev/null
}

bench_alternate "$runs" "median"
