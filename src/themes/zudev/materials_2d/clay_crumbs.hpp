#pragma once
// `ClayCrumbs`, the pool "ClayCrumbPool": small crumbs of clay in 2D, each one instance of the
// 88-unit clay quad under one clay tile material, so every crumb is a tiny lump whose shape and
// squeeze vary by its identity. `stamp` scatters slow crumbs around a point (a board clear);
// `spray` throws one fast crumb that falls and comes to rest (a placement throws several). No
// crumb lives longer than 0.72 s. The game makes one pool at every start, whatever the look; its
// material (and so the clay art) is made with its first crumb.
//
// The 192 instances and their data are allocated once; every frame rewrites the live crumbs'
// places and hands the whole array over in one piece. The update runs only while crumbs live
// and steps at most 0.05 s a frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/os/rng.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/shader_material.hpp"

namespace themes {

class ClayCrumbs final : public engine::InstancedQuads {
 public:
  static constexpr int LIMIT = 192;
  static constexpr std::uint64_t SEED = 53619;
  static constexpr double STEP_CAP = 0.05;
  static constexpr int DRAW_ORDER = 10;  // Z_CLEAR_GHOST

  // One crumb, in the game node's units (y downwards).
  struct Crumb {
    engine::Vector2 p;   // centre
    engine::Vector2 v;   // units per second
    double age = 0.0;    // seconds, in capped frame steps
    double life = 0.0;   // removed when its age reaches it
    float size = 0.0f;   // scale of the 88-unit quad at birth
    float angle = 0.0f;  // radians, clockwise on screen
    float spin = 0.0f;   // radians per second
    engine::Color tint;  // its red, green and blue are drawn
    int seed = 0;        // the caller's identity; modulo 23 it is the lump's identity
    bool spray = false;
  };

  ClayCrumbs();

  // `amount` slow crumbs around `point`, the k-th with the identity 3k.
  void stamp(engine::Vector2 point, engine::Color tint, int amount = 5);
  // One fast crumb thrown out of `point`.
  void spray(engine::Vector2 point, engine::Color tint, int identity);

  // The live crumbs, oldest first; crumb i is drawn by instance i.
  const std::vector<Crumb>& particles() const { return particles_; }
  // Empty until the first crumb.
  const std::shared_ptr<engine::ShaderMaterial>& clay_material() const { return material_; }

 protected:
  void _process(double delta) override;

 private:
  // The six draws of a crumb, in their fixed order.
  struct Draws {
    engine::Vector2 direction;
    float speed, life, size, angle, spin;
  };
  Draws draw(float speed_lo, float speed_hi, float life_lo, float life_hi, float size_lo,
             float size_hi, float spin_max);
  // A crumb thrown from `point`: `reach` out along the drawn direction, lifted by `lift`.
  static Crumb from_draws(const Draws& d, engine::Vector2 point, float reach, float lift,
                          engine::Color tint, int identity);
  Crumb _crumb(engine::Vector2 point, engine::Color tint, int identity);
  void _add(Crumb crumb);
  void upload_instances();

  engine::Rng random_;
  std::vector<Crumb> particles_;
  std::vector<float> upload_;
  std::shared_ptr<engine::ShaderMaterial> material_;
};

// A tiny white texture for the clay quads of the pools: with a texture the quads carry their
// own 0 to 1 texture coordinate, which the clay program reads.
const std::shared_ptr<engine::Texture>& clay_quad_texture();

}  // namespace themes
