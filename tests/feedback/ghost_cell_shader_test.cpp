// The drop ghost drawn by its cell shader against the style boxes it stands in for, on every
// look that has it, over a light and a dark board, through the fade of its parent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "feedback/nodes/ghost_fill_painter.hpp"
#include "feedback/nodes/placement_ghost.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "material_canvas.hpp"

namespace feedback {
namespace {

constexpr int kW = 320, kH = 320;
constexpr float kFade = 0.8f;
constexpr Color kPiece{0.85f, 0.30f, 0.55f, 1.0f};
// Neighbouring cells' shadows overlap, so the order of the cells shows too.
const board::Shape kShape{{0, 0}, {1, 0}, {1, 1}};

// The ghost's marks painted by the style boxes, at the ghost's own place and time.
class StyleBoxGhost : public engine::Node2D {
 public:
  explicit StyleBoxGhost(const PlacementGhost& ghost) : ghost_(ghost) {}

 protected:
  void _draw() override {
    const PlacementGhostModel& m = ghost_.model();
    for (const GhostFill& f :
         ghost_marks(m.projection(), m.look(), m.clock(), ghost_.get_position()).fills)
      paint_ghost_fill(*this, f);
  }

 private:
  const PlacementGhost& ghost_;
};

TEST(GhostCellShader, MatchesTheStyleBoxesOnEveryLookThatHasIt) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  std::set<GhostStyle> shaded;
  for (int id = 0; id < int(themes::BOARD_LOOKS.size()); ++id) {
    const GhostLook look = ghost_look_for(id, themes::BOARD_LOOKS[std::size_t(id)]);
    for (const Color board : {Color(0.92f, 0.90f, 0.95f, 1.0f), Color(0.10f, 0.08f, 0.16f, 1.0f)}) {
      engine::Node2D shaded_root, boxed_root;
      auto* shaded_holder = shaded_root.make_child<engine::Node2D>();
      auto* boxed_holder = boxed_root.make_child<engine::Node2D>();
      shaded_holder->set_modulate(Color(1, 1, 1, kFade));
      boxed_holder->set_modulate(Color(1, 1, 1, kFade));
      auto* ghost = shaded_holder->make_child<PlacementGhost>();
      ghost->set_look(look);
      ghost->project(kShape, {1, 1}, {-40, -30}, kPiece);
      if (ghost->get_material() == nullptr) continue;
      shaded.insert(ghost_style_for(look));
      auto* boxed = boxed_holder->make_child<StyleBoxGhost>(*ghost);
      boxed->set_position(ghost->get_position());

      const engine::Image want = plinvor_test::render_offscreen(boxed_root, kW, kH, board);
      const engine::Image got = plinvor_test::render_offscreen(shaded_root, kW, kH, board);
      const int worst = plinvor_test::largest_difference(got, want);
      // The style boxes round to the target's levels after each of their four layers; the
      // shader blends once.
      EXPECT_LE(worst, 3) << "look " << id;
    }
  }
  EXPECT_EQ(shaded, (std::set<GhostStyle>{GhostStyle::Lux, GhostStyle::Plush}));
}

}  // namespace
}  // namespace feedback
