// The celebration's edge motifs: each instance is one motif square, drawn in the tint as the
// motif's shape with a faint round glow around it. Its place follows from its four numbers
// (offset, height, side, rate) and the clock, worked out here as by its node, which lays the
// square's corners there; the instance colour's alpha is the motif's brightness on its cycle.
uniform vec2 extent = vec2(660.0, 1280.0);
uniform float clock = 0.0;
uniform float opacity = 0.0;
uniform vec4 tint = vec4(1.0, 1.0, 1.0, 1.0);
uniform float has_motif = 0.0;
uniform sampler2D motif;

void fragment() {
  vec4 data = INSTANCE_CUSTOM;
  float drift = sin(clock * (0.75 + 0.73 * data.w) + 6.2831853 * data.x);
  float d = extent.x * (0.009 + 0.043 * data.x) * (0.91 + 0.18 * drift);
  vec2 centre = vec2(data.z < 0.5 ? d : extent.x - d, extent.y * data.y + 15.0 * drift);
  float side = 7.8 + 7.5 * data.w;
  vec2 uv = (LOCAL_POSITION - centre) / side + vec2(0.5);
  float r = length(uv - vec2(0.5)) * 2.0;
  float glow = 1.0 - smoothstep(0.46, 1.0, r);
  float shape = has_motif > 0.5 ? texture(motif, clamp(uv, 0.0, 1.0)).a : 0.0;
  COLOR = vec4(tint.rgb, tint.a * opacity * VERTEX_COLOR.a * max(shape, 0.17 * glow));
}
