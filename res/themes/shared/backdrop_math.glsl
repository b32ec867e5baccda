// Cheap stand-ins for the transcendental functions a full-screen backdrop would otherwise run
// for every pixel: on a software rasteriser each sin or exp costs as much as a dozen additions.

// A smooth wave in -1..1 with the period and phase of sin(x) (a cubic through each half-wave).
float wave(float x) {
  float t = fract(x * 0.15915494 + 0.25);
  float k = 1.0 - 4.0 * abs(t - 0.5);  // a triangle in -1..1
  return k * (1.5 - 0.5 * k * k);
}

// A soft round spot: 1 at its centre, 0.25 at distance r, fading like exp(-d²/r²) but cheaper.
float spot(vec2 d, float r) {
  float q = dot(d, d) / (r * r);
  float f = 1.0 / (1.0 + q);
  return f * f;
}

// A soft band around 0: 1 at x = 0, 0.25 at |x| = 1.
float band(float x) {
  float f = 1.0 / (1.0 + x * x);
  return f * f;
}

// A saturated hue (0..1 round the colour wheel).
vec3 hue(float h) {
  return clamp(abs(fract(h + vec3(0.0, 0.6666667, 0.3333333)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
}
