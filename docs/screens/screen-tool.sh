# The common ground of the screenshot scripts here; sourced, not run:
#   source "$(dirname "${BASH_SOURCE[0]}")/screen-tool.sh" "${1:-}" [default build folder]
# Sets `root`, `build` (the script's argument, else build/ci or the folder given), `tool`,
# `screens` and `seeds` (fixed seeds and a fixed step, so every machine renders the same
# pictures), and a user-data folder removed on exit. `fresh_run LANG ARGS...` runs the tool
# in that language on an emptied user-data folder, as a first launch of a player who has
# already answered the development-data question ("no"), so the home page shows;
# `first_launch LANG ARGS...` leaves even that out, and the question shows.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/${2:-ci}}"
tool="$build/tools/plinvor-tool/plinvor-tool"
screens="$root/docs/screens"
export SDL_VIDEODRIVER=offscreen
seeds=(--seed-deal 7 --seed-visual 7 --seed-theme 7 --fixed-delta 0.0166667)
user_data="$(mktemp -d)"
trap 'rm -rf "$user_data"' EXIT
first_launch() {
  local lang="$1"
  shift
  rm -rf "${user_data:?}"/*
  env -u LC_ALL -u LC_MESSAGES LANG="$lang" "$tool" "$@" "${seeds[@]}" --user-data "$user_data"
}
fresh_run() {
  local lang="$1"
  shift
  rm -rf "${user_data:?}"/*
  printf '[privacy]\nround_upload_v2 = "no"\n' >"$user_data/marlune_records.cfg"
  env -u LC_ALL -u LC_MESSAGES LANG="$lang" "$tool" "$@" "${seeds[@]}" --user-data "$user_data"
}
