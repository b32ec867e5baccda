// The one-line clear's title: flat warm letters in colours of their own (butter at the cap
// height, apricot, a rosy foot) under a plum keyline and a soft drop shadow, with a glint band
// along global x + 0.26 y = glint_x. No side walls. Letters fade by their modulation.
#include "feedback/lettering_data"

uniform float glint_x = -2000.0;

const float SLANT = 0.26;
const vec3 TOP = vec3(1.000000, 0.949020, 0.760784);   // #FFF2C2
const vec3 MIDDLE = vec3(1.000000, 0.682353, 0.309804);  // #FFAE4F
const vec3 FOOT = vec3(0.941176, 0.380392, 0.443137);    // #F06171
const vec3 KEYLINE = vec3(0.486275, 0.145098, 0.301961); // #7C254D
const vec2 DROP = vec2(0.0, 6.0);                        // atlas pixels

void fragment() {
  vec4 data = texture(TEXTURE, UV);
  float d = letter_distance_of(data);
  float shadow_d = letter_distance(UV - DROP * TEXTURE_PIXEL_SIZE);
  float aa = max(fwidth(d), 0.4);
  float shadow_aa = max(fwidth(shadow_d), 0.4) * 2.5;
  if (max(d, shadow_d) < -6.0) {
    COLOR = vec4(0.0);
    return;
  }
  float face = letter_cover(d, aa);
  float h = data.g;
  vec3 col = h < 0.5 ? mix(TOP, MIDDLE, smoothstep(0.05, 0.5, h)) : mix(MIDDLE, FOOT, smoothstep(0.5, 1.0, h));
  float rim = 1.0 - smoothstep(0.5, 6.0, d);
  if (rim > 0.0) {
    float light = dot(letter_inward(UV, data), normalize(vec2(0.4, 1.0)));
    col = mix(col, TOP, rim * clamp(light, 0.0, 1.0) * 0.65);
    col = mix(col, FOOT * 0.85, rim * clamp(-light, 0.0, 1.0) * 0.40);
  }
  col = mix(col, vec3(1.0), 0.75 * letter_glint(SLANT, glint_x, 12.0));

  float keyline = letter_cover(d + 3.0, aa);
  float drop = letter_cover(shadow_d + 3.0, shadow_aa);
  vec4 out_color = vec4(KEYLINE, 0.45 * drop);
  out_color = letter_over(out_color, vec4(KEYLINE, keyline));
  out_color = letter_over(out_color, vec4(col, face));
  COLOR = vec4(out_color.rgb, out_color.a * VERTEX_COLOR.a);
}
