#pragma once
// The clay tile and wall programs' steps on the CPU, for drawing tests: the same formulas in
// floats, with the textures replaced by the constant texel each test uploads, so a pixel of
// the GPU picture can be compared with the same pixel worked out here.

#include <array>

namespace themes::clay_reference {

using Vec2 = std::array<float, 2>;
using Vec3 = std::array<float, 3>;
using Vec4 = std::array<float, 4>;

float smooth(float a, float b, float x);
// The rounded-box distance both programs share.
float box(Vec2 p, Vec2 b, float r);

// What one tile draw reads: its uniforms, the vertex (or instance) values, and the constant
// texels of the three textures (0 to 1 per channel, as sampled).
struct TileInputs {
  float identity = 0.0f;  // k, after `seed` + 23 x custom x instanced
  float pressure = 0.0f;  // s
  float airborne = 0.0f;
  Vec4 ink{1, 1, 1, 1};
  Vec3 receiver{0.2f, 0.4f, 0.35f};
  float grain = 0.5f;           // red of `grain_tex`
  float relief = 0.55f;         // red of `relief_tex`
  Vec3 normal{0.5f, 0.5f, 1};   // rgb of `grain_normal`
};

// The lump's body distance at the quad coordinate u (0 to 1 across the quad).
float tile_distance(const TileInputs& in, Vec2 u);

struct TilePixel {
  Vec4 colour;       // straight alpha, before the 8-bit target rounds it
  float distance;    // d of step 6
  float aa_width;    // w of step 7
  float diffuse;     // D of step 14
  float mix_weight;  // the clamp of step 15: how far the body goes from shade to ink
  Vec2 rim_direction;  // e of step 8
};
// The pixel at u of a quad drawn `quad_pixels` pixels wide and high, unrotated (its screen
// derivatives are one pixel's step of u).
TilePixel tile_pixel(const TileInputs& in, Vec2 u, float quad_pixels);

// The wall program's uniforms and constant texels.
struct WallInputs {
  Vec2 extent{720, 1280};
  Vec2 wall_offset{51, 212};
  Vec4 board_rect{35, 226, 590, 590};
  float floor_layer = 0.0f;
  float board_visible = 1.0f;
  float clock = 0.0f;
  float motion = 1.0f;
  float energy = 0.0f;
  Vec3 top{0.82f, 0.90f, 0.87f};
  Vec3 bottom{0.66f, 0.80f, 0.77f};
  float relief = 0.55f;
  Vec3 normal{0.5f, 0.5f, 1};
};

// `sculpt`: the wall's height at a point in wall units.
float sculpt(const WallInputs& in, Vec2 x);
// The lamp direction of step 6.
Vec3 lamp(const WallInputs& in);
// The wall's colour at the quad coordinate u (opaque).
Vec3 wall_colour(const WallInputs& in, Vec2 u);

}  // namespace themes::clay_reference
