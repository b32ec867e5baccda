#!/usr/bin/env bash
# Runs ctest on the asan preset (AddressSanitizer + UndefinedBehaviorSanitizer) as the test
# command does: any report fails the test. Extra arguments go to ctest (the test command passes
# -LE slow). Run from the source root after `cmake --build --preset asan`.
#
# The suites that start SDL video keep the GL driver loaded for their run (see
# PLINVOR_OFFSCREEN_TEST_PROPERTIES in tests/CMakeLists.txt); the suppressions file names that
# driver and nothing of ours.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
exec ctest --preset asan "$@"
