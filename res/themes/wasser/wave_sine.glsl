// The sine of the water's caustics and ripples, cheaper than the rasteriser's own (which
// reduces its argument in extended precision and works out a sine and a cosine polynomial for
// every pixel): the turn folded into -0.5..0.5 and one odd polynomial, within 7e-6 of the sine
// (a 300th of a level).
float water_sin(float x) {
  float t = x * 0.15915494;
  t -= floor(t + 0.5);
  float t2 = t * t;
  return t * (6.2830557 +
               t2 * (-41.331211 + t2 * (81.366749 + t2 * (-74.477586 + t2 * 32.780536))));
}

float water_cos(float x) {
  return water_sin(x + 1.5707963);
}
