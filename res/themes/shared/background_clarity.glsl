// Background clarity: keeps the stretch between the board and the tray calm. `clutter_fade` is
// the band as normalised screen heights (x where it begins, y where it ends, top = 0); above it
// background detail shows in full, across it detail gives way, below it (the tray) none shows.
uniform vec2 clutter_fade = vec2(0.72, 0.85);
uniform vec4 quiet_top;
uniform vec4 quiet_bottom;

// How much background detail may show at a screen position (SCREEN_UV).
float background_presence(vec2 screen_uv) {
  float upper = clutter_fade.x;
  float lower = max(clutter_fade.y, upper + 0.018);
  float t = clamp((screen_uv.y - upper) / (lower - upper), 0.0, 1.0);
  return 1.0 - t * t * (3.0 - 2.0 * t);
}

// The calm backdrop colour there: the look's top colour at the top of the screen, its bottom
// colour at the bottom.
vec3 quiet_background(vec2 screen_uv) {
  float t = clamp(screen_uv.y, 0.0, 1.0);
  return mix(quiet_top.rgb, quiet_bottom.rgb, t * t * (3.0 - 2.0 * t));
}
