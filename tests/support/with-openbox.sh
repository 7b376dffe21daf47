#!/usr/bin/env bash
# Runs a program on the current X display under the openbox window manager,
# as on a user's desktop: starts openbox, waits until it manages the screen,
# runs the program and gives its exit code.
set -u
dir="$(mktemp -d)"
mkfifo "$dir/managing"
# Opened for reading and writing, so that opening never blocks and a read can
# time out.
exec 3<>"$dir/managing"
# Openbox runs its start-up command once it manages the screen.
openbox --sm-disable --startup "sh -c 'echo >$dir/managing'" >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; rm -rf "$dir"' EXIT
# The wait ends as soon as openbox says so; its limit only matters when
# something is wrong, and openbox ending meanwhile ends it at once.
managing=false
for _ in $(seq 60); do
    if read -r -t 1 -u 3; then
        managing=true
        break
    fi
    kill -0 "$wm" 2>/dev/null || break
done
exec 3<&-
if ! "$managing"; then
    echo "with-openbox.sh: openbox did not come to manage the screen" >&2
    exit 1
fi
"$@"
