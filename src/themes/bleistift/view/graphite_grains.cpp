#include "themes/bleistift/view/graphite_grains.hpp"

#include <cmath>
#include <memory>

#include "engine/render/shader.hpp"
#include "themes/art/bleistift/pencil_art.hpp"

namespace themes {
namespace {

// Room round a disc for its soft edge (half a pixel), at any screen scale above a quarter.
constexpr float kDiscMargin = 2.0f;

struct Flake {
  engine::Vector2 corners[4];
  engine::Vector2 line_from, line_to;
  float opacity = 0.0f;
};

}  // namespace

// Drawn after the discs, as each flake was drawn over its shadow.
class GraphiteGrains::Flakes final : public engine::Node2D {
 public:
  std::vector<Flake> flakes;

 protected:
  void _draw() override {
    for (const Flake& f : flakes) {
      draw_colored_polygon(f.corners, engine::Color(0.25f, 0.22f, 0.20f, f.opacity * 0.85f));
      draw_line(f.line_from, f.line_to, engine::Color(0.55f, 0.50f, 0.44f, f.opacity * 0.60f),
                0.85f, true);
    }
  }
};

GraphiteGrains::GraphiteGrains() {
  set_name("GraphiteGrains");
  set_quad_size({1.0f, 1.0f});
  // The debris program, already built for the eraser's crumbs, draws discs too; the blank
  // picture gives the quad its UV.
  set_texture(PencilArt::blank());
  set_material(
      std::make_shared<engine::ShaderMaterial>(engine::Shader::load(PencilArt::ERASE_DEBRIS)));
  set_instance_count(pencil::MAX_GRAINS);
  set_visible_instance_count(0);
  flakes_ = add_child(std::make_unique<Flakes>());
}

void GraphiteGrains::show(std::span<const pencil::Grain> grains) {
  int discs = 0;
  flakes_->flakes.clear();
  const auto disc = [&](engine::Vector2 center, float radius, engine::Color color) {
    if (discs >= get_instance_count()) return;
    const float side = 2.0f * (radius + kDiscMargin);
    set_instance_transform(discs, engine::Transform2D::from_components(0.0f, {side, side}, center));
    set_instance_color(discs, color);
    set_instance_custom_data(discs, engine::Color(0.0f, radius, side, 0.0f));
    ++discs;
  };
  for (const pencil::Grain& g : grains) {
    if (g.age < 0.0) continue;
    const pencil::GrainPose pose = pencil::grain_pose(g);
    if (pose.opacity <= 0.0f) continue;
    if (!g.chip) {
      disc(pose.point, g.radius, engine::Color(0.27f, 0.23f, 0.20f, pose.opacity * 0.47f));
      continue;
    }
    disc(pose.ground + engine::Vector2{0.9f, 1.2f}, g.radius,
         engine::Color(0.22f, 0.18f, 0.15f, pose.opacity * (0.19f - 0.10f * (1.0f - pose.f))));
    const float a = g.angle + pose.f;
    const engine::Vector2 e{std::cos(a) * g.radius, std::sin(a) * g.radius};
    const engine::Vector2 n{-e.y, e.x};
    const engine::Vector2 p = pose.point;
    flakes_->flakes.push_back({{p + e, p + n * 0.56f, p - e * 0.81f + n * 0.24f,
                                p - n * 0.50f - e * 0.48f},
                               p - n * 0.38f,
                               p + e * 0.70f,
                               pose.opacity});
  }
  set_visible_instance_count(discs);
  flakes_->queue_redraw();
}

}  // namespace themes
