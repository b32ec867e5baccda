#!/usr/bin/env bash
# Renders the developer build's playtest goldens next to this script: the consent question at
# the first launch, and the placement rating panel after the first placement of a round.
# Usage: docs/screens/playtest.sh [developer build folder, default build/dev]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/dev}"
tool="$build/tools/plinvor-tool/plinvor-tool"
# Only the developer build has the recorder: another build would shoot its plain home page.
if ! grep -q '^PLINVOR_DEV:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "playtest.sh: $build is not a developer build (cmake --preset dev)" >&2
  exit 1
fi
screens="$root/docs/screens"
export SDL_VIDEODRIVER=offscreen
run() { env -u LC_ALL -u LC_MESSAGES LANG=en_GB.UTF-8 "$tool" "$@" >/dev/null; }
seeds=(--seed-deal 7 --seed-visual 7 --seed-theme 7 --fixed-delta 0.0166667)
user_data="$(mktemp -d)"
trap 'rm -rf "$user_data"' EXIT

# No answer stored: the question opens once the start-up frame is done.
run --size 720x1280 --frames 10 "${seeds[@]}" --user-data "$user_data" \
  --screenshot "$screens/playtest-consent.png"

# Consent given and every placement rated: the first piece of the round is placed.
rm -rf "${user_data:?}"/*
printf '[privacy]\nsend_v1 = "yes"\n\n[playtest]\nrate_placements = true\n' \
  >"$user_data/dev_playtest.cfg"
run --size 720x1280 --input "$screens/playtest-rating.txt" --frames 110 "${seeds[@]}" \
  --user-data "$user_data" --screenshot "$screens/playtest-rating.png"
