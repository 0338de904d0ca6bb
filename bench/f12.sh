#!/bin/sh
# F12 pictures of the real program at fixed frames, for comparing two builds byte for byte
# (cmp): the program runs in a copy of the run-time folder at 1152 x 921 on a virtual
# display of its own, with the silent sound device and the preloaded library
# bench/f12frame, which steps its clock by exactly 1/60 s a frame and presses F12 at the
# given frame. Writes OUT/frame-N.tga for each frame N. Not run by CI.
#   bench/f12.sh OUT [build folder = build] [frames = 1 45 100 230]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: bench/f12.sh OUT [build folder] [frames...]" >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
build=$(cd "${2:-$root/build}" && pwd)
[ $# -ge 2 ] && shift 2 || shift $#
frames=${*:-1 45 100 230}
. "$root/bench/common.sh"
bench_require "$build/tamboro" "$build/bench/libvelk_f12frame.so"
bench_start
DISPLAY=$(bench_display shared); export DISPLAY
status=0
for n in $frames; do
    bench_run_folder
    (cd "$work/run" && VELK_F12_FRAME=$n LD_PRELOAD="$build/bench/libvelk_f12frame.so" \
        timeout 120 "$build/tamboro" > /dev/null 2> "$work/err.txt") || true
    shot=$(ls "$work"/run/data/screenshots/*.tga 2>/dev/null | head -n 1)
    if [ -n "$shot" ]; then
        cp "$shot" "$out/frame-$n.tga"; echo "$out/frame-$n.tga"
    else
        echo "frame $n: no picture; standard error: $(cat "$work/err.txt")" >&2; status=1
    fi
done
exit $status
