// The juice rings drawn by their shader against the antialiased polylines it stands in for:
// rings at several ages and sizes at once (each finds its own values), over a light and a dark
// board, through the fade of their parent, and giving way near the tray with the layer's fade.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "feedback/nodes/juice_layer.hpp"
#include "feedback/nodes/juice_rings.hpp"
#include "material_canvas.hpp"

namespace feedback {
namespace {

constexpr int kW = 400, kH = 400;
constexpr float kFade = 0.8f;

// What the game's effect layers wear near the tray: their alpha times the background presence
// of the band `from` to `to` (screen heights).
std::shared_ptr<engine::ShaderMaterial> tray_fade(float from, float to) {
  auto fade = std::make_shared<engine::ShaderMaterial>(engine::Shader::from_source(
      "#include \"themes/shared/background_clarity\"\n"
      "void fragment() { COLOR.a *= background_presence(SCREEN_UV); }\n",
      "tray_fade"));
  fade->set_unshaded(true);
  fade->set_shader_parameter("clutter_fade", engine::Vector2(from, to));
  return fade;
}

// The rings of `model` painted by the polylines, in the material of their parent.
class PolylineRings : public engine::Node2D {
 public:
  explicit PolylineRings(const JuiceFX& model) : model_(model) { set_use_parent_material(true); }

 protected:
  void _draw() override {
    for (const JuiceRing& ring : model_.rings()) paint_ring_polylines(*this, ring);
  }

 private:
  const JuiceFX& model_;
};

TEST(JuiceRingShader, MatchesThePolylinesAtEveryAge) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  for (const double age : {0.01, 0.06, 0.15, 0.3, 0.37}) {
    JuiceFX model(7);
    // Overlapping rings: the later one blends over the earlier, as the polylines did.
    model.ring({{150, 160}, Color(0.95f, 0.35f, 0.55f, 1.0f), 70.0f});
    model.ring({{235, 230}, Color(0.25f, 0.80f, 0.95f, 1.0f), 49.0f});
    model.update(age);
    ASSERT_EQ(model.rings().size(), 2u);
    for (const Color board : {Color(0.92f, 0.90f, 0.95f, 1.0f), Color(0.10f, 0.08f, 0.16f, 1.0f)}) {
      engine::Node2D shaded_root, lined_root;
      auto* shaded_holder = shaded_root.make_child<engine::Node2D>();
      auto* lined_holder = lined_root.make_child<engine::Node2D>();
      shaded_holder->set_modulate(Color(1, 1, 1, kFade));
      lined_holder->set_modulate(Color(1, 1, 1, kFade));
      auto* rings = shaded_holder->make_child<JuiceRings>(model);
      ASSERT_NE(rings->get_material(), nullptr);
      lined_holder->make_child<PolylineRings>(model);

      const engine::Image want = plinvor_test::render_offscreen(lined_root, kW, kH, board);
      const engine::Image got = plinvor_test::render_offscreen(shaded_root, kW, kH, board);
      const int worst = plinvor_test::largest_difference(got, want);
      // The polylines round to the target's levels after each layer; the shader blends once.
      EXPECT_LE(worst, 3) << "age " << age;
    }
  }
}

TEST(JuiceRingShader, FadesAcrossTheTrayBandAsThePolylinesDid) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  JuiceFX model(7);
  model.ring({{200, 200}, Color(0.95f, 0.35f, 0.55f, 1.0f), 90.0f});
  model.update(0.2);
  const Color board(0.10f, 0.08f, 0.16f, 1.0f);
  engine::Node2D shaded_root, lined_root;
  auto* shaded_holder = shaded_root.make_child<engine::Node2D>();
  auto* lined_holder = lined_root.make_child<engine::Node2D>();
  // The band runs through the ring: its top in full, its bottom gone.
  shaded_holder->set_material(tray_fade(0.35f, 0.65f));
  lined_holder->set_material(tray_fade(0.35f, 0.65f));
  shaded_holder->make_child<JuiceRings>(model);
  lined_holder->make_child<PolylineRings>(model);
  const engine::Image want = plinvor_test::render_offscreen(lined_root, kW, kH, board);
  const engine::Image got = plinvor_test::render_offscreen(shaded_root, kW, kH, board);
  EXPECT_LE(plinvor_test::largest_difference(got, want), 3);
}

TEST(JuiceRingShader, NothingOfTheLayerShowsBelowTheTrayBand) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const Color board(0.22f, 0.18f, 0.20f, 1.0f);
  engine::Node2D empty;
  const engine::Image bare = plinvor_test::render_offscreen(empty, kW, kH, board);
  // A fresh pickup ring and a burst of sparks, all below the band.
  engine::Node2D root;
  auto* juice = root.make_child<JuiceLayer>(5);
  juice->set_material(tray_fade(0.0f, 0.05f));
  juice->ring({{200, 260}, Color(0.8f, 0.5f, 0.9f, 1.0f), 42.0f});
  BurstRequest sparks;
  sparks.origin = {200, 260};
  sparks.tint = Color(1.0f, 0.9f, 0.4f, 1.0f);
  sparks.count = 12;
  juice->burst(sparks);
  ASSERT_FALSE(juice->model().rings().empty());
  ASSERT_FALSE(juice->model().particles().empty());
  const auto shown = [&] {
    return plinvor_test::largest_difference(plinvor_test::render_offscreen(root, kW, kH, board),
                                            bare);
  };
  EXPECT_EQ(shown(), 0);
  // Without the fade the same layer shows.
  juice->set_material(nullptr);
  EXPECT_GT(shown(), 20);
}

}  // namespace
}  // namespace feedback
