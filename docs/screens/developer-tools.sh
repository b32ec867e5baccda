#!/usr/bin/env bash
# Renders the developer tools' golden screenshots next to this script, at 720 x 1280, in a
# round of the default look started from the home page (developer-tools-*.txt):
#   developer-menu.png   the "Entwickler" menu over the round (F1): the status line, both
#       selectors, the three tests, the combo and move boxes, the quick-bar switch and the note
#   developer-picker.png the theme picker over the menu, opened from the look selector: the
#       sixteen looks in their order, "✓  " at the current one
#   developer-quick-bar.png  the quick bar at the bottom of the play screen (switched on in
#       the records file), the look chooser and the four tests
# Usage: docs/screens/developer-tools.sh [build folder, default build/ci]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}"
shoot() {  # quick bar on?, input, frames, picture
  rm -rf "${user_data:?}"/*
  printf '[developer]\nquick_actions = %s\n\n[privacy]\nround_upload_v2 = "no"\n' "$1" \
    >"$user_data/marlune_records.cfg"
  env -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$tool" "${seeds[@]}" --user-data "$user_data" \
    --size 720x1280 --mode offscreen --input "$screens/$2" --frames "$3" \
    --screenshot "$screens/$4" >/dev/null
}
shoot false developer-tools-menu.txt 70 developer-menu.png
shoot false developer-tools-picker.txt 80 developer-picker.png
shoot true developer-tools-play.txt 60 developer-quick-bar.png
