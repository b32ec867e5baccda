#!/usr/bin/env bash
# Renders the Lumen look's golden screenshots next to this script (plinvor-tool --drop-scene,
# fixed trios dropped by mouse, seeds 7):
#   lumen-tray-halos.png      the first trio in the tray: the lamp square glows, the two dark
#                             pieces do not
#   lumen-placement-0.045s.png  0.045 s after a dark square lands mid-board (three frames of
#                             0.015 s): the placement light's burst over the settling blocks
#   lumen-board-flash.png     the board flash at its peak, 0.045 s after its start four sweep
#                             steps into a board clear (a frame time that lands on the peak)
# Usage: docs/screens/lumen.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
run() {  # frame time, then the tool's arguments
  local delta="$1"
  shift
  rm -rf "${user_data:?}"/*
  printf '[privacy]\nround_upload_v2 = "no"\n' >"$user_data/marlune_records.cfg"
  env -u LC_ALL -u LC_MESSAGES LANG=en_GB.UTF-8 "$tool" --seed-deal 7 --seed-visual 7 \
    --seed-theme 7 --fixed-delta "$delta" --user-data "$user_data" --size 720x1280 "$@"
}
commit_frame() {  # scene, frame time
  run "$2" --mode headless --drop-scene "$1" --frames 700 | sed -n 's/.*committed at frame //p'
}
shoot() {  # scene, frame time, frames after the commit, picture
  local frame=$(( $(commit_frame "$1" "$2") + $3 ))
  run "$2" --mode offscreen --drop-scene "$1" --frames "$frame" --screenshot "$screens/$4" >/dev/null
}
run 0.0166667 --mode offscreen --drop-scene lumen-tray --frames 80 \
  --screenshot "$screens/lumen-tray-halos.png" >/dev/null
# The pulse starts in the commit's frame, before the stage's sync: 0.015 s old at that frame.
shoot lumen-placement 0.015 2 lumen-placement-0.045s.png
# This board clear's phrase gives a sweep step of 0.0519 s, so the flash starts 0.3124 s after
# the commit; 22 frames of 0.0162458 s later it is 0.045 s old.
shoot lumen-board-clear 0.0162458 21 lumen-board-flash.png
