#!/usr/bin/env bash
# Renders the Retro handheld look's golden screenshots next to this script:
#   retro-round-combo-4.png  a Retro round at combo 4 (the Porzellan combo round of
#       combo-energy-porzellan.txt pinned to the Retro look, --look 15): the console case in
#       its three slices, the LCD panel round the board with its seams darkened by the combo,
#       and the tray bed under the last piece
# Usage: docs/screens/retro.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
fresh_run en_GB.UTF-8 --input "$screens/combo-energy-porzellan.txt" \
  --trios "$screens/clay-combo-25.trios" --size 720x1280 --mode offscreen --look 15 \
  --frames 157 --screenshot "$screens/retro-round-combo-4.png" >/dev/null
