#!/usr/bin/env bash
# Renders the diagnostic report export's golden screenshots next to this script: the report
# dialog over a paused round, and the in-game save dialog over it.
# Usage: docs/screens/diagnostic-export.sh [build folder, default build/ci]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/ci}"
tool="$build/tools/plinvor-tool/plinvor-tool"
screens="$root/docs/screens"
# German texts and fixed seeds, so every machine renders the same pictures. The save dialog
# opens in the home folder and shows its path: a fixed stand-in home with two folders.
export SDL_VIDEODRIVER=offscreen
home=/tmp/plinvor-screens-home
user_data="$(mktemp -d)"
trap 'rm -rf "$user_data" "$home"' EXIT
rm -rf "$home" && mkdir -p "$home/Dokumente" "$home/Downloads"
run() { env -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 HOME="$home" "$tool" "$@" >/dev/null; }
seeds=(--seed-deal 7 --seed-visual 7 --seed-theme 7 --fixed-delta 0.0166667)
shoot() {  # input script, frames, picture
  rm -rf "${user_data:?}"/*
  run --size 720x1280 --input "$screens/$1" --frames "$2" "${seeds[@]}" --user-data "$user_data" \
    --export-diagnostics-at-frame 110 --screenshot "$screens/$3"
}
shoot diagnostic-export-report.txt 150 diagnostic-export-report.png
shoot diagnostic-export-save.txt 160 diagnostic-export-save.png
