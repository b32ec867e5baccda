#!/usr/bin/env bash
# Renders the achievement toast's golden screenshot next to this script, at 720 x 1280:
#   achievement-toast.png  the drop scene "two-lines" (Porzellan) for a player one line short of
#       50 lines and one multiple clear short of 10: the two-line clear reaches both, and the
#       toast under the board reads "2 achievements unlocked" over "Line clearer · 50", one
#       second after the clear, in the middle of its hold
# Usage: docs/screens/toast.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
run() {
  rm -rf "${user_data:?}"/*
  printf '[app]\nhas_launched = true\nporcelain_welcome_seen = true\n\n[records]\nachievement_stats = { boards_total = 0, combo_best = 0, lines_total = 48, multi_total = 9, score_best = 0 }\n\n[privacy]\nround_upload_v2 = "no"\n' \
    >"$user_data/marlune_records.cfg"
  env -u LC_ALL -u LC_MESSAGES LANG=en_GB.UTF-8 "$tool" "$@" "${seeds[@]}" --user-data "$user_data" \
    --size 720x1280 --drop-scene two-lines
}
# The frame of the scene's last commit (the same headless as offscreen with a fixed delta).
commit="$(run --mode headless --frames 700 | sed -n 's/.*committed at frame //p')"
run --mode offscreen --frames $(( commit + 60 )) --screenshot "$screens/achievement-toast.png" \
  >/dev/null
