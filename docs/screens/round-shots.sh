#!/usr/bin/env bash
# Two rounds played by mouse from the home page, from the seeds:
#   round-chrome.png        a round in Chrome after the first line clear (round-chrome.txt)
#   board-clear-reward.png  0.3 s after a board clear, the reward under way (board-clear-reward.txt)
# Usage: docs/screens/round-shots.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
run() { fresh_run de_DE.UTF-8 "$@" --size 720x1280 --mode offscreen; }
run --input "$screens/round-chrome.txt" --look 5 --frames 107 \
  --screenshot "$screens/round-chrome.png" >/dev/null
run --input "$screens/board-clear-reward.txt" --frames 194 \
  --screenshot "$screens/board-clear-reward.png" >/dev/null
