# common.sh: what the bench scripts share, sourced by each after it has set root (the
# repository) and build (the build folder). The programs run at Tamboro's default window
# size on virtual displays of their own, with OpenAL Soft's silent device.
#   bench_require FILE...       stops unless every file was built
#   bench_start                 makes the scratch folder $work, removed at exit with its
#                               displays and the program in $pid, and the sound config
#   bench_display NAME          starts a virtual display and prints its name
#   bench_run_folder            a fresh copy of the run-time folder in $work/run, with the
#                               window size in its data/config.json
#   bench_alternate RUNS LABEL  runs the caller's tamboro_run and minimal_run in turns, each
#                               printing one figure in ms; prints each run, then LABEL with
#                               the medians and their ratio
#   median                      the median of the numbers on standard input
width=1152; height=921
pid=""

bench_require() {
    for f in "$@"; do
        [ -e "$f" ] || { echo "missing $f: build first (cmake --build build)" >&2; exit 1; }
    done
}

bench_cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    for d in "$work"/xvfb-*; do
        [ -d "$d" ] && sh "$root/tests/support/xvfb.sh" stop "$d"
    done
    rm -rf "$work"
}

bench_start() {
    work=$(mktemp -d)
    trap bench_cleanup EXIT
    # A shell runs the exit trap on a signal only when the signal's trap exits.
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    printf '[general]\ndrivers = null\n' > "$work/alsoft.conf"
    ALSOFT_CONF=$work/alsoft.conf; export ALSOFT_CONF
    unset ALSOFT_DRIVERS
}

bench_display() {
    sh "$root/tests/support/xvfb.sh" start "$work/xvfb-$1" >/dev/null
    cat "$work/xvfb-$1/display"
}

bench_run_folder() {
    rm -rf "$work/run"; mkdir -p "$work/run/data"
    cp -r "$build/runtime/assets" "$work/run/"
    printf '{"fullscreen": false, "resolution": {"x": %d, "y": %d}, "fps": 60}' $width $height > "$work/run/data/config.json"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

bench_alternate() {
    : > "$work/tamboro.txt"; : > "$work/minimal.txt"
    i=0
    while [ $i -lt "$1" ]; do
        t=$(tamboro_run); m=$(minimal_run)
        echo "run $((i + 1)): tamboro $t ms, minimal $m ms"
        echo "$t" >> "$work/tamboro.txt"; echo "$m" >> "$work/minimal.txt"
        i=$((i + 1))
    done
    mt=$(median < "$work/tamboro.txt"); mm=$(median < "$work/minimal.txt")
    echo "$2: tamboro $mt ms, minimal $mm ms, ratio $(echo "$mt $mm" | awk '{printf "%.2f", $1 / $2}') (goal: at most 1.5)"
}
