#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (nothing when all
# are present) and builds the project in build/. Sourced by the top-level
# scripts.
set -euo pipefail

GLB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

GLB_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev liblzo2-dev
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format clang-tidy clazy
    xvfb xauth fonts-dejavu-core openbox xdotool x11-utils
    valgrind git
    librsvg2-bin desktop-file-utils appstream shared-mime-info libglib2.0-bin dpkg-dev man-db
)

glb_install_packages() {
    local missing=()
    for pkg in "${GLB_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# Warnings are errors where GLB_WERROR=ON (test.sh sets it).
GLB_WERROR="${GLB_WERROR:-OFF}"

# glb_build DIR [cmake options...]
glb_build() {
    local dir="$1"
    shift
    cmake -S "$GLB_ROOT" -B "$GLB_ROOT/$dir" -G Ninja -DGLB_WERROR="$GLB_WERROR" "$@" >/dev/null
    cmake --build "$GLB_ROOT/$dir" --parallel "$(nproc)"
}

# Fails when a tracked C++ file does not match .clang-format.
glb_check_format() {
    (cd "$GLB_ROOT" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)
}
