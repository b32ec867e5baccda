#!/usr/bin/env bash
# Renders the result screen's golden screenshots next to this script, at 720 x 1280, at the end
# of the drop scene "game-over" (a round of 36 points):
#   result-game-over.png  a round below the stored best (1'200): "Game Over", the score, the
#       crown and the best score, one second after the screen shows
#   result-record-2.5s.png  a record over a best of 24 (+50 %), 2.5 s into its entrance: the
#       crown in place, title, counted score, the gain and the replay button all in
# Usage: docs/screens/result.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
# A returning player with a stored best.
with_best() {  # best, tool options...
  local best="$1"
  shift
  rm -rf "${user_data:?}"/*
  printf '[app]\nhas_launched = true\nporcelain_welcome_seen = true\n\n[records]\nhigh_score = %s\nruns = [{ combo = 0, score = %s }]\n\n[privacy]\nround_upload_v2 = "no"\n' \
    "$best" "$best" >"$user_data/marlune_records.cfg"
  env -u LC_ALL -u LC_MESSAGES LANG=en_GB.UTF-8 "$tool" "$@" "${seeds[@]}" --user-data "$user_data" \
    --size 720x1280 --drop-scene game-over
}
# The frame of the scene's last commit (the same headless as offscreen with a fixed delta).
commit="$(with_best 24 --mode headless --frames 700 | sed -n 's/.*committed at frame //p')"
# The fill waits 0.90 s and lays its rows over 0.51 s; the screen shows when it ends (85 frames).
shown=$(( commit + 85 ))
with_best 1200 --mode offscreen --frames $(( shown + 60 )) \
  --screenshot "$screens/result-game-over.png" >/dev/null
with_best 24 --mode offscreen --frames $(( shown + 150 )) \
  --screenshot "$screens/result-record-2.5s.png" >/dev/null
