// What the stage backdrops paint below the clarity band, where no detail of theirs shows: the
// look's quiet colours (the stage's palette, if it has one), with the Chrome floor's mirror
// image over them. A program of its own, so those rows skip the backdrop's detail altogether.
#include "themes/shared/background_clarity"
#include "themes/shared/stage_mirror"
#include "themes/shared/stage_palette"

// 1 on the Chrome floor.
#pragma specialise(mirror)
uniform int mirror = 0;

void fragment() {
  vec3 quiet = palette_quiet(SCREEN_UV);
  if (mirror == 1) quiet = chrome_mirrored(quiet);
  COLOR = vec4(quiet, 1.0);
}
