#!/usr/bin/env bash
# Renders the Apricot look's clear lettering over a round, next to this script: the one-line
# lettering 0.5 s after its launch on a fresh board, the two-line lettering with its combo badge
# 0.9 s after the two columns of clear-sparks.txt clear, and the five-line progression
# 1.0 s after its launch. The tool pins the round to the Apricot look (--look 2) and launches the
# lettering where the game places it (--clear-preview).
# Usage: docs/screens/apricot-clears.sh [build folder, default build/ci]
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
    --seed-deal 7 --seed-visual 7 --seed-theme 7 --user-data "$user_data" --look 2 \
    --clear-preview "$preview" --clear-at-frame "$launch" --frames $((launch + after)) \
    --screenshot "$here/$name.png" "$@" >/dev/null
}

shot apricot-lettering-one-line one-line 90 30
shot apricot-lettering-two-lines two-line 112 54 --input "$here/clear-sparks.txt"
shot apricot-progression-tier5 tier5 90 60
