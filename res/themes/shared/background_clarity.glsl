// Background clarity: keeps the stretch between the board and the resting tray calm. Every
// backdrop and background effect material includes this and is handed, every frame:
//   clutter_fade  the band as normalised screen heights (x where it begins, y where it ends,
//                 0 at the top of the screen); above it background detail shows in full,
//                 across it detail gives way, below it (around the tray) none shows;
//   quiet_top, quiet_bottom  the look's own top and bottom colours, the calm backdrop there.
// A material that was never handed a band shows everything (the band lies below the screen).
uniform vec2 clutter_fade = vec2(1.01, 1.02);
uniform vec4 quiet_top = vec4(0.16, 0.16, 0.16, 1.0);
uniform vec4 quiet_bottom = vec4(0.07, 0.07, 0.07, 1.0);

// How much background detail may show at a screen position (SCREEN_UV): 1 above the band,
// easing to 0 across it.
float background_presence(vec2 screen_uv) {
  float upper = clutter_fade.x;
  float lower = max(clutter_fade.y, upper + 0.018);
  float t = clamp((screen_uv.y - upper) / (lower - upper), 0.0, 1.0);
  return 1.0 - t * t * (3.0 - 2.0 * t);
}

// The calm backdrop colour there: the look's top colour at the top of the screen easing into
// its bottom colour at the bottom.
vec3 quiet_background(vec2 screen_uv) {
  float t = clamp(screen_uv.y, 0.0, 1.0);
  return mix(quiet_top.rgb, quiet_bottom.rgb, t * t * (3.0 - 2.0 * t));
}

// A backdrop's own colour where detail may show, the quiet colour where it may not.
vec3 clarity_blend(vec3 detail, vec2 screen_uv) {
  return mix(quiet_background(screen_uv), detail, background_presence(screen_uv));
}
