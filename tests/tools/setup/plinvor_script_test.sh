#!/usr/bin/env bash
# The README's two commands: argument handling and the job-count variable. The script runs in a
# scratch copy of the tree whose set-up, cmake, ctest and game are stand-ins that record their
# arguments, so nothing is installed or built.
set -euo pipefail
# The sanitizer run preloads its runtime into every test; shell tools then report their own leaks
# and fail. This test checks a shell script, not our code: run it without the preload.
if [[ -n "${LD_PRELOAD:-}" ]]; then
  exec env -u LD_PRELOAD -u ASAN_OPTIONS -u LSAN_OPTIONS -u UBSAN_OPTIONS bash "$0" "$@"
fi
source_root="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

tree="$scratch/tree"
bin="$scratch/bin"
calls="$scratch/calls"
mkdir -p "$tree/tools/setup" "$tree/build/default/src/game" "$bin"
cp "$source_root/plinvor" "$source_root/CMakePresets.json" "$tree/"
cp "$source_root/tools/run-tests.sh" "$tree/tools/"
cp -r "$source_root/tools/sanitizers" "$tree/tools/"
printf '#!/bin/sh\necho setup >>"%s"\n' "$calls" >"$tree/tools/setup/install-deps.sh"
printf '#!/bin/sh\necho "game $*" >>"%s"\n' "$calls" >"$tree/build/default/src/game/plinvor"
for tool in cmake ctest; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$tool" "$calls" >"$bin/$tool"
done
# The fuzz step asks cmake for its target list; the stand-in has none, so the step is empty.
chmod +x "$tree/plinvor" "$tree/tools/run-tests.sh" "$tree/tools/setup/install-deps.sh" \
  "$tree/build/default/src/game/plinvor" "$bin"/*
export PATH="$bin:$PATH"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
run() { : >"$calls"; set +e; "$tree/plinvor" "$@" >"$scratch/out" 2>&1; status=$?; set -e; }

# An unknown word prints the usage and exits 2 without setting anything up.
run frobnicate
[[ $status -eq 2 ]] || fail "unknown word exited $status, not 2"
grep -q "usage: ./plinvor play | ./plinvor test" "$scratch/out" || fail "unknown word printed no usage"
[[ ! -s "$calls" ]] || fail "unknown word ran: $(cat "$calls")"

# A job count that is not a positive number is refused the same way.
PLINVOR_JOBS=zero run play
[[ $status -eq 2 ]] || fail "PLINVOR_JOBS=zero exited $status, not 2"

# play: configures a new build folder, builds only the game with the job count, starts it.
PLINVOR_JOBS=3 run play
[[ $status -eq 0 ]] || fail "play exited $status: $(cat "$scratch/out")"
grep -qx "cmake --preset default" "$calls" || fail "play did not configure a new build folder"
grep -qx "cmake --build --preset default -j 3 --target plinvor" "$calls" ||
  fail "play did not build just the game with 3 jobs: $(cat "$calls")"
[[ "$(tail -1 "$calls")" == "game " ]] || fail "play did not start the game last"

# A configured build folder is not configured again.
touch "$tree/build/default/build.ninja" "$tree/build/default/CMakeCache.txt"
PLINVOR_JOBS=3 run play
! grep -q "cmake --preset" "$calls" || fail "play configured a configured build folder again"

# test: every build step and the test runs take the job count (ctest at most 8 at a time).
PLINVOR_JOBS=2 run test
[[ $status -eq 0 ]] || fail "test exited $status: $(cat "$scratch/out")"
grep -qx "cmake --build --preset ci -j 2" "$calls" || fail "test did not build with 2 jobs"
grep -qx "cmake --build --preset tsan -j 2" "$calls" || fail "tsan build did not take 2 jobs"
grep -qx "ctest --preset ci -j 2" "$calls" || fail "ctest did not run 2 at a time: $(cat "$calls")"
grep -qx "cmake --build --preset asan -j 2" "$calls" || fail "asan build did not take 2 jobs"
grep -qx "ctest --preset asan -j 2 -LE slow" "$calls" ||
  fail "the ASan run did not cover every test but the slow ones: $(cat "$calls")"
PLINVOR_JOBS=12 run test
grep -qx "ctest --preset ci -j 8" "$calls" || fail "ctest ran more than 8 at a time"

# A machine short of disk removes each passed step's build folder; one with room keeps them.
mkdir -p "$tree/build/ci" "$tree/build/asan"
PLINVOR_KEEP_BUILDS_GB=0 run test
[[ -d "$tree/build/ci" && -d "$tree/build/asan" ]] || fail "a limit of 0 GB removed a build folder"
PLINVOR_KEEP_BUILDS_GB=1000000 run test
[[ $status -eq 0 ]] || fail "a short disk failed the test command: $(cat "$scratch/out")"
[[ ! -e "$tree/build/ci" && ! -e "$tree/build/asan" ]] ||
  fail "a short disk kept a passed step's build folder"
grep -q "removing build/ci, its step passed" "$scratch/out" || fail "the removal was not reported"
PLINVOR_KEEP_BUILDS_GB=lots run test
[[ $status -eq 2 ]] || fail "PLINVOR_KEEP_BUILDS_GB=lots exited $status, not 2"

((failures == 0)) && echo "plinvor script: all cases passed"
exit $((failures > 0))
