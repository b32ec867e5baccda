#!/usr/bin/env bash
# Renders the chrome family's line-clear effects over a round, next to this script: the Chrome
# (look 5), Neon (look 1) and Glitch (look 7) looks each on their own board, a four-line clear
# 1.0 s after its launch ("Vierfach!" landed under "Combo", Chrome's flake bursts and line
# flashes, Neon's discharges leaving the lit word, Glitch's curtain of signal traces under the
# magenta board light). Their files sit beside the other looks' tiles of the same contact sheet
# (line-clears-<look>-tier4.png). The tool pins the look (--look) and has the game's line-clear
# dispatcher start the effect as a clear would (--clear-preview).
# Usage: docs/screens/line-clears-chrome-family.sh [build folder, default build/ci]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=clear-preview-shot.sh
source "$here/clear-preview-shot.sh"

clear_shot 5 line-clears-chrome-tier4 tier4 90 60
clear_shot 1 line-clears-neon-tier4 tier4 90 60
clear_shot 7 line-clears-glitch-tier4 tier4 90 60
