#!/usr/bin/env bash
# Renders the Opal look's line-clear effect over a round, next to this script: a three-line
# clear 0.8 s after its launch (the word settled, its refractions throwing sparks, the badge in
# the tint that contrasts with the word) and an eight-line clear 1.5 s after its launch (the
# refractions' echoes under way). The tool pins the round to the Opal look (--look 4) and has
# the game's line-clear dispatcher start the effect as a clear would (--clear-preview).
# Usage: docs/screens/opal-clears.sh [build folder, default build/ci]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/ci}"
tool="$build/tools/plinvor-tool/plinvor-tool"
user_data="$(mktemp -d)"
trap 'rm -rf "$user_data"' EXIT

shot() {  # name, preview, launch frame, frames after it, extra options...
  local name="$1" preview="$2" launch="$3" after="$4"
  shift 4
  rm -rf "${user_data:?}"/*
  SDL_VIDEODRIVER=offscreen "$tool" --mode offscreen --size 720x1280 --fixed-delta 0.0166667 \
    --seed-deal 7 --seed-visual 7 --seed-theme 7 --user-data "$user_data" --look 4 \
    --clear-preview "$preview" --clear-at-frame "$launch" --frames $((launch + after)) \
    --screenshot "$here/$name.png" "$@" >/dev/null
}

shot opal-clear-tier3 tier3 90 48
shot opal-clear-tier8 tier8 90 90
