#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine as ./test.sh does (the Debian packages,
# then the build in build/) and starts the editor.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

glb_install_packages
glb_build build
exec "$GLB_ROOT/build/app/glintbook"
