#!/usr/bin/env bash
# Runs ctest on the asan preset (AddressSanitizer + UndefinedBehaviorSanitizer) as the test
# command does: any report fails the test. Extra arguments go to ctest (the test command passes
# -LE slow). Run from the source root after `cmake --build --preset asan`.
#
# The GL driver is loaded by SDL for the offscreen tests and unloaded again at exit with its
# allocations still referenced from its own globals; once unmapped, LeakSanitizer sees those as
# leaks from an unknown module and can neither tell them from ours nor suppress them. Preloading
# the driver (after the ASan runtime, which must come first) keeps it mapped to the end.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"

preload="$(readlink -f "$(gcc -print-file-name=libasan.so)")"
libdir="/usr/lib/$(gcc -print-multiarch)"
for lib in "$libdir/dri/swrast_dri.so" "$libdir/libEGL_mesa.so.0"; do
  [[ -e "$lib" ]] && preload="$preload:$lib"
done

export LD_PRELOAD="$preload"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
exec ctest --preset asan "$@"
