#!/usr/bin/env bash
# The clay game node (--clay-node) over the clay look, forced (--force-look 11, a build with the
# developer tools), at 720 x 1280 offscreen, next to this script: the loading curtain over the
# round start, the first frames of the 3D board, a held piece over its footprint, a row clear
# 0.25 s in and its stains 2 s later. The drags wait until the 3D board shows (it is prepared
# in the background within the first second).
# Usage: docs/screens/clay-node.sh [build folder, default build/ci]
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
    --clay-node --trios "$here/$2.trios" --input "$here/$3.txt" --frames "$4" \
    --screenshot "$here/$1.png" >/dev/null
}

shot clay-node-curtain clay-node clay-node-clear 22
shot clay-node-first-3d clay-node clay-node-clear 110
shot clay-node-held-footprint clay-pieces clay-node-held 180
shot clay-node-row-clear clay-node clay-node-clear 186
shot clay-node-stains clay-node clay-node-clear 306
