#!/usr/bin/env bash
# Renders the high scores page's golden screenshots next to this script, at 720 x 1280, opened
# from the home page's card (scores-open.txt):
#   scores-eight-rows.png  ten stored runs, the best eight listed (place, score, combo with "×";
#       a run without a combo shows 0×, equal scores in their stored order)
#   scores-empty.png  no run yet: the invitation and the start button
# Usage: docs/screens/scores.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
shoot() {  # best score, runs (the records file's list), picture
  rm -rf "${user_data:?}"/*
  printf '[app]\nhas_launched = true\nporcelain_welcome_seen = true\n\n[records]\nhigh_score = %s\nruns = [%s]\n\n[privacy]\nround_upload_v2 = "no"\n' \
    "$1" "$2" >"$user_data/marlune_records.cfg"
  env -u LC_ALL -u LC_MESSAGES LANG=en_GB.UTF-8 "$tool" "${seeds[@]}" --user-data "$user_data" \
    --size 720x1280 --frames 30 --input "$screens/scores-open.txt" \
    --screenshot "$screens/$3" >/dev/null
}
shoot 48210 '{ combo = 14, score = 48210 }, { combo = 9, score = 31875 }, { combo = 0, score = 20460 }, { combo = 6, score = 20460 }, { combo = 3, score = 12030 }, { combo = 11, score = 9985 }, { combo = 2, score = 4420 }, { combo = 0, score = 1310 }, { combo = 1, score = 860 }, { combo = 0, score = 95 }' \
  scores-eight-rows.png
shoot 0 '' scores-empty.png
