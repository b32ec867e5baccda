#!/usr/bin/env bash
# Renders the material looks over the scripted round of look-held-piece.txt (after a square and
# an L the bar of five is held low over the board, across the L), next to this script: Vezodarer's candy tiles on
# their floor of wells, the glazed ceramic board mirroring the held bar, and the Chrome floor
# mirroring the tray. The looks are forced (--force-look, a build with the developer tools).
# Usage: docs/screens/look-materials.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"

shot() {  # name, look, frames
  fresh_run en_US.UTF-8 --mode offscreen --size 720x1280 --force-look "$2" \
    --trios "$screens/clay-pieces.trios" --input "$screens/look-held-piece.txt" --frames "$3" \
    --screenshot "$screens/$1.png" >/dev/null
}

shot vezodarer-held-piece 12 100
shot ceramic-held-piece 13 100
shot chrome-tray-mirror 5 30
