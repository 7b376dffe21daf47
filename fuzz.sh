#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each one for
# SECONDS, one after another on one core.
#
#   ./fuzz.sh SECONDS [TARGET...]     TARGET: loadbase oldbase decompress roundtrip picture
#
# Each target starts from the seeds that glb_fuzz_seeds writes and keeps what
# it learns in build-fuzz/corpus/TARGET; a finding is saved under
# build-fuzz/artifacts/TARGET/ and makes the exit code non-zero.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
    echo "usage: $0 SECONDS [TARGET...]" >&2
    exit 2
fi
seconds="$1"
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(loadbase oldbase decompress roundtrip picture)

glb_install_packages
dir="$GLB_ROOT/build-fuzz"
cmake -S "$GLB_ROOT" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DGLB_FUZZ=ON \
    -DGLB_WERROR="$GLB_WERROR" >/dev/null
cmake --build "$dir" --target glb_fuzz_all --parallel "$(nproc)"

rm -rf "$dir/seeds"
ASAN_OPTIONS=detect_leaks=0 "$dir/fuzz/glb_fuzz_seeds" "$dir/seeds"

# The picture target reads through Qt's image plugins, some loaded with
# dlopen and holding thread-local data: see test.sh for why the leak check at
# exit needs intercept_tls_get_addr=0 there.
export ASAN_OPTIONS="${ASAN_OPTIONS:-intercept_tls_get_addr=0}"
failed=()
for target in "${targets[@]}"; do
    mkdir -p "$dir/corpus/$target" "$dir/artifacts/$target" "$dir/logs"
    log="$dir/logs/$target.log"
    echo "fuzz_$target: ${seconds}s"
    # -max_len covers the largest base a save can write (65,538 bytes).
    if "$dir/fuzz/fuzz_$target" -max_len=65538 -max_total_time="$seconds" -timeout=60 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$dir/artifacts/$target/" \
        "$dir/corpus/$target" "$dir/seeds/$target" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/  /" || true
    else
        echo "  FAILED, see $log:"
        grep -E 'ERROR|property failed|SUMMARY|Test unit written' "$log" | head -n 5 | sed "s/^/  /"
        failed+=("$target")
    fi
done

[ ${#failed[@]} -eq 0 ] || echo "fuzz targets with findings: ${failed[*]}"
echo "fuzz: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
