#!/usr/bin/env bash
# Renders the board-clear spectacle's golden screenshots next to this script, from the scripted
# board clear of the Neon look (--drop-scene board-clear: the fifth placement empties the
# board; Neon's pattern is the tiles wave, and the reward switches to the drawn look, Plüsch
# with these seeds, so both the rain and the finale follow):
#   board-clear-tiles-0.3s.png    0.3 s after the commit: the tiles pattern's outlined squares
#       shrinking along the diagonal in Neon's heart colour, the first rain drops in the upper
#       half, the radiance's first wave leaving the frame, the count tile springing up
#   board-clear-rain-mid-fall.png 0.5 s after the commit: the victory rain's full-size tiles
#       of the new look across the board with their light trails and twinkles, the pattern
#       fading at the bottom-right corner
#   board-clear-finale-0.8s.png   the reward finale 0.8 s into its own clock (1.6 s after the
#       commit, its clock starting at the count tile's pop): the ring of star tokens flung out
#       of the board centre, spinning and beginning to fall
# Usage: docs/screens/board-clear-spectacle.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
run() { fresh_run en_GB.UTF-8 "$@" --size 720x1280; }

# The frame of the scene's last commit (the same headless as offscreen with a fixed delta).
commit=$(run --mode headless --drop-scene board-clear --frames 700 | sed -n 's/.*committed at frame //p')
shot() { run --mode offscreen --drop-scene board-clear --frames $((commit + $1)) --screenshot "$screens/$2" >/dev/null; }
shot 18 board-clear-tiles-0.3s.png
shot 30 board-clear-rain-mid-fall.png
# 0.794 s until the finale's age 0, then 0.8 s: 95.6 frames.
shot 96 board-clear-finale-0.8s.png
