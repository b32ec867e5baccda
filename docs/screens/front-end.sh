#!/usr/bin/env bash
# Renders the front end's golden screenshots next to this script: the kit sheet, the play
# header at 720 x 1280 and 720 x 1600, and the pause glass behind the in-game settings.
# Usage: docs/screens/front-end.sh [build folder, default build/ci]
# English texts and fixed seeds, so every machine renders the same pictures.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"

env -u LC_ALL -u LC_MESSAGES LANG=en_GB.UTF-8 "$tool" --scene shell-kit --size 720x1280 --frames 2 \
  --screenshot "$screens/shell-kit.png" >/dev/null
shoot() {  # size, input script, frames, picture
  fresh_run en_GB.UTF-8 --size "$1" --input "$screens/$2" --frames "$3" \
    --screenshot "$screens/$4" >/dev/null
}
shoot 720x1280 front-end-play-1280.txt 150 play-header-720x1280.png
shoot 720x1600 front-end-play-1600.txt 150 play-header-720x1600.png
shoot 720x1280 front-end-glass.txt 180 pause-glass.png
