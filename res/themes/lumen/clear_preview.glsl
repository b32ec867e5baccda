// The halos of the rows and columns a held piece would complete. The quad's vertex colour is
// data: blue 1 a whole line (red 0 a row, 1 a column); below 1 a cell, red and green its column
// and row over 8 (a phase across the board), blue 0.25 its row complete, 0.5 its column, 0.75
// both. In every quad the cell or line itself covers 0.1 to 0.9 across; the margin is the halo.
uniform bool animate = true;

void fragment() {
  vec4 data = VERTEX_COLOR;
  bool line = data.b > 0.99;
  vec2 uv = UV;
  vec3 warm = vec3(1.0, 0.90, 0.72);
  float alpha;
  if (line) {
    // A soft band around the whole line, thickest along its middle.
    float across = data.r < 0.5 ? uv.y : uv.x;
    float inside = 1.0 - smoothstep(0.0, 0.12, abs(across - 0.5) - 0.4);
    float rim = exp(-pow((abs(across - 0.5) - 0.4) / 0.05, 2.0));
    alpha = 0.05 * inside + 0.20 * rim;
  } else {
    vec2 p = abs(uv - 0.5);
    float box = max(p.x, p.y);
    float face = 1.0 - smoothstep(0.36, 0.42, box);
    float rim = exp(-pow((box - 0.4) / 0.045, 2.0));
    float phase = data.r + data.g;
    float pulse = animate ? 0.5 + 0.5 * sin(TIME * 5.2 - phase * 6.2831) : 0.6;
    float both = data.b > 0.7 ? 1.35 : 1.0;
    alpha = (0.10 + 0.08 * pulse) * face * both + 0.30 * rim * (0.7 + 0.3 * pulse);
  }
  COLOR = vec4(warm, clamp(alpha, 0.0, 1.0));
}
