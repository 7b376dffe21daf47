#!/usr/bin/env bash
# Runs a program on the current X display under the openbox window manager,
# as on a user's desktop: starts openbox, waits until it manages the screen,
# runs the program and gives its exit code.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null' EXIT
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
"$@"
