#!/usr/bin/env bash
# Renders the glass and lux looks' golden screenshots next to this script:
#   opal-held-piece.png       Opal: a bar of five held over the board, the glass panes bending
#       and tinting what lies behind them (the glass floor, the placed L, the backdrop); the
#       round of clay-pieces.trios with the drags of clay-held-piece.txt, the look forced
#   opal-four-lines-0.1s.png  Opal 0.1 s after rows 4 to 7 clear at once (--drop-scene
#       opal-four-lines): each cell's four glass shards flying apart over the floor
#   holo-held-piece.png, glitch-held-piece.png  the same round in Holo and Glitch: the foil
#       faces on the pearl underlay, the neon tubes on the dark grid
# Usage: docs/screens/glass-lux.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
run() { fresh_run en_GB.UTF-8 "$@" --size 720x1280; }

for look in 4:opal 6:holo 7:glitch; do
  run --mode offscreen --force-look "${look%%:*}" --trios "$screens/clay-pieces.trios" \
    --input "$screens/clay-held-piece.txt" --frames 80 \
    --screenshot "$screens/${look#*:}-held-piece.png" >/dev/null
done

commit=$(run --mode headless --drop-scene opal-four-lines --frames 700 | sed -n 's/.*committed at frame //p')
run --mode offscreen --drop-scene opal-four-lines --frames $((commit + 6)) \
  --screenshot "$screens/opal-four-lines-0.1s.png" >/dev/null

