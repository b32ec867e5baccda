// The Retro pixel overload: each particle is one LCD pixel over the board, drawn from
// INSTANCE_CUSTOM (life 0 to 1, a per-particle seed). Pixels blink on and off at the LCD's
// refresh, brighten with the combo's energy, and a clear's burst lights those near where it
// happened hot for a moment. The node sits at the board's centre, so the board's corner is at
// (-295, -295) here.
uniform float lcd_pitch = 4.111;
uniform vec2 clear_origin = vec2(295.0, 295.0);
uniform float opacity = 0.0;
uniform float energy = 0.0;
uniform float burst = 0.0;

float hash(float n) {
  return fract(sin(n) * 43758.5453);
}

void fragment() {
  float life = INSTANCE_CUSTOM.x;
  float seed = INSTANCE_CUSTOM.y;
  // Whole LCD ticks of the particle's life, about 0.038 s each.
  float tick = floor(life * 37.0);
  float lit = step(0.32, hash(seed * 97.3 + tick * 13.1));
  vec2 board = LOCAL_POSITION + vec2(295.0);
  float near = exp(-length(board - clear_origin) / (40.0 * max(lcd_pitch, 1.0)));
  float glow = clamp(0.30 + 0.55 * energy + burst * (0.35 + 0.9 * near), 0.0, 1.4);
  float life_fade = smoothstep(0.0, 0.10, life) * (1.0 - smoothstep(0.72, 1.0, life));
  // Lit LCD pixels, white-hot where a clear has just burst.
  vec3 hot = vec3(1.0, 0.949, 0.722);
  float heat = clamp(burst * (0.2 + 1.1 * near), 0.0, 1.0);
  vec3 colour = mix(hot, vec3(1.0), heat);
  float alpha = opacity * life_fade * mix(0.5, 1.0, lit) * clamp(0.6 + 0.4 * glow, 0.0, 1.0);
  COLOR = vec4(colour, alpha * VERTEX_COLOR.a);
}
