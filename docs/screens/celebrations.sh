#!/usr/bin/env bash
# Renders the celebrations' golden screenshots next to this script:
#   celebration-wave-combo10.png  a combo-10 milestone wave 0.6 s after it starts, the round
#       pinned to the Neon look (--look 1): "COMBO" and the number settled side by side under
#       the praise word, the confetti of the pop falling, the side veil and the edge motifs
#       still bright (the tool starts the wave as the clear router would, --clear-preview)
#   celebration-board-clear-count.png  the board-clear count tile mid-turn (0.63 s after the
#       commit of a scripted board clear, --drop-scene board-clear): the first rewarded board
#       clear of the round turning from 0× to 1× in the heart colour of the look the reward
#       switched to, the turn's confetti around it and the victory rain falling through the
#       board
# Usage: docs/screens/celebrations.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
run() { fresh_run en_GB.UTF-8 "$@" --size 720x1280; }

# Launched after frame 90, shot 36 frames (0.6 s) later.
run --mode offscreen --look 1 --clear-preview milestone10 --clear-at-frame 90 --frames 126 \
  --screenshot "$screens/celebration-wave-combo10.png" >/dev/null

# The frame of the scene's last commit (the same headless as offscreen with a fixed delta).
commit=$(run --mode headless --drop-scene board-clear --frames 700 | sed -n 's/.*committed at frame //p')
run --mode offscreen --drop-scene board-clear --frames $((commit + 38)) \
  --screenshot "$screens/celebration-board-clear-count.png" >/dev/null
