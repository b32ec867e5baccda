// One falling rain drop: a thin streak along its flight (UV.x from its tail to its head), pale
// and faint, brightest at the head, catching the light of the five lamps (x, y, energy, radius
// in stage units) as it passes them. Drawn additively over the board and the tray.
uniform float rain_clock = 0.0;
uniform float rain_amount = 0.0;
uniform vec2 wind = vec2(0.0, 0.0);
uniform vec4 reflection_lamps[5];
uniform int first_cell[2];
uniform int columns = 1;
uniform vec2 camera_center = vec2(332.0, 615.0);

#include "./rain_hits"

void fragment() {
  float across = abs(UV.y * 2.0 - 1.0);
  float body = 1.0 - smoothstep(0.25, 1.0, across);
  float along = smoothstep(0.0, 0.85, UV.x) * (1.0 - smoothstep(0.93, 1.0, UV.x));
  vec3 lit = vec3(0.0);
  for (int i = 0; i < 5; ++i) {
    vec4 lamp = reflection_lamps[i];
    // An if-block, not `continue` (see background.glsl).
    if (lamp.z > 0.0 && lamp.w > 0.0) {
      float d = length(LOCAL_POSITION - lamp.xy) / lamp.w;
      lit += vec3(1.0, 0.94, 0.86) * lamp.z * max(1.0 - d, 0.0) * max(1.0 - d, 0.0);
    }
  }
  // A little fainter toward the view's edges, so the eye rests on the board.
  float edge = length((LOCAL_POSITION - camera_center) / max(camera_center, vec2(1.0)));
  float fade = 1.0 - 0.35 * smoothstep(0.6, 1.4, edge);
  float strength = body * along * VERTEX_COLOR.a * fade * (0.2 + 0.55 * rain_amount);
  vec3 colour = vec3(0.62, 0.68, 0.78) + lit * 0.9;
  COLOR = vec4(colour, clamp(strength, 0.0, 1.0));
}
