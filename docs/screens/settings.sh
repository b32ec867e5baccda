#!/usr/bin/env bash
# Renders the settings and data pages' golden screenshots next to this script, at 720 x 1280:
#   settings-home.png     the settings page opened from home (the data choice and the reset)
#   consent.png           the development-data question at the first launch
#   reset-stage1.png, reset-stage2.png   the two confirmations of the progress reset
#   updates-desktop.png   the updates page without the updater plugin
# The settings page of a running round over the pause glass is front-end.sh's pause-glass.png.
# Usage: docs/screens/settings.sh [build folder, default build/ci]
# English texts and fixed seeds; these pages read in German where their texts have no entry.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
shoot() {  # input script, frames, picture
  fresh_run en_GB.UTF-8 --size 720x1280 --input "$screens/$1" --frames "$2" \
    --screenshot "$screens/$3" >/dev/null
}
shoot settings-home.txt 40 settings-home.png
shoot reset-stage1.txt 60 reset-stage1.png
shoot reset-stage2.txt 80 reset-stage2.png
shoot updates-desktop.txt 40 updates-desktop.png
first_launch en_GB.UTF-8 --size 720x1280 --frames 40 --screenshot "$screens/consent.png" >/dev/null
