#!/usr/bin/env bash
# Renders the Opal look's line-clear effect over a round, next to this script: a three-line
# clear 0.8 s after its launch (the word settled, its refractions throwing sparks, the badge in
# the tint that contrasts with the word) and an eight-line clear 1.5 s after its launch (the
# refractions' echoes under way). The tool pins the round to the Opal look (--look 4) and has
# the game's line-clear dispatcher start the effect as a clear would (--clear-preview).
# Usage: docs/screens/opal-clears.sh [build folder, default build/ci]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=clear-preview-shot.sh
source "$here/clear-preview-shot.sh"

clear_shot 4 opal-clear-tier3 tier3 90 48
clear_shot 4 opal-clear-tier8 tier8 90 90
