// A block as a hand-drawn square: cell `seed` of the mask atlas (plus 32 in the drawn-pencil
// style), its outline sketched in up to `outline_progress`, its inside hatched in graphite or
// scribbled in ballpoint ink. The face reaches the bleed beyond the 72-unit cell. A reward
// tile reads its own 512-pixel cut-out of the same drawing.
#include "./pencil_common"

uniform int seed = 0;
uniform vec4 ink = vec4(0.2, 0.18, 0.16, 1.0);
uniform sampler2D masks;
uniform bool drawn_style = true;
uniform bool ballpoint = false;
uniform bool reward_tile = false;
uniform sampler2D reward_mask;
uniform float outline_progress = 1.0;

void fragment() {
  int cell = seed + (drawn_style ? 32 : 0);
  vec2 uv = atlas_uv(cell, UV);
  // Branches on uniforms, so the rasteriser reads only the atlases the tile uses: one for a
  // board tile.
  vec4 m;
  if (reward_tile) {
    m = texture(reward_mask, UV);
    // The hatching at the atlas' own size (the ballpoint shades from its masks alone).
    if (!ballpoint) m.a = texture(masks, uv).a;
  } else {
    m = texture(masks, uv);
  }
  float a = drawing_ink(m, ballpoint, outline_progress);
  // Graphite skips on the paper's tooth; ink does not.
  float skip = ballpoint ? 1.0 : 0.78 + 0.22 * tooth_hash(floor(FRAGCOORD.xy * 0.8));
  // The face's own picture is the blocks' opaque gradient, which the drawing does not show:
  // only the face's opacity counts, and leaving COLOR unread spares a texel read a pixel.
  COLOR = vec4(ink.rgb, ink.a * a * skip * VERTEX_COLOR.a);
}
