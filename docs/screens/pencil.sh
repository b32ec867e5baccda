#!/usr/bin/env bash
# Renders the pencil look's golden screenshots next to this script:
#   pencil-round-combo-4.png  a pencil round at combo 4 (the Porzellan combo round of
#       combo-energy-porzellan.txt pinned to the pencil look, --look 14): the snake of four
#       hand-filled squares in the top-left margin, wrapping round to the right edge, its heart
#       drawn at the bottom, the last row's eraser nearly through and "Sauber!" written on
#   pencil-eraser-mid-stroke.png  the same round five frames earlier: the fourth clear's arc
#       stroke half way along row 0, the right half rubbed out, crumbs and dust thrown off
#   pencil-ballpoint-paper-tier3.png  the ballpoint paper effect of a three-line clear 62 frames
#       after its launch (--clear-preview tier3; the visual seed 2 draws the ballpoint style):
#       the word in blue ink, "Combo 3" in the dispatcher's combo tint, the pen loops
#       round the word and, at the two sites, the ink scribbles and hatched squares
# Usage: docs/screens/pencil.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
round() {
  fresh_run en_GB.UTF-8 --input "$screens/combo-energy-porzellan.txt" \
    --trios "$screens/clay-combo-25.trios" --size 720x1280 --mode offscreen --look 14 \
    --frames "$1" --screenshot "$screens/$2.png" >/dev/null
}
round 157 pencil-round-combo-4
round 152 pencil-eraser-mid-stroke
# The ballpoint style is drawn from the visual generator as the look is entered.
seeds=(--seed-deal 7 --seed-visual 2 --seed-theme 7 --fixed-delta 0.0166667)
fresh_run en_GB.UTF-8 --size 720x1280 --mode offscreen --look 14 --clear-preview tier3 \
  --clear-at-frame 90 --frames 152 --screenshot "$screens/pencil-ballpoint-paper-tier3.png" >/dev/null
