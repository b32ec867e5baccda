#!/usr/bin/env bash
# Renders the combo popup's golden screenshots next to this script:
#   combo-word-neon-two-lines.png  the staged word of a two-line clear that reached combo 3 in
#       the Neon look (--look 1), 0.5 s after it started: "Combo 3" slid in and grown to rest
#       above the line title "DOPPELT!", whose letters are still flying in (the tool presents
#       the word as the clear router would, --clear-preview word)
#   combo-word-clever.png  the solution reward "Clever!" with its subtitle "Combo ×3" in the
#       toybox look, 0.6 s after it popped up, its ornament burst fading
#   combo-badge-retro.png  the multiplier badge of a combo of 3 in the Retro look (--look 15):
#       "COMBO 3" in the LCD lettering between the score and the board
# Usage: docs/screens/combo-words.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
run() { fresh_run en_GB.UTF-8 "$@" --size 720x1280; }

# Each launched after frame 90.
run --mode offscreen --look 1 --clear-preview word --clear-at-frame 90 --frames 120 \
  --screenshot "$screens/combo-word-neon-two-lines.png" >/dev/null
run --mode offscreen --look -1 --clear-preview clever --clear-at-frame 90 --frames 126 \
  --screenshot "$screens/combo-word-clever.png" >/dev/null
run --mode offscreen --look 15 --clear-preview badge --clear-at-frame 90 --frames 110 \
  --screenshot "$screens/combo-badge-retro.png" >/dev/null
