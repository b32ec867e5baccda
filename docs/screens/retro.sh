#!/usr/bin/env bash
# Renders the Retro handheld look's golden screenshots next to this script:
#   retro-round-combo-4.png  a Retro round at combo 4 (the Porzellan combo round of
#       combo-energy-porzellan.txt pinned to the Retro look, --look 15): the console case in
#       its three slices, the LCD panel round the board with its dot matrix and its seams
#       darkened by the combo, the board cells in the LCD, and the tray bed under the last piece
#   retro-round-combo-6-overload.png  the same round at combo 6, right after its sixth clear:
#       the pixel overload's LCD pixels over the board (in since combo 5, flashed by the clear),
#       the pixel heart behind the score and the pixel gear
#   retro-home.png  the Retro home page with a seven-digit best score (below)
# Usage: docs/screens/retro.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
round() {
  fresh_run en_GB.UTF-8 --input "$screens/combo-energy-porzellan.txt" \
    --trios "$screens/clay-combo-25.trios" --size 720x1280 --mode offscreen --look 15 \
    --frames "$1" --screenshot "$screens/$2" >/dev/null
}
round 157 retro-round-combo-4.png
round 224 retro-round-combo-6-overload.png
# The Retro home page with a seven-digit best score on the crown's label: the console face in
# its layered pictures, the LCD digits fitted on whole font pixels and the five picture buttons.
rm -rf "${user_data:?}"/*
printf '[privacy]\nround_upload_v2 = "no"\n\n[records]\nhigh_score = 1234567\n' \
  >"$user_data/marlune_records.cfg"
env -u LC_ALL -u LC_MESSAGES LANG=en_GB.UTF-8 "$tool" --home-look 15 --frames 40 --size 720x1280 \
  --mode offscreen --screenshot "$screens/retro-home.png" "${seeds[@]}" --user-data "$user_data" \
  >/dev/null
