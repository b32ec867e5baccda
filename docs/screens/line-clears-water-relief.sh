#!/usr/bin/env bash
# Renders two tiles of the line-clear contact sheet next to this script, each look on its own
# board with a three-line clear ("Dreifach!") 1.0 s after its launch: Wasser (wet letters over
# the moving water sheet, the pools flowing along the tier's path and droplets off their rims)
# and Relief (embossed letters with their orange foot, the warm shadow and glow, tiles lifting
# off around the word). The tool pins the round to the look and has the game's line-clear
# dispatcher start the effect as a clear would (--clear-preview).
# Usage: docs/screens/line-clears-water-relief.sh [build folder, default build/ci]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=clear-preview-shot.sh
source "$here/clear-preview-shot.sh"

clear_shot 8 line-clears-wasser-tier3 tier3 90 60
clear_shot 10 line-clears-relief-tier3 tier3 90 60
