#!/usr/bin/env bash
# Runs a Windows program of the windows preset under Wine: wine-run.sh PREFIX PROGRAM [ARG]...
# The prefix is the build's own, made by the first run (wineboot, under a lock, so that runs that
# start together make it once) and kept for the runs after it; without PROGRAM, only that.
# scripts/test.sh makes it before the tests are listed. No display is needed, and Wine's own
# messages are kept out of the tests' output.
set -euo pipefail
prefix=$(realpath -m "$1")
shift
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
wine=$(command -v wine64 || command -v wine)
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if [ ! -f "$prefix/system.reg" ]; then
            "$wine" wineboot --init >/dev/null 2>&1
            wineserver -w
        fi
    ) 9>"$prefix.lock"
fi
if [ $# -gt 0 ]; then
    # Wine's server, and the services the first program starts, outlive a program by seconds and
    # hold the output it was given open meanwhile, which would keep a reader (ctest, $(...))
    # waiting. So when no server runs, both start here without any program's output, the server
    # staying 10 s after its last program for the next one.
    if wineserver -p10 </dev/null >/dev/null 2>&1; then
        "$wine" wineboot </dev/null >/dev/null 2>&1 || true
    fi
    exec "$wine" "$@"
fi
