#!/usr/bin/env bash
# Renders the contact sheet of every generated picture, one PNG a page, next to this script.
# Usage: docs/screens/asset-sheet.sh [build folder, default build/ci]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/ci}"
tool="$build/tools/plinvor-tool/plinvor-tool"
for page in 1 2 3 4; do
  SDL_VIDEODRIVER=offscreen "$tool" --scene assets --page "$page" --size 720x1280 --frames 2 \
    --screenshot "$root/docs/screens/asset-sheet-$page.png" >/dev/null
done
