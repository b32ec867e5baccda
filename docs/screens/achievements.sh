#!/usr/bin/env bash
# Renders the achievements pages' golden screenshots next to this script, at 720 x 1280, for a
# player with some progress (best combo 23, best score 18500, 412 lines at level 3, 31 multiple
# clears, 2 boards cleared; the combo medal complete), opened from the home page's card
# (achievements-open.txt):
#   achievements-page.png  the four statistics cards and the five medals, flat on the page
#   achievement-levels-3.png  the lines category's level page at level 3: three cards unlocked,
#       the fourth highlighted, the rest counting towards their targets
# Usage: docs/screens/achievements.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
shoot() {  # frames, picture
  rm -rf "${user_data:?}"/*
  printf '[app]\nhas_launched = true\nporcelain_welcome_seen = true\n\n[records]\nhigh_score = 18500\nruns = [{ combo = 23, score = 18500 }]\nachievement_stats = { boards_total = 2, combo_best = 230, lines_total = 412, multi_total = 31, score_best = 18500 }\nachievement_levels = { 0 = 8, 1 = 3, 2 = 3, 3 = 2, 4 = 0 }\n\n[privacy]\nround_upload_v2 = "no"\n' \
    >"$user_data/marlune_records.cfg"
  env -u LC_ALL -u LC_MESSAGES LANG=en_GB.UTF-8 "$tool" "${seeds[@]}" --user-data "$user_data" \
    --size 720x1280 --frames "$1" --input "$screens/achievements-open.txt" \
    --screenshot "$screens/$2" >/dev/null
}
shoot 10 achievements-page.png
shoot 30 achievement-levels-3.png
