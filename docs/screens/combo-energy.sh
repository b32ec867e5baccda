#!/usr/bin/env bash
# Renders the combo energy's golden screenshots next to this script:
#   combo-energy-porzellan-combo-8.png  a Porzellan round at combo 8: blossoms rising in the
#       margins on three depth layers, the pink vignette creeping in from the corners, the glow
#       ring breathing around the board frame and the score heart behind the score
#   score-heart-sheet.png  the score heart of every look at combo 0 (ids under the crops; the
#       plush, Retro and toybox looks draw none of their own and only brighten their stage's)
# The Porzellan round (combo-energy-porzellan.txt, the trios of clay-combo-25.trios): bars of
# eight clear row 0 one after another; the picture is taken after the eighth clear and the next
# trio's filler square, before the ninth bar is picked up.
# Usage: docs/screens/combo-energy.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
run() { fresh_run en_GB.UTF-8 "$@" --size 720x1280 --mode offscreen; }
run --input "$screens/combo-energy-porzellan.txt" --trios "$screens/clay-combo-25.trios" \
  --look 0 --frames 252 --screenshot "$screens/combo-energy-porzellan-combo-8.png" >/dev/null
# Each look at the start of its first round, before the first piece is picked up.
shots=()
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp" "$user_data"' EXIT
for look in -1 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
  force=(--look "$look")
  [[ "$look" == 11 ]] && force=(--force-look 11)
  run --input "$screens/combo-energy-porzellan.txt" --trios "$screens/clay-combo-25.trios" \
    "${force[@]}" --frames 30 --screenshot "$tmp/heart$look.png" >/dev/null
  shots+=("$look=$tmp/heart$look.png")
done
python3 "$screens/heart_sheet.py" "$screens/score-heart-sheet.png" 360 220 400 280 6 "${shots[@]}"
