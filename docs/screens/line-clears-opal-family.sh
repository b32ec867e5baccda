#!/usr/bin/env bash
# Renders four tiles of the line-clear contact sheet next to this script, each look on its own
# board with a four-line clear ("Vierfach!" with the combo above it) 1.0 s after its launch:
# Porzellan (satin letters, painted flowers opening around the word), Glasierte Keramik (cobalt
# glaze, ivory and blue blossoms growing from the letters), Holo (foil on the light gem letters,
# the fan of pearls rising from below the word) and Vezodarer (candy letters after their pops,
# candy tiles puffing from the beat letters). The tool pins the round to the look and has the
# game's line-clear dispatcher start the effect as a clear would (--clear-preview).
# Usage: docs/screens/line-clears-opal-family.sh [build folder, default build/ci]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=clear-preview-shot.sh
source "$here/clear-preview-shot.sh"

clear_shot 0 line-clears-porzellan-tier4 tier4 90 60
clear_shot 13 line-clears-glasierte-keramik-tier4 tier4 90 60
clear_shot 6 line-clears-holo-tier4 tier4 90 60
clear_shot 12 line-clears-vezodarer-tier4 tier4 90 60
