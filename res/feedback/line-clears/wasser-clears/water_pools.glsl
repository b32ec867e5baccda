// The water clear's pools, as the sheet and the lettering read them: up to three rotated
// ellipses in sheet space (-1..1 across the sheet, y downwards). current[0..2] are the pools
// (centre x, y, half-width, half-height), current[3].xyz their rotations; a pool without size
// is not there.
uniform vec4 current[4];
uniform float phase = 0.0;

// How deep in the water a sheet point lies: 1 well inside a pool, 0 outside every pool.
float water_depth(vec2 q) {
  float depth = 0.0;
  for (int i = 0; i < 3; ++i) {
    vec4 pool = current[i];
    // A block rather than `continue`: the rasteriser skips a block no pixel takes, but runs
    // what follows a `continue` for every pixel.
    if (pool.z > 0.0 && pool.w > 0.0) {
      float angle = i == 0 ? current[3].x : (i == 1 ? current[3].y : current[3].z);
      vec2 d = q - pool.xy;
      float c = cos(angle);
      float s = sin(angle);
      d = vec2(c * d.x + s * d.y, -s * d.x + c * d.y) / pool.zw;
      float e = length(d);
      depth = max(depth, 1.0 - smoothstep(0.62, 1.0, e));
    }
  }
  return depth;
}
