#!/usr/bin/env bash
# Renders the clay look's 2D materials over scripted rounds, next to this script: a round at
# combo 25 (clay tiles, the wall with its well and hollows, the pebbles around the board), the
# crumbs 0.1 s after a bar of five lands, and a held piece lifted off the wall. The clay look is
# kept off the screen by the look selection, so the tool forces it (--force-look 11, a build with
# the developer tools); the trios come from the .trios files, the drops from the .txt scripts.
# Usage: docs/screens/clay-2d.sh [build folder, default build/ci]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/ci}"
tool="$build/tools/plinvor-tool/plinvor-tool"
user_data="$(mktemp -d)"
trap 'rm -rf "$user_data"' EXIT

shot() {  # name, trios, input, frame
  rm -rf "${user_data:?}"/*
  # A player who has already answered the development-data question, so the home page shows
  # and the press at frame 3 starts the round.
  printf '[privacy]\nround_upload_v2 = "no"\n' >"$user_data/marlune_records.cfg"
  SDL_VIDEODRIVER=offscreen "$tool" --mode offscreen --size 720x1280 --fixed-delta 0.0166667 \
    --seed-deal 7 --seed-visual 7 --seed-theme 7 --user-data "$user_data" --force-look 11 \
    --trios "$here/$2.trios" --input "$here/$3.txt" --frames "$4" \
    --screenshot "$here/$1.png" >/dev/null
}

shot clay-round-combo-25 clay-combo-25 clay-round-combo-25 720
shot clay-spray clay-pieces clay-spray 80
shot clay-held-piece clay-pieces clay-held-piece 100
