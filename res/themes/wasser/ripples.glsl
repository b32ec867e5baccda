// The water look's ripple events, as the tile and floor materials see them: the last four
// disturbances of the water, each (x, y in screen coordinates, its front's distance from there
// in ring widths, and the strength it has left), worked out by the CPU once a frame
// (WaterArt::sync_ripples): the started ones, then entries without strength.
#include "themes/wasser/wave_sine"

uniform vec4 ripple_events[4];
// How many entries the program reads: the rest would add nothing. One program per count, and
// the parts of the floor no ripple reaches draw with none (water::ripple_reach).
#pragma specialise(live_ripples)
uniform int live_ripples = 4;

// How many screen widths a ring is wide.
const float RIPPLE_WIDTH = 0.045;

// Screen height over width: a ring stays round on a tall screen.
float water_aspect() {
  return SCREEN_PIXEL_SIZE.x / max(SCREEN_PIXEL_SIZE.y, 1e-6);
}

// The rings of the live events at a screen point: a signed wave around each front. More than
// a few widths off its front a ring adds nothing a pixel shows.
float water_ripples(vec2 s) {
  vec2 k = vec2(1.0, water_aspect()) / RIPPLE_WIDTH;
  float sum = 0.0;
  for (int i = 0; i < live_ripples; ++i) {
    vec4 e = ripple_events[i];
    float x = length((s - e.xy) * k) - e.z;
    sum += exp(-x * x) * water_sin(x * 4.2) * e.w;
  }
  return sum;
}
