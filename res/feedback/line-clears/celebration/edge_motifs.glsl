// The celebration's edge motifs: each instance is one motif square (placed by its node), drawn
// in the tint as the motif's shape with a faint round glow around it. The instance colour's
// alpha is the motif's own brightness on its cycle.
uniform vec2 extent = vec2(660.0, 1280.0);
uniform float clock = 0.0;
uniform float opacity = 0.0;
uniform vec4 tint = vec4(1.0, 1.0, 1.0, 1.0);
uniform float has_motif = 0.0;
uniform sampler2D motif;

void fragment() {
  float r = length(UV - vec2(0.5)) * 2.0;
  float glow = 1.0 - smoothstep(0.46, 1.0, r);
  float shape = has_motif > 0.5 ? texture(motif, UV).a : 0.0;
  COLOR = vec4(tint.rgb, tint.a * opacity * VERTEX_COLOR.a * max(shape, 0.17 * glow));
}
