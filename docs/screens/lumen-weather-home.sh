#!/usr/bin/env bash
# Renders the Lumen look's weather, clear preview and home page goldens next to this script, at
# 720 x 1280 offscreen (seeds 7):
#   lumen-home.png            the Lumen home page: wordmark, the lit heart, the best score under
#                             its crown, the warm play button, three tiles and the updates button
#   lumen-home-impact-0.17s.png  the same 0.17 s into the heart's landing after play is pressed
#                             (home-press.txt; frames of 0.0171 s, so the tenth crosses 0.17 s):
#                             the heart locked and glowing, the play button's pulse
#   lumen-storm-flash.png     a round at combo 50 (plinvor-tool --drop-scene lumen-storm): rain
#                             over the whole view, the wet board's rings and mist, and the
#                             thunder's flash at its second crest, 0.32 s after it lit
#   lumen-clear-preview.png   a single lamp held over the corner that completes row 7 and
#                             column 7 (--drop-scene lumen-preview): their halos and cells glow
# Usage: docs/screens/lumen-weather-home.sh [build folder, default build/ci]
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
frame_of() {  # what the tool reports, scene, frame time
  run "$3" --mode headless --drop-scene "$2" --frames 1400 | sed -n "s/.*$1 at frame //p" | head -1
}
run 0.0166667 --home-look 9 --frames 40 --screenshot "$screens/lumen-home.png" >/dev/null
# The press lands at frame 4; the heart's clock then moves 0.0171 s a frame.
run 0.0171 --home-look 9 --frames 14 --input "$screens/home-press.txt" \
  --screenshot "$screens/lumen-home-impact-0.17s.png" >/dev/null
# The flash is 0.016 s old in the frame it lights; 19 frames later it is 0.32 s old.
flash=$(( $(frame_of "thunder flash" lumen-storm 0.016) + 19 ))
run 0.016 --mode offscreen --drop-scene lumen-storm --frames "$flash" \
  --screenshot "$screens/lumen-storm-flash.png" >/dev/null
held=$(( $(frame_of "holding" lumen-preview 0.0166667) + 17 ))
run 0.0166667 --mode offscreen --drop-scene lumen-preview --frames "$held" \
  --screenshot "$screens/lumen-clear-preview.png" >/dev/null
