// The juice rings drawn by their shader against the antialiased polylines it stands in for:
// rings at several ages and sizes at once (each finds its own values), over a light and a dark
// board, through the fade of their parent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "feedback/nodes/juice_rings.hpp"
#include "material_canvas.hpp"

namespace feedback {
namespace {

constexpr int kW = 400, kH = 400;
constexpr float kFade = 0.8f;

// The rings of `model` painted by the polylines.
class PolylineRings : public engine::Node2D {
 public:
  explicit PolylineRings(const JuiceFX& model) : model_(model) {}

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

}  // namespace
}  // namespace feedback
