#!/usr/bin/env bash
# Renders the drop feedback's golden screenshots next to this script, each a set time after the
# commit of a scripted drop (plinvor-tool --drop-scene, fixed trios dropped by mouse):
#   drop-two-lines-0.05s.png, drop-two-lines-0.2s.png  Porzellan, rows 6 and 7 cleared: the
#       lanes opening from the piece, the ghosts going from it outward, the ring shock and sparks
#   drop-board-clear-0.1s.png  a board clear in Neon: the 370-unit ring and the celebration
#       burst in the accent of the look the reward switched to
#   drop-gameover-fill-half.png  the game-over fill halfway through its rows
# Usage: docs/screens/drop-feedback.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
run() { fresh_run en_GB.UTF-8 "$@" --size 720x1280; }
# The frame of the scene's last commit (the same headless as offscreen with a fixed delta).
commit_frame() {
  run --mode headless --drop-scene "$1" --frames 700 | sed -n 's/.*committed at frame //p'
}
shoot() {  # scene, frames after the commit, picture
  local frame=$(( $(commit_frame "$1") + $2 ))
  run --mode offscreen --drop-scene "$1" --frames "$frame" --screenshot "$screens/$3" >/dev/null
}
shoot two-lines 3 drop-two-lines-0.05s.png
shoot two-lines 12 drop-two-lines-0.2s.png
shoot board-clear 6 drop-board-clear-0.1s.png
# The fill waits 0.90 s, then lays its rows over 0.51 s.
shoot game-over $(( 54 + 16 )) drop-gameover-fill-half.png
