// The combo paint's stamp brush, drawn over a whole mask target: the mask before this bake with
// this bake's blots laid over it, each grown in to `morph_amount` (complete at 1).
//
// The mask's channels, which themes/zudev/combo_colour reads back:
//   r  coverage, 0 to 1 (soft at a blot's rim)
//   g  the blot's code / 23: pigment + 3 x activity step, so the surfaces pick the palette entry
//   b  high byte of the blot's birth time, a  its low byte (paint clock as a 16-bit fraction
//      of 256 s)
// A later blot takes the code and birth wherever it covers more than half.
uniform sampler2D previous_mask;
uniform vec2 logical_extent = vec2(664.0, 1230.0);
uniform vec4 shapes[6];   // centre x, centre y, radius (layout units), roundness
uniform vec4 styles[6];   // angle, size class, rim softness, lobe phase
uniform vec4 colours[6];  // code / 23, birth high / 255, birth low / 255, 1
uniform int stamp_count = 0;
uniform float paint_clock = 0.0;
uniform vec2 dry_birth = vec2(0.0);  // birth high / 255, low / 255 of a blot one wet second old
uniform float morph_amount = 1.0;

const vec2 MASK_SIZE = vec2(768.0, 1536.0);

// A squashed clay blot: a circle with three soft lobes turned by the stamp's angle; larger
// classes get a fourth, finer ripple so big blots do not read as discs.
float blot(vec2 p, vec4 shape, vec4 style, float grow) {
  vec2 d = p - shape.xy;
  float a = atan(d.y, d.x) - style.x;
  float lobes = 0.07 * sin(3.0 * a) + 0.025 * style.y * sin(5.0 * a + style.w);
  float edge = shape.z * shape.w * (1.0 + lobes) * grow;
  float soft = 3.0 * style.z + 0.02 * shape.z;
  return 1.0 - smoothstep(edge - soft, edge, length(d));
}

void fragment() {
  vec2 uv = LOCAL_POSITION / MASK_SIZE;
  vec4 mask = texture(previous_mask, uv);
  // A blot half the clock's round old is dated back to one wet second ago, so the 256 s clock
  // never comes round to its birth and shows it wet minutes later. Bakes of a paint on show come
  // well within 128 s of each other, so every blot passes here; younger ones keep their birth,
  // and the edges where the sampler blends two births stay as they were.
  float birth = (floor(mask.b * 255.0 + 0.5) * 256.0 + floor(mask.a * 255.0 + 0.5)) / 65535.0 * 256.0;
  if (mod(paint_clock - birth + 256.0, 256.0) >= 128.0) mask.ba = dry_birth;
  vec2 p = uv * logical_extent;
  float t = clamp(morph_amount, 0.0, 1.0);
  // Grows quickly and settles with a slight overshoot, like a pressed lump spreading.
  float grow = t * (1.0 + 0.12 * sin(t * 3.14159)) ;
  for (int i = 0; i < 6; ++i) {
    if (i >= stamp_count) break;
    // Past the farthest lobe a blot covers nothing. A block rather than `continue`: the
    // rasteriser skips a block no pixel of a batch takes, but runs what follows a `continue`
    // for every pixel.
    vec4 shape = shapes[i];
    float reach = shape.z * shape.w * (1.08 + 0.025 * abs(styles[i].y)) * grow;
    if (distance(p, shape.xy) < reach) {
      float cover = blot(p, shape, styles[i], grow);
      if (cover > 0.5) mask.gba = colours[i].rgb;
      mask.r = max(mask.r, cover);
    }
  }
  COLOR = mask;
}
