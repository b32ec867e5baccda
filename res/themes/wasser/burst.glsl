// The water look's pops, droplets and rings, drawn from INSTANCE_CUSTOM: (progress, kind, and
// two values of the kind's own). A pop's are the cosine and sine of its splash's turn (a still
// pop under reduced motion has a kind of its own and needs none). A ring is drawn in sixteen pieces round its band (water::Burst::
// append_instances), each a quad whose x runs along the piece's middle from its third value to
// its fourth (shares of the radius) and whose y runs across it. A pop is a splash that opens and
// thins out (a short still flash under reduced motion), a droplet a small drop of tinted water
// with a highlight, a ring a thin wave running out over the board. Nothing shows while the
// progress is still negative.
uniform float clock = 0.0;
uniform float motion = 0.0;

void fragment() {
  float f = INSTANCE_CUSTOM.x;
  if (f < 0.0) discard;
  float kind = INSTANCE_CUSTOM.y;
  vec2 p = 2.0 * UV - 1.0;
  if (kind > 0.75) {
    // Along and across the piece's middle; a pixel is the piece's only within its sixteenth of
    // the turn (the tangent of half of it), so no pixel is drawn by two pieces.
    float along = INSTANCE_CUSTOM.z + (INSTANCE_CUSTOM.w - INSTANCE_CUSTOM.z) * UV.x;
    float across = INSTANCE_CUSTOM.w * 0.19509032 * p.y;
    if (across < -0.19891237 * along || across >= 0.19891237 * along) discard;
    p = vec2(along, across);
  }
  float r = length(p);
  // Outside the round there is nothing to draw.
  if (r > 1.0) discard;
  // A ring's band runs from its pieces' inner reach, a sixteenth's half-turn off their middle
  // (its cosine), to their outer one: beyond, its wave is too faint to show.
  if (kind > 0.75 && (r * 0.98078528 < INSTANCE_CUSTOM.z || r > INSTANCE_CUSTOM.w)) discard;
  vec3 tint = VERTEX_COLOR.rgb;
  bool ring = kind > 0.75, droplet = kind > 0.25 && !ring;
  bool still = kind > 0.0625 && kind < 0.25, pop = kind < 0.0625;
  float u = 1.0 - f;
  // The rasteriser runs every kind's code for every pixel, so each kind only picks its values
  // and one formula draws them all: a Gaussian round a front (a pop's splash, a ring's wave; a
  // droplet's is its highlight, a spot to the upper left) and a filled share inside an edge (a
  // pop's disc within its front, a still pop's flash, a droplet's body).
  float front = ring ? 0.12 + 0.86 * (1.0 - u * u) : 0.25 + 0.7 * sqrt(f);
  float width = ring ? 0.018 + 0.03 * f : 0.07 + 0.12 * u;
  // sin(7 a + turn) at the pixel's direction a, without an arctangent: the seventh power of
  // (cos a, sin a), turned by the CPU's cosine and sine of the pop's turn.
  vec2 z = p / max(r, 1e-6);
  vec2 z2 = vec2(z.x * z.x - z.y * z.y, 2.0 * z.x * z.y);
  vec2 z3 = vec2(z2.x * z.x - z2.y * z.y, z2.x * z.y + z2.y * z.x);
  vec2 z4 = vec2(z2.x * z2.x - z2.y * z2.y, 2.0 * z2.x * z2.y);
  vec2 z7 = vec2(z4.x * z3.x - z4.y * z3.y, z4.x * z3.y + z4.y * z3.x);
  float wobble = ring ? 0.0 : 0.04 * (z7.y * INSTANCE_CUSTOM.z + z7.x * INSTANCE_CUSTOM.w);
  float e = (r + wobble - front) / width;
  vec2 hl = p - vec2(-0.3, -0.35);
  float g = exp(-(droplet ? dot(hl, hl) * 14.0 : e * e));
  float fill = 1.0 - smoothstep(still ? 0.3 : droplet ? 0.78 : 0.0,
                                still ? 0.75 : droplet ? 0.98 : front, r);
  float wave_share = ring ? u * 0.55 : pop ? u * 0.85 : 0.0;
  float fill_share = pop ? u * u * 0.35
                   : still ? u * 0.6
                   : droplet ? (1.0 - smoothstep(0.6, 1.0, f)) * 0.9
                             : 0.0;
  float alpha = g * wave_share + fill * fill_share;
  vec3 colour = mix(tint, vec3(1.0), ring ? 0.5 : droplet ? 0.25 + 0.6 * g : still ? 0.0 : 0.35);
  COLOR = vec4(colour, clamp(alpha, 0.0, 1.0) * VERTEX_COLOR.a);
}
