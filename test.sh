#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and runs the whole test suite.
# The exit code is the suite's.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

glb_install_packages
glb_build build
cd "$GLB_ROOT/build"
ctest --output-on-failure --parallel "$(nproc)"
