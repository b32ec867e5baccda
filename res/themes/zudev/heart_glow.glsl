// The clay score heart's glow, drawn as the flat heart's 420 x 360 rectangle above the clay
// scene and below the score digits: a soft pink bloom behind the three clay forms that breathes
// with the beat, brightens with the combo's energy and flares with a hit. It leaves the middle
// nearly clear so the forms read through it.
uniform vec2 canvas_size = vec2(420.0, 360.0);
uniform vec4 tint = vec4(0.937, 0.251, 0.545, 1.0);
uniform float energy = 0.0;
uniform float pulse = 0.0;
uniform float hit = 0.0;

void fragment() {
  vec2 p = LOCAL_POSITION - 0.5 * canvas_size;
  // Heart-ish falloff: wider at the lobes, tapering to the tip below.
  vec2 q = vec2(abs(p.x) * 1.05, p.y * 1.15 - abs(p.x) * 0.35);
  float d = length(q) / (0.5 * canvas_size.y);
  float bloom = exp(-d * d * (4.2 - 1.2 * pulse));
  float core = smoothstep(0.10, 0.32, d);
  float strength = (0.10 + 0.22 * energy + 0.10 * pulse * energy + 0.25 * hit) * core;
  COLOR = vec4(tint.rgb, clamp(bloom * strength, 0.0, 0.65) * VERTEX_COLOR.a);
}
