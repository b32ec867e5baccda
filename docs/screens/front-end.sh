#!/usr/bin/env bash
# Renders the front end's golden screenshots next to this script: the kit sheet, the play
# header at 720 x 1280 and 720 x 1600, and the pause glass behind the in-game settings.
# Usage: docs/screens/front-end.sh [build folder, default build/ci]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/ci}"
tool="$build/tools/plinvor-tool/plinvor-tool"
screens="$root/docs/screens"
# English texts and fixed seeds, so every machine renders the same pictures.
export SDL_VIDEODRIVER=offscreen
run() { env -u LC_ALL -u LC_MESSAGES LANG=en_GB.UTF-8 "$tool" "$@" >/dev/null; }
seeds=(--seed-deal 7 --seed-visual 7 --seed-theme 7 --fixed-delta 0.0166667)
user_data="$(mktemp -d)"
trap 'rm -rf "$user_data"' EXIT

run --scene shell-kit --size 720x1280 --frames 2 --screenshot "$screens/shell-kit.png"
shoot() {  # size, input script, frames, picture
  rm -rf "${user_data:?}"/*
  run --size "$1" --input "$screens/$2" --frames "$3" "${seeds[@]}" --user-data "$user_data" \
    --screenshot "$screens/$4"
}
shoot 720x1280 front-end-play-1280.txt 150 play-header-720x1280.png
shoot 720x1600 front-end-play-1600.txt 150 play-header-720x1600.png
shoot 720x1280 front-end-glass.txt 180 pause-glass.png
