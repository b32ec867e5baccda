// The Neon backdrop: a night (or, in the light editions, a pale morning) gradient with a faint
// neon grid and a halo of the accent behind the score, both brighter with the combo. Every
// placement sends a ring of light through the grid: up to four impulses (screen x, screen y,
// age in seconds, strength 1 to 2.6) spread out, bend the grid lines they cross and fade over
// their 3.2 s. Detail gives way toward the tray.
#include "themes/shared/background_clarity"
#include "themes/shared/board_cover"
#include "themes/shared/backdrop_math"

uniform float clock = 0.0;
uniform float motion = 0.0;
uniform float energy = 0.0;
uniform vec2 extent = vec2(720.0, 1280.0);
uniform vec4 top_tint = vec4(0.15, 0.08, 0.24, 1.0);
uniform vec4 bottom_tint = vec4(0.05, 0.06, 0.14, 1.0);
uniform vec4 accent = vec4(0.74, 1.0, 0.14, 1.0);
// 0 or 1: each edition compiles to its own program, without the other's branch.
#pragma specialise(light_board)
uniform int light_board = 0;
// The placements as they came (read on the CPU), and what the CPU makes of them once a frame
// (themes/art/shared/backdrop_constants): two entries a slot, the first the ring's centre in
// screen units, its radius and its inverse width, the second the squared distances inside and
// outside which it shows nothing and its strength faded by age. A dead slot shows nowhere.
// Only the centre, the radius and the strength are read: each value read costs a pixel more
// than working out the width from the radius (RING_WIDTH).
uniform vec4 impulses[4];
uniform vec4 rings[8];
// How many slots hold a live ring; the CPU moves them to the front. Each count compiles to its
// own program, so at rest no pixel pays for a ring.
#pragma specialise(live_rings)
uniform int live_rings = 4;

// 1 for the rows above the clarity band and clear of the board cover, drawn by a program of
// their own (themes/stage/stage_backdrop_rect): every pixel there shows full detail, so that
// program leaves out the band, the cover and the quiet colour.
#pragma specialise(above_band)
uniform int above_band = 0;

const float GRID = 74.0;  // one board cell
// A ring's width as its radius grows, both with its age (neon_ring in backdrop_constants):
// radius 0.05 + 0.42 age, width 0.035 + 0.02 age, so width = 0.035 + (radius - 0.05) / 21.
const vec2 RING_WIDTH = vec2(0.035 - 0.05 / 21.0, 1.0 / 21.0);

// One slot's ring of light and its push of the grid; pixels outside its reach add nothing. The
// test saves no time (the rasteriser works out every ring a program holds on every pixel), so
// the rows that some rings cannot reach are drawn in programs holding only the others
// (StageBackdropRect). Called once a slot with a constant index: a loop over the slots would
// fetch them by a variable index, which costs the rasteriser more than the ring itself.
// Every operation counts here, on every pixel of every ring: the reach (three widths either side
// of the radius, themes/art/shared/backdrop_constants) is tested on the band's own argument, one
// comparison instead of two against the squared distances, the band and the push share one
// division, and the width is worked out from the radius rather than read.
void add_ring(vec2 screen, float aspect, vec4 e, vec4 reach, inout float ring, inout vec2 push) {
  vec2 d = screen - vec2(e.x * aspect, e.y);
  float dist = max(sqrt(dot(d, d)), 1e-4);
  float x = (dist - e.z) / (RING_WIDTH.x + RING_WIDTH.y * e.z);
  float x2 = x * x;
  // q is band(x)'s root over the distance, f band(x)'s root.
  float q = 1.0 / ((1.0 + x2) * dist);
  float f = q * dist;
  float a = x2 > 9.0 ? 0.0 : f * reach.z;
  ring += a * f;
  push += d * (a * q * 9.0);
}

void fragment() {
  vec3 quiet = vec3(0.0);
  float presence = 1.0;
  if (above_band == 0) {
    quiet = quiet_background(SCREEN_UV);
    presence = background_presence(SCREEN_UV);
    if (presence <= 0.0 || under_board(SCREEN_UV)) {
      COLOR = vec4(quiet, 1.0);
      return;
    }
  }
  vec2 size = max(extent, vec2(1.0));
  vec2 uv = clamp(LOCAL_POSITION / size, 0.0, 1.0);
  float heat = clamp(energy / 1.85, 0.0, 1.0);
  float aspect = SCREEN_PIXEL_SIZE.y / max(SCREEN_PIXEL_SIZE.x, 1e-6);
  vec2 screen = vec2(SCREEN_UV.x * aspect, SCREEN_UV.y);

  // The impulses: a ring of light each, and a push of the grid outward from its centre.
  float ring = 0.0;
  vec2 push = vec2(0.0);
  if (live_rings > 0) add_ring(screen, aspect, rings[0], rings[1], ring, push);
  if (live_rings > 1) add_ring(screen, aspect, rings[2], rings[3], ring, push);
  if (live_rings > 2) add_ring(screen, aspect, rings[4], rings[5], ring, push);
  if (live_rings > 3) add_ring(screen, aspect, rings[6], rings[7], ring, push);

  vec3 base = mix(top_tint.rgb, bottom_tint.rgb, uv.y * uv.y * (3.0 - 2.0 * uv.y));
  // The grid: thin lines a board cell apart, gently breathing.
  vec2 f = abs(fract((LOCAL_POSITION + push) / GRID) - 0.5);
  float line = clamp((max(f.x, f.y) - 0.47) / 0.03, 0.0, 1.0);
  float pulse = 0.75 + 0.25 * wave(clock * 0.9 + uv.y * 3.0);
  float grid = line * (0.10 + 0.14 * heat) * pulse * (1.0 - 0.5 * uv.y);
  // The halo behind the score, wider with the combo.
  vec2 h = vec2((uv.x - 0.5) * size.x / size.y, uv.y - 0.12);
  float halo = spot(h, 0.20 + 0.12 * heat) * (0.22 + 0.30 * heat);

  float glow = grid + halo + ring * (0.34 + 0.6 * line);
  vec3 colour;
  if (light_board == 1) {
    // Pale editions: the accent shows as ink-like lines and a soft tint.
    colour = mix(base, accent.rgb, min(glow * 0.55, 0.6));
  } else {
    colour = base + accent.rgb * glow;
    colour = mix(colour, vec3(1.0), min(ring * 0.08, 0.2));
    vec2 edge = uv - 0.5;
    colour *= 1.0 - 0.25 * dot(edge, edge);
  }
  COLOR = vec4(above_band == 1 ? colour : mix(quiet, colour, presence), 1.0);
}
