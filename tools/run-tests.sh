#!/usr/bin/env bash
# The whole test suite: warnings-as-errors build with ctest, the ThreadSanitizer run of the
# threaded tests, the AddressSanitizer + UndefinedBehaviorSanitizer run of every test but the
# slow ones, and each libFuzzer target for 60 seconds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${PLINVOR_JOBS:-$(nproc)}"
# The test presets run 8 tests at a time; a smaller job count lowers that too.
test_jobs=$((jobs < 8 ? jobs : 8))
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The pixel tests and their goldens are drawn by Mesa's software rasteriser; a machine with a
# GPU of its own (and its vendor's EGL) must not draw them instead, nor a CPU with wider vectors
# draw them differently.
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NATIVE_VECTOR_WIDTH=256
# Four rasteriser threads per context, as the frame budget is measured; eight tests at a time on
# a machine with many cores must not start hundreds of threads.
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"
mesa_egl=/usr/share/glvnd/egl_vendor.d/50_mesa.json
[[ -f "$mesa_egl" ]] && export __EGL_VENDOR_LIBRARY_FILENAMES="$mesa_egl"

# After a failed ctest run: what drew the pictures, and the first lines of each failure, so
# that the end of the output says why.
failure_digest() {
  local build="$1" log="$1/Testing/Temporary/LastTest.log"
  local failed="$1/Testing/Temporary/LastTestsFailed.log"
  echo "== why the tests failed"
  SDL_VIDEODRIVER=offscreen "$build/tools/plinvor-tool/plinvor-tool" --frames 1 2>&1 |
    grep -m1 '^context:' || echo "context: no GL context"
  [[ -f "$log" && -f "$failed" ]] || return 0
  # Each failed test's own output (at most five tests): its assertion and sanitizer lines.
  local name
  while IFS=: read -r _ name; do
    echo "-- $name"
    awk -v name="$name" '
      !on && index($0, "Testing: ") && substr($0, index($0, "Testing: ") + 9) == name { on = 1; next }
      on && /^<end of output>/ { exit }
      on' "$log" |
      grep -E '(: Failure$|^Value of|^  Actual|^Expected|^Which is|Sanitizer|^SUMMARY:|runtime error)' |
      cut -c1-200 | head -12
  done < <(head -5 "$failed")
}

# Each step's build folder is needed only until that step passes. All five take about 17 GB;
# on a machine with less free disk than the later steps still need, a passed step's folder is
# removed before the next step starts, so the run ends instead of failing halfway for space.
# PLINVOR_KEEP_BUILDS_GB sets that limit (0 keeps every folder).
keep_builds_gb="${PLINVOR_KEEP_BUILDS_GB:-16}"
if ! [[ "$keep_builds_gb" =~ ^[0-9]+$ ]]; then
  echo "PLINVOR_KEEP_BUILDS_GB must be a whole number of GB, not '$keep_builds_gb'" >&2
  exit 2
fi
step_passed() {
  local build="$1" free_gb
  free_gb=$(df -Pk "$root" | awk 'NR == 2 { print int($4 / 1048576) }')
  if (( free_gb < keep_builds_gb )); then
    echo "-- ${free_gb} GB of disk free (under ${keep_builds_gb} GB): removing ${build#"$root"/}, its step passed"
    rm -rf "$build"
  fi
}

echo "== build (warnings as errors) and ctest"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$test_jobs" || { failure_digest "$root/build/ci"; exit 1; }
step_passed "$root/build/ci"

echo "== developer build (feature tag plinvor_dev): the game, the tool and the playtest tests"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target plinvor plinvor-tool test_dev_playtest test_game_playtest
ctest --preset dev -j "$test_jobs" -R '^(DevPlaytestRecorder|GamePlaytest|GameLoadingTiming)\.' ||
  { failure_digest "$root/build/dev"; exit 1; }
step_passed "$root/build/dev"

echo "== ThreadSanitizer: threaded tests"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 suppressions=$root/tools/sanitizers/tsan.supp" \
  ctest --preset tsan -j "$test_jobs" -L threads || { failure_digest "$root/build/tsan"; exit 1; }
step_passed "$root/build/tsan"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer: every test but the slow ones"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
tools/sanitizers/asan-ctest.sh -j "$test_jobs" -LE slow ||
  { failure_digest "$root/build/asan"; exit 1; }
step_passed "$root/build/asan"

echo "== libFuzzer targets, 60 s each"
cmake --preset fuzz >/dev/null
mapfile -t fuzzers < <(cmake --build --preset fuzz --target help | sed -n 's/^\(fuzz_[a-z_0-9]*\):.*/\1/p')
cmake --build --preset fuzz -j "$jobs" --target "${fuzzers[@]}"
for name in "${fuzzers[@]}"; do
  target="$root/build/fuzz/fuzz/$name"
  corpus="$(mktemp -d)"
  # New inputs go to the scratch folder; the committed seeds are only read.
  seeds=()
  [[ -d "$root/fuzz/corpus/$name" ]] && seeds=("$root/fuzz/corpus/$name")
  echo "-- $(basename "$target")"
  "$target" -max_total_time=60 -rss_limit_mb=2048 -print_final_stats=1 "$corpus" "${seeds[@]}" \
    2>&1 | tail -3
  rm -rf "$corpus"
done
echo "== all tests passed"
