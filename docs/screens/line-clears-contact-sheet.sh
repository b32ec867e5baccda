#!/usr/bin/env bash
# Renders line-clears-contact-sheet.png next to this script: the seven looks with line clears of
# their own lettering family, each on its own board with a four-line clear ("Vierfach!" under
# "Combo 3") 1.0 s after its launch, shot at 720x1280 and laid out in three columns in catalog
# order: Porzellan, Neon, Chrome, Holo, Glitch, Vezodarer, Glasierte Keramik. It refuses to
# write the sheet while one of them still shows no effect of its own.
# Usage: docs/screens/line-clears-contact-sheet.sh [build folder, default build/ci]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=clear-preview-shot.sh
source "$here/clear-preview-shot.sh"
shots="$(mktemp -d)"
trap 'rm -rf "$user_data" "$shots"' EXIT

looks=(0 1 5 6 7 12 13)
tiles=()
for look in "${looks[@]}"; do
  clear_shot "$look" "look-$look" tier4 90 60 2>"$shots/look-$look.log"
  if grep -q "shows no line-clear effect" "$shots/look-$look.log"; then
    echo "line-clears-contact-sheet: look $look has no line-clear effect yet; no sheet written" >&2
    exit 1
  fi
  tiles+=("$shots/look-$look.png")
done
"$build/tools/contact-sheet/contact-sheet" "$here/line-clears-contact-sheet.png" \
  --size 720x1280 --columns 3 "${tiles[@]}"
