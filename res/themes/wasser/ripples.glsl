// The water look's ripple events, as the tile and floor materials see them: the last four
// disturbances of the water (x, y in screen coordinates, age in seconds, and the strength it
// has left at that age, worked out by the CPU once a frame: WaterArt::sync_ripples). An empty
// entry has no strength; an entry whose age is still negative has not started.
uniform vec4 ripple_events[4];

// The rings of every started event at a screen point: a signed wave around each front.
float water_ripples(vec2 s) {
  float aspect = SCREEN_PIXEL_SIZE.x / max(SCREEN_PIXEL_SIZE.y, 1e-6);
  float sum = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec4 e = ripple_events[i];
    // Blocks rather than `continue`: the rasteriser skips a block no pixel of a batch takes, but
    // runs what follows a `continue` for every pixel.
    if (e.w > 0.0 && e.z >= 0.0) {
      vec2 d = s - e.xy;
      d.y *= aspect;
      float front = 0.05 + e.z * 0.34;
      float x = (length(d) - front) / 0.045;
      // More than 4.5 widths off the front a ring adds less than 2e-9: no pixel can show it.
      if (abs(x) <= 4.5) sum += exp(-x * x) * sin(x * 4.2) * e.w;
    }
  }
  return sum;
}
