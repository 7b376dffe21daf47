#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and runs the whole test suite.
# The exit code is the suite's.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

export GLB_WERROR=ON
glb_install_packages
glb_check_format
glb_build build
# clang-tidy and clazy over the project's own sources, through the compile
# commands of that build; any finding fails the run.
"$GLB_ROOT/scripts/static_checks.sh" "$GLB_ROOT/build"
cd "$GLB_ROOT/build"
ctest --output-on-failure --parallel "$(nproc)"

# The .deb of that build: what it holds, its programs run unpacked, and its
# desktop entry, metainfo, manual pages and MIME type through their checkers.
"$GLB_ROOT/scripts/check_package.sh" "$GLB_ROOT/build"

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# leaks checked when each test program ends. The valgrind-labelled tests are
# left out here: valgrind cannot run a program built with AddressSanitizer
# (they ran in build/ above).
#
# intercept_tls_get_addr=0: the run-time does not keep its own record of
# each thread's dynamic TLS blocks (the thread-local variables of a library
# loaded with dlopen, such as libjpeg under Qt's JPEG plugin). The run-times
# of GCC 12 and clang 14 take such a block that malloc happened to place 16
# bytes into a page for one of glibc before 2.25, read the allocator's chunk
# header in front of it as the block's start and size, and the leak check at
# exit then scans that made-up range and dies: "Tracer caught signal 11"
# after every test passed (test_picturesio, about one run in a hundred, with
# "DTLS 9 at 0x00000000829f-0x0008000093a1" under LSAN_OPTIONS=log_threads=1).
# The leak check still sees into those blocks: they are heap blocks, reached
# from glibc's table in each thread's static TLS, which it scans.
glb_build build-asan -DGLB_SANITIZE=ON
cd "$GLB_ROOT/build-asan"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0 \
    LSAN_OPTIONS="suppressions=$GLB_ROOT/tests/hardening/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure --parallel "$(nproc)" -LE valgrind

# A short run of every fuzz target from its seeds.
"$GLB_ROOT/fuzz.sh" 30
