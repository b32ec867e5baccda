// The glow ring around the board frame: a soft halo and a wider bloom outside the frame's
// rounded square, breathing and brighter with the combo's energy. Drawn on a ring mesh 942
// units square that leaves out the board's middle and the square's far corners, where the glow
// is nothing.
#include "themes/shared/background_clarity"

// Worked out once a frame from the energy and the breath: the peak alpha factor and one over
// the halo's width.
uniform float gain = 0.02128;
uniform float inverse_blur = 0.037037;
uniform float radius = 18.0;
uniform vec4 tint = vec4(1.0, 1.0, 1.0, 1.0);

void fragment() {
  vec2 q = LOCAL_POSITION - vec2(471.0);
  float r = clamp(radius, 0.0, 305.0);
  vec2 k = abs(q) - vec2(305.0 - r);
  float d = length(max(k, 0.0)) + min(max(k.x, k.y), 0.0) - r;
  float x = d * inverse_blur;
  float halo = exp(-x * x);
  float wide = x * (1.0 / 2.9);
  float bloom = 0.27 * exp(-wide * wide);
  float inner_cut = smoothstep(-8.0, 18.0, d);
  float outer_fade = 1.0 - smoothstep(120.0, 164.0, d);
  float alpha = (halo + bloom) * gain * inner_cut * outer_fade * background_presence(SCREEN_UV);
  COLOR = vec4(tint.rgb, clamp(alpha, 0.0, 1.0));
}
