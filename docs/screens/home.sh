#!/usr/bin/env bash
# Renders the home page's golden screenshots next to this script, at 720 x 1280:
#   home-toybox.png, home-porzellan.png, home-neon.png, home-chrome.png, home-vezodarer.png
#       the home page in each look (the toybox picture; the looks' stage backdrops without a
#       board; the wordmark recoloured, kept as drawn in Vezodarer, fixed tints in Chrome)
#   home-heart-impact.png  the toybox home two frames after the heart's impact: the dropped
#       block squashed, the ray burst and the play button's pulse (home-press.txt presses play)
# Usage: docs/screens/home.sh [build folder, default build/ci]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/ci}"
tool="$build/tools/plinvor-tool/plinvor-tool"
screens="$root/docs/screens"
export SDL_VIDEODRIVER=offscreen
seeds=(--seed-deal 7 --seed-visual 7 --seed-theme 7 --fixed-delta 0.0166667 --size 720x1280)
user_data="$(mktemp -d)"
trap 'rm -rf "$user_data"' EXIT
shoot() {  # look, frames, picture, extra options...
  rm -rf "${user_data:?}"/*
  env -u LC_ALL -u LC_MESSAGES LANG=en_GB.UTF-8 "$tool" --home-look "$1" --frames "$2" \
    "${seeds[@]}" --user-data "$user_data" --screenshot "$screens/$3" "${@:4}" >/dev/null
}
shoot -1 40 home-toybox.png
shoot 0 40 home-porzellan.png
shoot 1 40 home-neon.png
shoot 5 40 home-chrome.png
shoot 12 40 home-vezodarer.png
# The press lands at frame 4; the impact fires 0.105 s later on the heart's clock (frame 11).
shoot -1 13 home-heart-impact.png --input "$screens/home-press.txt"
