// One blossom filling its square: five rounded petals about a small centre, each petal a
// little lighter at its tip with a soft crease along its middle, a darker ring and a warm dot
// at the heart, all in the draw colour and faded by its alpha. Petal edges are antialiased by
// their own distance, so the blossom stays smooth at any size.

const float PETALS = 5.0;
const float TAU = 6.28318530718;

void fragment() {
  vec2 p = (UV - 0.5) * 2.0;  // -1 to 1 over the square
  float r = length(p);
  float px = max(fwidth(r), 0.004);
  // No petal reaches past 0.94 from the middle, its edge softened by a pixel: beyond, nothing
  // shows, and the rasteriser skips a block of pixels that all leave here.
  if (r > 0.94 + px) discard;
  float a = atan(p.y, p.x);
  float sector = TAU / PETALS;
  // Angle from the middle of the nearest petal.
  float local = mod(a + 0.5 * sector, sector) - 0.5 * sector;
  // Each petal a rounded lobe: its radius falls off from its middle line.
  float across = local / (0.5 * sector);
  // |across|^6 as a cube of the square: the rasteriser's pow is a logarithm and an exponential.
  float across2 = across * across;
  float edge_r = 0.94 * (1.0 - 0.42 * across2) - 0.06 * across2 * across2 * across2;
  float petal = 1.0 - smoothstep(edge_r - px, edge_r + px, r);
  // A soft crease along each petal and a paler tip.
  float crease = exp(-across2 * 40.0) * smoothstep(0.15, 0.7, r);
  float tip = smoothstep(0.35, 0.9, r);
  vec3 base = VERTEX_COLOR.rgb;
  vec3 col = mix(base * 0.80, min(base * 1.08 + 0.06, vec3(1.0)), tip);
  col *= 1.0 - 0.16 * crease;
  // The heart: a darker ring and a warm dot.
  float ring = smoothstep(0.10, 0.16, r) * (1.0 - smoothstep(0.20, 0.30, r));
  col = mix(col, base * 0.55, 0.55 * ring);
  float dot_ = 1.0 - smoothstep(0.11, 0.15, r);
  col = mix(col, vec3(0.95, 0.78, 0.40), dot_);
  // Darker seams where two petals meet.
  float seam = smoothstep(0.82, 1.0, abs(across)) * smoothstep(0.2, 0.5, r);
  col *= 1.0 - 0.25 * seam;
  COLOR = vec4(col, petal * VERTEX_COLOR.a);
}
