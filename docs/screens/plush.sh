#!/usr/bin/env bash
# Renders the plush look's golden screenshots next to this script, at 720 x 1280:
#   plush-round.png      a plush round (the combo round of combo-energy-porzellan.txt pinned to
#       the plush look, --look 3): the painted hills, rainbow, clouds, stars and mascots
#       behind the painted board and tray, fabric tiles, the cushions under the best score,
#       heart, combo badge and gear
#   plush-home.png       the plush home page over the stage's scenery
#   plush-felt-tier3.png a three-line felt clear 0.9 s after its launch: "Dreifach!" in mint
#       felt under "Combo", the halo and the puffs with their star, heart and pink star
# Usage: docs/screens/plush.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
fresh_run en_GB.UTF-8 --input "$screens/combo-energy-porzellan.txt" \
  --trios "$screens/clay-combo-25.trios" --size 720x1280 --mode offscreen --look 3 \
  --frames 157 --screenshot "$screens/plush-round.png" >/dev/null
fresh_run en_GB.UTF-8 --home-look 3 --frames 40 --size 720x1280 --mode offscreen \
  --screenshot "$screens/plush-home.png" >/dev/null
fresh_run en_GB.UTF-8 --look 3 --clear-preview tier3 --clear-at-frame 90 --frames 144 \
  --size 720x1280 --mode offscreen --screenshot "$screens/plush-felt-tier3.png" >/dev/null
