// The board's height field: a rounded well per cell (floor 0.015) between walls and a rim at
// 0.17, the same surface the receiver mesh is built from. p is world (x, z).
float clay_board_height(vec2 p) {
  const float row = 1.0692140355;
  if (abs(p.x) > 4.16 || abs(p.y) > 4.0 * row) return 0.17;
  vec2 o = vec2(mod(p.x + 4.16, 1.04) - 0.52, mod(p.y + 4.0 * row, row) - 0.5 * row);
  vec2 q = abs(o) - vec2(0.499, 0.48 * row) + 0.155;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 0.155;
  return 0.17 - 0.155 * (1.0 - smoothstep(-0.15, 0.012, d));
}

// Where the tray photo is sampled for a surface point at world (x, h, z).
vec2 clay_receiver_uv(vec3 world) {
  const float depth = 1.0692140355 * 1285.0 / 137.0;
  const float origin_z = -(662.5 / 1285.0 - 0.5) * depth;
  float slide = 0.2386837 * (world.y - 0.015);
  return vec2((world.x + 0.020) / 10.047 + 0.5, (world.z - slide - origin_z) / depth + 0.5);
}
