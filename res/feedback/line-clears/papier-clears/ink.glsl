// The paper effect's lettering: the word in graphite (or ballpoint ink with `pen`), shaded
// from `cream` at the cap height over the pigment `peach` to `coral` at the foot, with a firmer
// keyline and the paper's tooth showing through graphite. A pixel shows only while its
// horizontal offset from `reveal_origin` (canvas units) lies above `erase_x` and below
// `reveal_x`: the word is written on from the left and rubbed out from the left.
#include "feedback/lettering_data"

uniform bool pen = false;
uniform vec4 cream = vec4(0.45, 0.42, 0.39, 1.0);
uniform vec4 peach = vec4(0.235, 0.216, 0.188, 1.0);
uniform vec4 coral = vec4(0.188, 0.173, 0.150, 1.0);
uniform vec4 side_tint = vec4(0.0);
uniform vec4 depth = vec4(0.0);
uniform vec2 reveal_origin = vec2(0.0);
uniform float reveal_x = 100000.0;
uniform float erase_x = -100000.0;

float ink_tooth(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

void fragment() {
  vec4 data = texture(TEXTURE, UV);
  float d = letter_distance_of(data);
  float aa = max(fwidth(d), 0.4);
  float face = letter_cover(d, aa);
  if (face <= 0.0) {
    COLOR = vec4(0.0);
    return;
  }
  float off = CANVAS_POSITION.x - reveal_origin.x;
  float shown = smoothstep(erase_x - 3.0, erase_x + 3.0, off) *
                (1.0 - smoothstep(reveal_x - 4.0, reveal_x + 4.0, off));
  vec3 col = letter_gradient(data.g, cream.rgb, peach.rgb, coral.rgb);
  // The stroke's edge is pressed harder than its middle.
  float rim = 1.0 - smoothstep(0.0, 3.0, -d);
  col = mix(col, coral.rgb, rim * 0.55);
  float tooth = ink_tooth(floor(FRAGCOORD.xy * 0.85));
  float skip = pen ? 0.96 + 0.04 * tooth : 0.70 + 0.30 * tooth;
  // The item's own read of the atlas would be a second read of the same texel: its alpha is
  // the coverage already in `data`.
  COLOR = vec4(col, face * shown * skip * (data.a * VERTEX_COLOR.a));
}
