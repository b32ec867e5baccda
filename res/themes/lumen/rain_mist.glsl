// A faint mist drifting over a wet board: two slow layers of soft value noise, strongest in the
// rectangle's middle. `clock` is the rain clock in seconds, `intensity` 0.002 to 0.076.
uniform float clock = 0.0;
uniform float intensity = 0.0;
// The room's ambient (its canvas modulation), taken here: no light reaches the mist, and drawn
// unshaded it skips the lights' pass, which cost the rectangle more than its noise.
uniform vec4 ambient = vec4(1.0);

float mist_hash(vec2 p) {
  return fract(sin(dot(p, vec2(41.3, 289.1))) * 43758.5453);
}

float mist_noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = mist_hash(i);
  float b = mist_hash(i + vec2(1.0, 0.0));
  float c = mist_hash(i + vec2(0.0, 1.0));
  float d = mist_hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

void fragment() {
  float t = mod(clock, 3600.0);
  float n = mist_noise(UV * 4.0 + vec2(t * 0.031, t * 0.012)) * 0.6 +
            mist_noise(UV * 9.0 - vec2(t * 0.047, -t * 0.021)) * 0.4;
  vec2 c = UV - 0.5;
  float middle = 1.0 - smoothstep(0.25, 0.5, max(abs(c.x), abs(c.y)));
  COLOR = vec4(vec3(0.80, 0.84, 0.90) * ambient.rgb, intensity * n * middle * 1.6 * ambient.a);
}
