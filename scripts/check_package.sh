#!/usr/bin/env bash
# Makes the .deb of a finished build with CPack and checks it as a Debian
# desktop would take it: what it holds, the same files as `cmake --install`,
# its programs run from the unpacked tree (glbtool; glintbook's --version
# without a display, and glintbook opening a base named on its command line
# in a real X window, under Xvfb with the openbox window manager), the desktop
# entry, the AppStream metainfo and the manual pages through their
# validators, the icon's sizes, and bases told from other .bin files by their
# content, with Glintbook offered for bases only (in GLib's and in Qt's view
# of the MIME database).
#
#   scripts/check_package.sh BUILD_DIR
set -euo pipefail

build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
app_id=org.example.glintbook
base_type=application/x-quillon-base

fail() {
    echo "check_package: $*" >&2
    exit 1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# ----- the package and what it holds -----

version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
[ -n "$version" ] || fail "no package version in $build/CPackConfig.cmake"
deb="$build/glintbook_${version}_$(dpkg --print-architecture).deb"
rm -f "$build"/glintbook_*.deb
(cd "$build" && cpack -G DEB >/dev/null 2>&1) || fail "cpack failed"
[ -f "$deb" ] || fail "cpack did not make $(basename "$deb")"

echo "$(basename "$deb"):"
dpkg-deb -c "$deb"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for library in libqt6widgets6 liblzo2-2 libc6; do
    [[ "$depends" == *"$library "* ]] || fail "Depends does not name $library"
done

dpkg-deb -x "$deb" "$work/deb"
cmake --install "$build" --prefix "$work/stage/usr" >/dev/null
diff <(cd "$work/deb" && find . -type f | sort) <(cd "$work/stage" && find . -type f | sort) ||
    fail "the .deb and cmake --install hold different files"

usr="$work/deb/usr"
expected=(
    bin/glintbook bin/glbtool
    "share/applications/$app_id.desktop"
    "share/metainfo/$app_id.metainfo.xml"
    share/mime/packages/glintbook.xml
    "share/icons/hicolor/scalable/apps/$app_id.svg"
    share/man/man1/glintbook.1.gz share/man/man1/glbtool.1.gz
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for file in "${expected[@]}"; do
    [ -f "$usr/$file" ] || fail "the .deb holds no /usr/$file"
done

# ----- the programs, run from the unpacked tree -----

[ "$("$usr/bin/glbtool" --version)" = "glbtool $version" ] ||
    fail "the unpacked glbtool --version does not say $version"
echo '{"records": [{"id": 7}, {"id": 42}], "blockIDs": [42]}' |
    "$usr/bin/glbtool" pack - "$work/base.bin"
info="$("$usr/bin/glbtool" info "$work/base.bin")"
echo "$info"
grep -qx "Records: 2" <<<"$info" && grep -qx "Block list: 042 000 000 000 000 000 000 000 000 000" <<<"$info" ||
    fail "glbtool info does not show the base it packed"
"$usr/bin/glbtool" check "$work/base.bin" || fail "glbtool check refused the base it packed"

# --version prints and ends before any window exists: on the offscreen
# platform, and with no display at all.
for platform in offscreen none; do
    status=0
    if [ "$platform" = none ]; then
        said="$(env -i PATH="$PATH" timeout 60 "$usr/bin/glintbook" --version)" || status=$?
    else
        said="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
            timeout 60 "$usr/bin/glintbook" --version)" || status=$?
    fi
    [ "$status" -eq 0 ] || fail "the unpacked glintbook --version ($platform) ended with exit code $status"
    [ "$said" = "glintbook $version" ] ||
        fail "the unpacked glintbook --version ($platform) said \"$said\", not \"glintbook $version\""
done
echo "glintbook --version: $said"

# The editor started as a file manager starts it, on a base with a name that
# needs quoting, in a real X window: run inside an X server with a window
# manager, it must show the window titled with the base's name (the title the
# window takes once the base is open), save it unchanged with Ctrl+S (so the
# window held exactly the base's records and block list), and end with exit
# code 0 on Exit (Alt+X). Every wait has a time limit.
open_base_in_window() {
    local glintbook="$1" base="$2" version="$3"
    local said status=0
    said="$(timeout 60 "$glintbook" --version)" || status=$?
    [ "$status" -eq 0 ] && [ "$said" = "glintbook $version" ] || {
        echo "glintbook --version with a display ended with exit code $status: $said"
        return 1
    }
    cp "$base" "$base.before"
    local inode
    inode="$(stat -c %i "$base")"
    timeout 120 "$glintbook" "$base" &
    local app=$!
    local title
    title="GlintbookII - $(basename "$base")"
    # Until the window shows, or the program has ended without it.
    local window=""
    for _ in $(seq 300); do
        window="$(xdotool search --onlyvisible --name "^${title//./\\.}\$" | head -n 1)" || true
        [ -n "$window" ] || ! kill -0 "$app" 2>/dev/null && break
        sleep 0.2
    done
    if [ -z "$window" ]; then
        kill "$app" 2>/dev/null || true
        wait "$app" || status=$?
        echo "no window titled \"$title\"; glintbook ended with exit code $status" \
            "(143: stopped after 60 seconds without it)"
        return 1
    fi
    echo "window $window: $(xdotool getwindowname "$window")"
    timeout 30 xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+s || true
    # Save replaces the file through a temporary, so the file is new once
    # it is saved.
    for _ in $(seq 300); do
        [ "$(stat -c %i "$base")" != "$inode" ] && break
        sleep 0.1
    done
    if [ "$(stat -c %i "$base")" = "$inode" ]; then
        kill "$app" 2>/dev/null || true
        echo "Ctrl+S did not save the base within 30 seconds"
        return 1
    fi
    timeout 30 xdotool windowactivate --sync "$window" key --clearmodifiers alt+x || true
    wait "$app" || status=$?
    echo "glintbook ended with exit code $status"
    [ "$status" -eq 0 ] || {
        [ "$status" -ne 124 ] || echo "(124: still running 120 seconds after it started)"
        return 1
    }
    cmp "$base" "$base.before" || {
        echo "the base saved by the window differs from the one it opened"
        return 1
    }
}

for program in xvfb-run openbox xdotool xprop; do
    command -v "$program" >/dev/null || fail "$program is not installed (scripts/setup.sh installs it)"
done
mkdir "$work/x"
# Records with pictures, so that a window holding anything else saves other
# bytes: rows of the four levels in turn, and the levels in stripes.
{
    printf '{"blockIDs": [5, 900], "records": [{"id": 900, "pixels": ['
    for y in $(seq 0 49); do
        [ "$y" -gt 0 ] && printf ', '
        printf '"%s"' "$(printf "%048d" 0 | tr 0 "$((y % 4))")"
    done
    printf ']}, {"id": 5, "pixels": ['
    for y in $(seq 0 49); do
        [ "$y" -gt 0 ] && printf ', '
        printf '"%s"' "$(printf '0123%.0s' $(seq 12))"
    done
    printf ']}, {"id": 77}]}'
} | "$usr/bin/glbtool" pack - "$work/x/Two words.bin"
status=0
# xvfb-run -a takes the first display from the one given whose lock file is
# gone; the window tests' X server on :99 may still be shutting down when this
# runs right after them, and a client that reaches it loses it halfway. So
# this run starts from a number of its own.
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 240 \
    xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-screen 0 1280x1024x24" \
    "$root/tests/support/with-openbox.sh" \
    bash -c "$(declare -f open_base_in_window); open_base_in_window \"\$@\"" open_base_in_window \
    "$usr/bin/glintbook" "$work/x/Two words.bin" "$version" || status=$?
[ "$status" -eq 0 ] ||
    fail "the unpacked glintbook did not open, save and close a base in a real X window ($status)"

# ----- the validators -----

# Not even a hint from either: a hint names a real slip, such as a category
# without its main category.
hints="$(desktop-file-validate "$usr/share/applications/$app_id.desktop" 2>&1)" ||
    fail "desktop-file-validate: $hints"
[ -z "$hints" ] || fail "desktop-file-validate: $hints"
appstreamcli validate --no-net --strict "$usr/share/metainfo/$app_id.metainfo.xml"
# The tree as a whole: the metainfo's desktop entry is where it says.
appstreamcli validate-tree --no-net --strict "$work/deb"
for page in glintbook glbtool; do
    file="$usr/share/man/man1/$page.1.gz"
    warnings="$(zcat "$file" | groff -k -man -Tutf8 -ww -z 2>&1)"
    [ -z "$warnings" ] || fail "man $page: $warnings"
    MANWIDTH=80 man -l "$file" >"$work/$page.txt" 2>/dev/null
    grep -q "^NAME" "$work/$page.txt" || fail "man $page shows no NAME section"
done

# The width and height in a PNG file's header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}
for size in "${sizes[@]}"; do
    actual="$(png_size "$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")"
    [ "$actual" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $actual"
done

# ----- bases by their content, and who opens them -----

data="$work/data"
mkdir -p "$data" "$work/home"
cp -r "$usr/share/mime" "$usr/share/applications" "$data/"
export XDG_DATA_DIRS="$data:/usr/share" XDG_DATA_HOME="$work/home"
update-mime-database "$data/mime"
update-desktop-database "$data/applications"
# GLib lists only programs that it finds on the PATH.
export PATH="$usr/bin:$PATH"

samples="$work/samples"
mkdir -p "$samples"
cp "$work/base.bin" "$samples/base.bin"
cp "$work/base.bin" "$samples/named otherwise.dat"
cp "$usr/share/icons/hicolor/48x48/apps/$app_id.png" "$samples/picture.bin"
head -c 4096 /dev/zero >"$samples/zeros.bin"
{ printf 'QLN\001'; head -c 60 /dev/zero; } >"$samples/almost.bin"

# sample: the type it must have, or "other" for any type but a base's.
declare -A want=(
    ["base.bin"]=$base_type
    ["named otherwise.dat"]=$base_type
    ["picture.bin"]=other
    ["zeros.bin"]=other
    ["almost.bin"]=other
)
"$build/tests/package/glb_mimetype_of" "$samples"/* >"$work/qt-types"
for sample in "${!want[@]}"; do
    gio_type="$(gio info -a standard::content-type "$samples/$sample" |
        sed -n 's/^ *standard::content-type: //p')"
    qt_type="$(sed -n "s/^$sample: //p" "$work/qt-types")"
    offered=no
    [[ "$(gio mime "$gio_type" 2>/dev/null)" == *"$app_id.desktop"* ]] && offered=yes
    echo "$sample: GLib $gio_type, Qt $qt_type, Glintbook offered: $offered"
    if [ "${want[$sample]}" = other ]; then
        [ "$gio_type" != "$base_type" ] && [ "$qt_type" != "$base_type" ] &&
            [ "$offered" = no ] || fail "$sample is taken for a base"
    else
        [ "$gio_type" = "$base_type" ] && [ "$qt_type" = "$base_type" ] &&
            [ "$offered" = yes ] || fail "$sample is not taken for a base"
    fi
done

echo "check_package: $(basename "$deb") passed"
