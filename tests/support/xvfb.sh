#!/bin/sh
# Starts or stops the virtual display shared by the GL and window tests of one build.
#   xvfb.sh start|stop <state dir> [extra Xvfb arguments...]
# The display number is chosen by Xvfb itself (-displayfd), so several builds can
# run their tests at once; it is kept in <state dir>/display.
set -u
action=$1; state=$2; shift 2
mkdir -p "$state"
pidfile=$state/xvfb.pid
case $action in
start)
    if [ -s "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null && [ -s "$state/display" ]; then
        exit 0
    fi
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed (package xvfb)" >&2; exit 1; }
    rm -f "$state/display" "$state/displayfd"
    # Detached from the test runner's pipes, or ctest would wait for it to exit.
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset "$@" \
        3>"$state/displayfd" </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! > "$pidfile"
    i=0
    while [ ! -s "$state/displayfd" ]; do
        i=$((i + 1))
        if [ $i -gt 200 ] || ! kill -0 "$(cat "$pidfile")" 2>/dev/null; then
            echo "Xvfb did not start:" >&2; cat "$state/xvfb.log" >&2; exit 1
        fi
        sleep 0.05
    done
    echo ":$(head -n 1 "$state/displayfd" | tr -d '[:space:]')" > "$state/display"
    echo "virtual display $(cat "$state/display")"
    ;;
stop)
    if [ -s "$pidfile" ]; then
        kill "$(cat "$pidfile")" 2>/dev/null || true
    fi
    rm -f "$pidfile" "$state/display" "$state/displayfd"
    ;;
esac
