// The puddles cleared blocks leave on the tray. Each tile covers one cell (or a cell of the rim
// around the board) and draws the stains of its 3 x 3 neighbourhood from the stain image:
// rows 0-7 colour (linear) and opacity, rows 8-15 centre x, z, radius and growth, rows 16-23
// form index and mixing toward the board colour. Tiles follow the tray's relief exactly.
#include "themes/zudev/board_surface"
#include "themes/zudev/board_colour"
#include "themes/zudev/combo_colour"
uniform sampler2D stamps;
uniform float z_step = 1.0692140355;
uniform sampler2D normal_atlas;
uniform sampler2D roughness_atlas;
uniform srgb_sampler2D board_photo;

ivec2 stain_cell() {
  return ivec2(int(floor((INSTANCE_CUSTOM.x + 4.16) / 1.04)), int(floor((INSTANCE_CUSTOM.y + 4.0 * z_step) / z_step)));
}

void vertex() {
  // The grid lines around where the puddles of the neighbourhood reach: the quads beyond them
  // show nothing, so their vertices are pulled onto those lines and the quads drawn are the
  // tile's own, unchanged. A tile no puddle reaches leaves the picture. Tiles are 8 x 8 quads
  // of a cell's size; a puddle reaches no farther from its centre than its radius x growth x
  // 0.66 (its wet edge at the widest wobble) plus the grain's 0.03.
  vec2 tile_half = vec2(0.52, 0.5 * z_step), tile_step = vec2(0.13, z_step / 8.0);
  vec2 lo = vec2(1e4), hi = vec2(-1e4);
  for (int k = 0; k < 9; ++k) {
    ivec2 c = stain_cell() + ivec2(k % 3 - 1, k / 3 - 1);
    ivec2 inside = clamp(c, ivec2(0), ivec2(7));
    if (c == inside && texelFetch(stamps, inside, 0).a > 0.0) {
      vec4 shape = texelFetch(stamps, inside + ivec2(0, 8), 0);
      float reach = 0.66 * shape.z * shape.w + 0.04;
      vec2 centre = shape.xy - INSTANCE_CUSTOM.xy;
      lo = min(lo, centre - reach);
      hi = max(hi, centre + reach);
    }
  }
  vec2 first = clamp(floor((lo + tile_half) / tile_step), 0.0, 8.0);
  vec2 last = clamp(ceil((hi + tile_half) / tile_step), 0.0, 8.0);
  vec2 line = floor((VERTEX.xz + tile_half) / tile_step + 0.5);
  vec2 kept = clamp(line, first, last);
  if (kept.x != line.x) VERTEX.x = kept.x * tile_step.x - tile_half.x;
  if (kept.y != line.y) VERTEX.z = kept.y * tile_step.y - tile_half.y;
  vec3 world = (MODEL_MATRIX * vec4(VERTEX, 1.0)).xyz;
  VERTEX.y += clay_board_height(world.xz);
  if (any(greaterThanEqual(first, last))) POSITION = vec4(2.0, 2.0, 2.0, 1.0);
}

void fragment() {
  vec3 rgb = vec3(0.0);
  float cover = 0.0;
  vec2 grain = texture(normal_atlas, VERTEX.xz * 0.21).xy * 2.0 - 1.0;
  ivec2 centre = stain_cell();
  for (int k = 0; k < 9; ++k) {
    ivec2 c = centre + ivec2(k % 3 - 1, k / 3 - 1);
    ivec2 inside = clamp(c, ivec2(0), ivec2(7));
    vec4 colour = texelFetch(stamps, inside, 0);
    // A block rather than `continue`: the rasteriser skips a block no pixel of a batch takes,
    // but runs what follows a `continue` for every pixel.
    if (c == inside && colour.a > 0.0) {
      vec4 shape = texelFetch(stamps, inside + ivec2(0, 8), 0);
      vec4 mixing = texelFetch(stamps, inside + ivec2(0, 16), 0);
      vec2 offset = VERTEX.xz - shape.xy;
      float distance = length(offset);
      // A puddle's edge wanders with the form that left it: lobes of two and three, turned by
      // the form (trigonometry by polynomials of the direction, cheap on the rasteriser).
      vec2 dir = offset / max(distance, 1e-4);
      float turn = 1.3 * mixing.x;
      vec2 axis = vec2(cos(turn), sin(turn));
      float u = dot(dir, axis), w = dir.x * axis.y - dir.y * axis.x;
      float wobble = 0.09 * (4.0 * u * u * u - 3.0 * u) + 0.06 * (u * u - w * w) + 0.05 * (3.0 * w - 4.0 * w * w * w);
      // The radius bounds the puddle's reach; its wet edge lies a little past half of it.
      float r = 0.55 * shape.z * shape.w * (1.0 + wobble) + 0.03 * grain.x;
      float a = (1.0 - smoothstep(r - 0.06, r, distance)) * colour.a;
      rgb = mix(rgb, mix(colour.rgb, board_tint.rgb, mixing.y), a);
      cover = max(cover, a);
    }
  }
  // The tray's own shading shows through the wet clay.
  vec3 tray = texture(board_photo, clay_receiver_uv(VERTEX)).rgb;
  float shade = clamp(dot(tray, vec3(0.333)) / 0.86, 0.5, 1.15);
  ALBEDO = rgb * shade;
  ALPHA = cover * 0.94;
  NORMAL_MAP = normalize(vec3(grain * 0.35, 1.0)) * 0.5 + 0.5;
  ROUGHNESS = mix(0.62, texture(roughness_atlas, VERTEX.xz * 0.21).r, 0.4) - 0.2;
  SPECULAR = 0.55;
}
