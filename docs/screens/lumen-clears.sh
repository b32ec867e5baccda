#!/usr/bin/env bash
# Renders the Lumen clears' golden screenshots next to this script (plinvor-tool --drop-scene,
# fixed trios dropped by mouse, seeds 7, frames of 0.02 s):
#   lumen-row-column-0.28s.png  0.28 s into a row-plus-column clear: along row 7 the flash tiles
#                               have lit and fade from left to right, down column 7 from the top,
#                               the crossing corner last, the sweep light over them
#   lumen-three-lines-peak.png  a three-line Lumen clear with its three lamps at their peak,
#                               rising out of the lamp-lettered word and lighting its letters;
#                               the last column's flash tiles light at the end of the sweep
# Usage: docs/screens/lumen-clears.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
run() {  # the tool's arguments
  rm -rf "${user_data:?}"/*
  printf '[privacy]\nround_upload_v2 = "no"\n' >"$user_data/marlune_records.cfg"
  env -u LC_ALL -u LC_MESSAGES LANG=en_GB.UTF-8 "$tool" --seed-deal 7 --seed-visual 7 \
    --seed-theme 7 --fixed-delta 0.02 --user-data "$user_data" --size 720x1280 "$@"
}
commit_frame() {  # scene
  run --mode headless --drop-scene "$1" --frames 900 | sed -n 's/.*committed at frame //p'
}
shoot() {  # scene, frames after the commit, picture
  local frame=$(( $(commit_frame "$1") + $2 ))
  run --mode offscreen --drop-scene "$1" --frames "$frame" --screenshot "$screens/$3" >/dev/null
}
# The clear's sweep starts with the commit's frame: 14 frames later it is 0.28 s old.
shoot lumen-row-column 14 lumen-row-column-0.28s.png
# The word time of three lines is 0.30 s; 0.18 s after it (24 frames) the third light has just
# come up to full energy and the first is still at its own, just below its letters.
shoot lumen-three-lines 24 lumen-three-lines-peak.png
