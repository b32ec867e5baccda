// One depth layer of the combo atmosphere: the motif masks blurred by sampling a coarser mip
// level (far layers most), tinted by each particle, with the looks' own light treatments.
// The vertex alpha of the Opal sparkles arrives divided by OPAL_GAIN, so their twinkle can
// push past full alpha and saturate.
#include "themes/shared/background_clarity"

uniform float blur_px = 0.0;
// A program per look's mode: the rasteriser runs every branch of a uniform `if`, so one
// program for all would shade each look's pixels with the other looks' treatments too.
#pragma specialise(motif_mode)
uniform int motif_mode = 1;
uniform float light_clock = 0.0;

const float OPAL_GAIN = 4.2;

void fragment() {
  vec4 mask = textureLod(TEXTURE, UV, log2(1.0 + blur_px));
  vec3 colour = VERTEX_COLOR.rgb * mask.rgb;
  float alpha = VERTEX_COLOR.a * mask.a * (motif_mode == 5 ? OPAL_GAIN : 1.0);
  if (motif_mode == 8) {
    colour = mix(VERTEX_COLOR.rgb, vec3(0.7, 1.0, 0.86), 0.2) * mask.rgb;
    alpha *= 0.85 + 0.15 * sin(1.9 * light_clock + 3.0 * UV.x);
  } else if (motif_mode == 6) {
    float band = (UV.x + 0.45 * UV.y - 0.7 - 0.6 * sin(0.6 * light_clock)) / 0.12;
    colour = mix(colour, vec3(0.98, 0.99, 1.0), 0.62 * exp(-band * band));
  } else if (motif_mode == 7) {
    vec3 foil = mix(vec3(0.62, 0.51, 0.83), vec3(0.46, 0.73, 0.87),
                    0.5 + 0.5 * cos(0.10 * light_clock + 1.8 * UV.x - 0.7 * UV.y));
    float core = 1.0 - smoothstep(0.02, 0.31, distance(UV, vec2(0.43, 0.36)));
    colour = mix(mix(VERTEX_COLOR.rgb, foil, 0.26), vec3(0.93, 0.96, 1.0), 0.93 * core);
  }
  float presence = background_presence(SCREEN_UV);
  alpha *= motif_mode == 4 ? mix(0.7, 1.0, presence) : presence;
  COLOR = vec4(colour, clamp(alpha, 0.0, 1.0));
}
