#!/bin/sh
# The screen's picture helper, asked to write where no folder can be made (under a regular
# file), says so for each of its six pictures and ends with status 1, not 0.
#   unwritable_pictures.sh <screen_pictures>
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/file"
"$1" "$work/file/pictures" > "$work/out.txt" 2> "$work/err.txt"
status=$?
lines=$(grep -c "not written" "$work/err.txt")
if [ "$status" -ne 1 ] || [ "$lines" -ne 6 ]; then
    echo "status $status, \"not written\" lines $lines; standard error:"
    cat "$work/err.txt"
    exit 1
fi
