#!/usr/bin/env bash
# Renders the Lumen board's golden screenshots next to this script (plinvor-tool --drop-scene,
# a set board of three lamp clusters among dark blocks, seeds 7, frames of 1/60 s):
#   lumen-clusters.png    the three clusters lit by the board lights, the dark blocks casting
#                         their shadows and taking the lamps' edge fills
#   lumen-held-lamp.png   the lamp square held (still lifted, d 0) over the dark blocks: its
#                         light and contact shadows, and the dark blocks' raised shadows
# Usage: docs/screens/lumen-board.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
run() {  # the tool's arguments
  rm -rf "${user_data:?}"/*
  printf '[privacy]\nround_upload_v2 = "no"\n' >"$user_data/marlune_records.cfg"
  env -u LC_ALL -u LC_MESSAGES LANG=en_GB.UTF-8 "$tool" --seed-deal 7 --seed-visual 7 \
    --seed-theme 7 --fixed-delta 0.0166667 --user-data "$user_data" --size 720x1280 "$@"
}
event_frame() {  # scene, what the tool prints before the frame
  run --mode headless --drop-scene "$1" --frames 300 | sed -n "s/.*$2 frame //p"
}
shoot() {  # scene, event, frames after it, picture
  local frame=$(( $(event_frame "$1" "$2") + $3 ))
  run --mode offscreen --drop-scene "$1" --frames "$frame" --screenshot "$screens/$4" >/dev/null
}
# Two and a half seconds after the board is laid: every light at rest.
shoot lumen-clusters "board set at" 150 lumen-clusters.png
# Three quarters of a second into the hold, the piece popped up and still.
shoot lumen-held "holding at" 45 lumen-held-lamp.png
