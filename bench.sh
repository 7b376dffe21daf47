#!/usr/bin/env bash
# Builds the benchmarks in build-bench/ (Release) and measures every user
# operation against its floor. Prints one line a figure, with the product's
# and the floor's cost beside the ratio,
#   name: ratio X (goal <= Y): P against the floor's F (clock)
# and exits non-zero when a goal is missed. What each figure was made of, and
# the build's output, go to build-bench/bench.log. Not part of test.sh.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

glb_install_packages
LOG="$GLB_ROOT/build-bench/bench.log"
mkdir -p "$GLB_ROOT/build-bench"
: >"$LOG"
# The benchmarks and what they start, not the tests.
{ cmake -S "$GLB_ROOT" -B "$GLB_ROOT/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DGLB_BENCH=ON && cmake --build "$GLB_ROOT/build-bench" --target benchmarks; } >>"$LOG" 2>&1 ||
    { echo "bench.sh: the build failed, see $LOG" >&2; exit 2; }

BIN="$GLB_ROOT/build-bench/bench"
RUNTIME="$(mktemp -d)"
trap 'rm -rf "$RUNTIME"' EXIT
# Qt wants a private runtime folder; neither program needs a session bus or GL.
export XDG_RUNTIME_DIR="$RUNTIME"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$RUNTIME/no-bus"
export QT_XCB_GL_INTEGRATION=none

status=0
run() {
    echo "== $*" >>"$LOG"
    "$@" 2>>"$LOG" || status=1
}

# Save, open and import against the libraries' own floors.
run "$BIN/bench_core"
# A large picture imported with scale "average" and levels "diffuse".
run "$BIN/bench_convert"
# A picture sheet of the full base out and in, and the diff of two full bases.
run "$BIN/bench_sheet"
# Scrolling and how opening grows, in the window, on the offscreen platform.
run env QT_QPA_PLATFORM=offscreen "$BIN/bench_window"
# The overview's first paint and deleting many records in it; a round takes
# half a minute, so fewer rounds.
run env QT_QPA_PLATFORM=offscreen "$BIN/bench_overview" --rounds=7
# Change picture's preview of large pictures and its choices pane, in the
# window's own dialog, on the offscreen platform.
run env QT_QPA_PLATFORM=offscreen "$BIN/bench_picturedialog"
# Start-up, as whole processes, under a virtual X server and on the offscreen
# platform; memory, in the editor's process, with the latter.
run xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$BIN/bench_startup" --platform=xcb
run "$BIN/bench_startup" --platform=offscreen --memory

echo "details: $LOG" >&2
exit $status
