#!/usr/bin/env bash
# The static checks: clang-tidy (checks in .clang-tidy) and clazy (checks in
# .clazy) over every .cpp file of common/, model/, app/ and tools/, through the
# compilation database of a build, both on all cores. Any finding of either
# fails the run; what was found is printed, and kept in
# BUILD_DIR/static_checks.log.
#
#   scripts/static_checks.sh [BUILD_DIR [FILE...]]
#
# BUILD_DIR is a configured build (./test.sh's build/ by default), whose
# compile_commands.json CMake writes; FILEs, as paths from the project's root,
# narrow the run to those files.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
if [ $# -gt 0 ]; then shift; fi
database="$build/compile_commands.json"
if [ ! -f "$database" ]; then
    echo "static_checks: no $database; configure and build first (./test.sh does)" >&2
    exit 2
fi

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git -C "$root" ls-files 'common/*.cpp' 'model/*.cpp' 'app/*.cpp' 'tools/*.cpp')
fi
# A file missing from the database would be checked with guessed flags.
for file in "${files[@]}"; do
    if ! grep -qF "\"file\": \"$root/$file\"" "$database"; then
        echo "static_checks: $file is not in $database (built by no target?)" >&2
        exit 2
    fi
done

# The clazy checks, one a line in .clazy, joined; comments and blanks dropped.
clazy_checks="$(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$root/.clazy" | grep -v '^$' | paste -sd,)"
# The same header filter as clang-tidy's: the project's own headers only.
header_filter="$(sed -n "s/^HeaderFilterRegex: *'\(.*\)'\$/\1/p" "$root/.clang-tidy")"
if [ -z "$clazy_checks" ] || [ -z "$header_filter" ]; then
    echo "static_checks: no checks in .clazy, or no HeaderFilterRegex in .clang-tidy" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One job: TOOL FILE. Its output goes to a file of its own, so that parallel
# jobs never mix their lines; a job that fails leaves a .failed beside it.
# Flags the build's compiler knows and clang does not are no finding, and
# -Werror makes clazy's warnings count also where the build was made without
# it.
static_check_job() {
    local tool="$1" file="$2"
    local out="$work/$(printf '%s' "$file" | tr '/' '_').$tool"
    local command
    case "$tool" in
    clang-tidy)
        command=(clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option "$root/$file")
        ;;
    clazy)
        command=(clazy-standalone -p "$build" --checks="$clazy_checks" --header-filter="$header_filter"
            --extra-arg=-Wno-unknown-warning-option --extra-arg=-Werror "$root/$file")
        ;;
    esac
    (cd "$root" && "${command[@]}") >"$out" 2>&1 || touch "$out.failed"
}
export -f static_check_job
export root build work clazy_checks header_filter

start=$SECONDS
echo "Static checks: clang-tidy and clazy over ${#files[@]} files, $(nproc) at a time"
for file in "${files[@]}"; do
    printf 'clang-tidy\0%s\0clazy\0%s\0' "$file" "$file"
done | xargs -0 -n 2 -P "$(nproc)" bash -c 'static_check_job "$@"' static_check_job

log="$build/static_checks.log"
: >"$log"
failed=0
for marker in "$work"/*.failed; do
    [ -e "$marker" ] || continue
    failed=$((failed + 1))
    # The counts the tools print ("12 warnings generated.") say nothing here.
    grep -v -E '^[0-9]+ (warnings?|errors?)( and [0-9]+ (warnings?|errors?))? (generated|treated as errors)\.$' \
        "${marker%.failed}" >>"$log" || true
done
elapsed=$((SECONDS - start))

if [ "$failed" -eq 0 ]; then
    echo "Static checks: no findings (${elapsed} s)"
    exit 0
fi
cat "$log"
echo
echo "Static checks failed (${elapsed} s): findings in $failed runs of a tool over a file."
echo "Findings by check (a finding in a header counted once):"
grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): .*\]$' "$log" | sort -u |
    sed -E 's/.*\[([^]]+)\]$/\1/; s/,-warnings-as-errors$//; s/^-Werror,//' |
    sort | uniq -c | sort -rn || true
echo "Full list: $log"
exit 1
