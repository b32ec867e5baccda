// The Holo backdrop: a holographic foil. Iridescent bands drift slowly over the look's own top
// and bottom colours, which are its quiet colours too: one gradient serves the foil and the
// clarity band, as every colour a pixel reads costs it. The light point of the held piece
// (`hand`: screen x, y and strength) catches the foil where it passes, and the smoothed combo
// energy deepens its colours. Detail gives way toward the tray.
#include "themes/shared/background_clarity"
#include "themes/shared/board_cover"
#include "themes/shared/backdrop_math"

uniform float clock = 0.0;
uniform float motion = 0.0;
uniform float energy = 0.0;
uniform vec3 hand = vec3(0.5, 0.5, 0.0);
// 1 while the hand's light is on (the CPU sets it from `hand`). Each value compiles to its own
// program, so while it is off no pixel pays for the flash.
#pragma specialise(hand_lit)
uniform int hand_lit = 1;
// 0 while the board covers nothing (the stage sets it with `covered`; in play the lux floor
// always shows what lies behind it): that program reads no cover at all.
#pragma specialise(board_cover)
uniform int board_cover = 1;
// 1 for the rows above the clarity band, which the stage draws with a program of their own
// (themes/stage/stage_backdrop_rect): every pixel there shows full detail, so that program
// leaves out the band and the cover.
#pragma specialise(above_band)
uniform int above_band = 0;

void fragment() {
  vec3 base = quiet_background(SCREEN_UV);
  float presence = 1.0;
  if (above_band == 0) {
    presence = background_presence(SCREEN_UV);
    if (presence <= 0.0 || (board_cover == 1 && under_board(SCREEN_UV))) {
      COLOR = vec4(base, 1.0);
      return;
    }
  }
  vec2 uv = SCREEN_UV;
  float heat = clamp(energy / 1.85, 0.0, 1.0);

  // The foil's angle follows the light: bands shift as the hand moves.
  float sweep = uv.x * 0.9 + uv.y * 0.55 + 0.22 * (hand.x - 0.5) - 0.12 * (hand.y - 0.5);
  vec3 foil = mix(vec3(0.5), hue(sweep * 1.6 + clock * 0.025), 0.8);
  float bands = 0.5 + 0.5 * wave(sweep * 22.0 + clock * 0.2);
  vec3 colour = mix(base, foil, (0.10 + 0.12 * heat) * (0.6 + 0.4 * bands));

  // Where the hand passes, the foil flashes.
  if (hand_lit == 1 && hand.z > 0.0) {
    float aspect = SCREEN_PIXEL_SIZE.y / max(SCREEN_PIXEL_SIZE.x, 1e-6);
    vec2 d = vec2((uv.x - hand.x) * aspect, uv.y - hand.y);
    colour = mix(colour, mix(foil, vec3(1.0), 0.5), spot(d, 0.15) * hand.z * 0.35);
  }
  // Above the clarity band (most of the foil) the quiet colour would be weighed by zero.
  if (above_band == 0 && presence < 1.0) colour = mix(base, colour, presence);
  COLOR = vec4(colour, 1.0);
}
