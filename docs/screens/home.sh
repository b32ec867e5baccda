#!/usr/bin/env bash
# Renders the home page's golden screenshots next to this script, at 720 x 1280:
#   home-toybox.png, home-porzellan.png, home-neon.png, home-chrome.png, home-vezodarer.png
#       the home page in each look (the toybox picture; the looks' stage backdrops without a
#       board; the wordmark recoloured, kept as drawn in Vezodarer, fixed tints in Chrome)
#   home-heart-impact.png  the toybox home two frames after the heart's impact: the dropped
#       block squashed, the ray burst and the play button's pulse (home-press.txt presses play)
# Usage: docs/screens/home.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
shoot() {  # look, frames, picture, extra options...
  fresh_run en_GB.UTF-8 --home-look "$1" --frames "$2" --size 720x1280 \
    --screenshot "$screens/$3" "${@:4}" >/dev/null
}
shoot -1 40 home-toybox.png
shoot 0 40 home-porzellan.png
shoot 1 40 home-neon.png
shoot 5 40 home-chrome.png
shoot 12 40 home-vezodarer.png
# The press lands at frame 4; the impact fires 0.105 s later on the heart's clock (frame 11).
shoot -1 13 home-heart-impact.png --input "$screens/home-press.txt"
