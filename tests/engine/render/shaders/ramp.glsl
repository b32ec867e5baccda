// Shared helper pulled in by the include test.
#include "./ramp_inner.glsl"
float ramp(float x) { return clamp(x * ramp_gain(), 0.0, 1.0); }
