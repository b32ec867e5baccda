#!/usr/bin/env bash
# Renders the water and relief looks over scripted rounds, next to this script: a water round at
# combo 8, 0.4 s after its last clear (ripples in the tiles and floor, pops, droplets and
# streams, the ambient bubbles of the combo; clay-combo-25.trios, water-round-combo-8.txt), and a
# relief round with the bar of five held where it would complete a row, its cells marked with
# crosses and pins (relief-held.trios, relief-held-piece.txt). The looks are forced (--force-look, a build
# with the developer tools).
# Usage: docs/screens/water-relief-looks.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"

shot() {  # name, look, trios, input, frames
  fresh_run en_US.UTF-8 --mode offscreen --size 720x1280 --force-look "$2" \
    --trios "$screens/$3.trios" --input "$screens/$4.txt" --frames "$5" \
    --screenshot "$screens/$1.png" >/dev/null
}

shot water-round-combo-8 8 clay-combo-25 water-round-combo-8 230
shot relief-round-held-piece 10 relief-held relief-held-piece 100
