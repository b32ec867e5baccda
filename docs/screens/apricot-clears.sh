#!/usr/bin/env bash
# Renders the Apricot look's clear lettering over a round, next to this script: the one-line
# lettering 0.5 s after its launch on a fresh board, the two-line lettering with its combo badge
# 0.9 s after the two columns of clear-sparks.txt clear, and the five-line progression
# 1.0 s after its launch. The tool pins the round to the Apricot look (--look 2) and launches the
# lettering where the game places it (--clear-preview).
# Usage: docs/screens/apricot-clears.sh [build folder, default build/ci]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=clear-preview-shot.sh
source "$here/clear-preview-shot.sh"

clear_shot 2 apricot-lettering-one-line one-line 90 30
clear_shot 2 apricot-lettering-two-lines two-line 112 54 --input "$here/clear-sparks.txt"
clear_shot 2 apricot-progression-tier5 tier5 90 60
