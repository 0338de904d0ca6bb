#!/bin/sh
# Runs one test command inside the test environment.
#   testenv.sh <state dir> display|nodisplay <command> [args...]
# Tests never reach the machine's own display or sound device: "display" tests get
# the virtual display of the xvfb fixture, the others get none, and OpenAL Soft
# reads the build's own config (silent) unless a test chose another.
state=$1; mode=$2; shift 2
unset DISPLAY WAYLAND_DISPLAY
# OpenAL Soft's own variables (ALSOFT_DRIVERS above all) override any config file.
for v in $(env | sed -n 's/^\(ALSOFT_[A-Za-z0-9_]*\)=.*/\1/p'); do unset "$v"; done
if [ "$mode" = display ] && [ -s "$state/display" ]; then
    DISPLAY=$(cat "$state/display"); export DISPLAY
fi
ALSOFT_CONF=${VELK_TEST_ALSOFT_CONF:-$state/alsoft-null.conf}; export ALSOFT_CONF
exec "$@"
