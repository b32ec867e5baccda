# Sourced by the clear screenshot scripts: `clear_shot LOOK NAME PREVIEW LAUNCH AFTER [options]`
# renders NAME.png next to the scripts (or into $shots when a script sets it), LOOK pinned, the
# clear PREVIEW launched at frame LAUNCH and shot AFTER frames later, from a fresh user-data
# folder each time.
# Needs $here (the scripts' folder) and $1 of the script (the build folder, default build/ci).
build="${1:-$here/../../build/ci}"
tool="$build/tools/plinvor-tool/plinvor-tool"
user_data="$(mktemp -d)"
trap 'rm -rf "$user_data"' EXIT

clear_shot() {
  local look="$1" name="$2" preview="$3" launch="$4" after="$5"
  shift 5
  rm -rf "${user_data:?}"/*
  SDL_VIDEODRIVER=offscreen "$tool" --mode offscreen --size 720x1280 --fixed-delta 0.0166667 \
    --seed-deal 7 --seed-visual 7 --seed-theme 7 --user-data "$user_data" --look "$look" \
    --clear-preview "$preview" --clear-at-frame "$launch" --frames $((launch + after)) \
    --screenshot "${shots:-$here}/$name.png" "$@" >/dev/null
}
