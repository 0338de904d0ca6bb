#!/bin/sh
# Builds Tamboro and runs it from its staged run-time folder (build/runtime).
# Without a display it runs under a virtual one (Xvfb) and says so.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target tamboro
cd "$root/build/runtime"
if [ -z "${DISPLAY:-}" ]; then
    echo "No display: running Tamboro under a virtual display (Xvfb); nothing will be visible."
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$root/build/tamboro"
fi
exec "$root/build/tamboro"
