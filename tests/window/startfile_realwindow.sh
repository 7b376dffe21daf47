#!/usr/bin/env bash
# glintbook FILE in a real X window managed by a window manager, as a desktop
# or a file manager starts it: the window must come up with the file's name in
# its title, and Exit (Alt+X) must end the program with exit code 0.
# Run inside an X server with a window manager (xvfb-run with-openbox.sh):
#   startfile_realwindow.sh GLINTBOOK GLBTOOL
set -euo pipefail
glintbook="$1"
glbtool="$2"

dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# A name with a space, as file managers hand them over.
base="$dir/Start base.bin"
echo '{"records": [{"id": 7}, {"id": 42}], "blockIDs": [42]}' | "$glbtool" pack - "$base"

timeout 120 "$glintbook" "$base" &
app=$!
# The window with the file's name in its title, looked for every 20 ms
# (xdotool's own --sync looks only every half second). The limit only
# matters when something is wrong; the program ending first ends the wait.
deadline=$((SECONDS + 60))
until window="$(xdotool search --onlyvisible --name '^GlintbookII - Start base\.bin$' |
    head -n 1)" && [ -n "$window" ]; do
    if [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$app" 2>/dev/null; then
        echo "no window titled \"GlintbookII - Start base.bin\" within 60 seconds," \
            "or the program ended first"
        kill "$app" 2>/dev/null || true
        exit 1
    fi
    sleep 0.02
done
echo "window $window: $(xdotool getwindowname "$window")"

xdotool windowactivate --sync "$window" key --clearmodifiers alt+x
status=0
wait "$app" || status=$?
echo "glintbook ended with exit code $status"
[ "$status" -eq 0 ]
