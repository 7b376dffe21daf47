#!/usr/bin/env bash
# glintbook FILE in a real X window managed by a window manager, as a desktop
# or a file manager starts it: the window must come up with the file's name in
# its title, and Exit (Alt+X) must end the program with exit code 0.
# Run inside an X server (xvfb-run): startfile_realwindow.sh GLINTBOOK GLBTOOL
set -euo pipefail
glintbook="$1"
glbtool="$2"

dir="$(mktemp -d)"
wm=""
cleanup() {
    [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT

# wait_for SECONDS COMMAND...: runs COMMAND until it succeeds, or fails after
# SECONDS.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# A name with a space, as file managers hand them over.
base="$dir/Start base.bin"
echo '{"records": [{"id": 7}, {"id": 42}], "blockIDs": [42]}' | "$glbtool" pack - "$base"

openbox --sm-disable --startup "touch $dir/wm-ready" &
wm=$!
wait_for 30 test -e "$dir/wm-ready" || { echo "openbox did not start"; exit 1; }

timeout 120 "$glintbook" "$base" &
app=$!
window="$(timeout 60 xdotool search --sync --onlyvisible --name '^GlintbookII - Start base\.bin$' |
    head -n 1)" || true
if [ -z "$window" ]; then
    echo "no window titled \"GlintbookII - Start base.bin\" within 60 seconds"
    kill "$app" 2>/dev/null || true
    exit 1
fi
echo "window $window: $(xdotool getwindowname "$window")"

xdotool windowactivate --sync "$window" key --clearmodifiers alt+x
status=0
wait "$app" || status=$?
echo "glintbook ended with exit code $status"
[ "$status" -eq 0 ]
