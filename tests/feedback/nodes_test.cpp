// The drawing nodes record their drawing without a window: these check what they record and
// that repeated calls with the same inputs leave them alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <variant>

#include "engine/core/scene_tree.hpp"
#include "engine/render/control.hpp"
#include "engine/render/shader_material.hpp"
#include "feedback/nodes/board_accent.hpp"
#include "feedback/nodes/drag_shadow.hpp"
#include "feedback/nodes/juice_layer.hpp"
#include "feedback/nodes/placement_feedback.hpp"
#include "feedback/nodes/placement_ghost.hpp"
#include "feedback/nodes/pulse_control.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace {

using feedback::Vector2;

const feedback::Color PIECE{0.3f, 0.6f, 0.9f, 1.0f};

// The model rebuilds once for the first projection. The second one has equal cells, target, origin
// and colour, so it must leave both the rebuild count and the redraw flag alone.
TEST(FeedbackNodes, GhostShowsAtItsTargetAndIgnoresRepeats) {
  feedback::PlacementGhost ghost;
  EXPECT_FALSE(ghost.is_visible());
  ghost.set_look(feedback::ghost_look_for(1, themes::BOARD_LOOKS[1]));
  ghost.project({{0, 0}, {1, 0}}, {2, 1}, {37, 300}, PIECE);
  EXPECT_TRUE(ghost.is_visible());
  EXPECT_TRUE(ghost.is_processing());
  // The position is the board origin plus the target cell times a pitch of 74: cell (2, 1) gives 2
  // * 74 = 148 across and 1 * 74 = 74 down.
  EXPECT_EQ(ghost.get_position(), Vector2(37 + 148, 300 + 74));
  // Recording the drawing also takes back the queued redraw. Without this step the flag from the
  // first projection would still be set, and the check after the repeat could not tell whether the
  // repeat had queued one.
  ghost.update_draw_commands();
  EXPECT_FALSE(ghost.draw_commands().empty());
  EXPECT_FALSE(ghost.is_redraw_queued());
  ghost.project({{0, 0}, {1, 0}}, {2, 1}, {37, 300}, PIECE);
  EXPECT_FALSE(ghost.is_redraw_queued());
  EXPECT_EQ(ghost.model().rebuild_count(), 1);
  ghost.clear_projection();
  EXPECT_FALSE(ghost.is_visible());
  EXPECT_FALSE(ghost.is_processing());
}

TEST(FeedbackNodes, StillLooksDoNotAnimateTheGhost) {
  // The ids double as indices into BOARD_LOOKS, hence the cast. The ghost is built anew for each
  // look, so no processing state carries over from one to the next.
  for (int id : {themes::PaperTheme::ID, themes::RetroTheme::ID}) {
    feedback::PlacementGhost ghost;
    ghost.set_look(feedback::ghost_look_for(id, themes::BOARD_LOOKS[std::size_t(id)]));
    ghost.project({{0, 0}}, {0, 0}, {}, PIECE);
    EXPECT_FALSE(ghost.is_processing()) << id;
    ghost.update_draw_commands();
    EXPECT_FALSE(ghost.draw_commands().empty()) << id;
  }
}

TEST(FeedbackNodes, DragShadowSwitchesBetweenBoxesAndTheSoftCast) {
  feedback::DragShadow shadow;
  const board::Shape shape{{0, 0}, {1, 0}};
  // The return value tells whether the shadow changed: the same arguments give false further down,
  // and leaving out the soft cast's arguments gives true again.
  EXPECT_TRUE(shadow.set_shape(shape, false, false, true, feedback::TOYBOX_SHADOW_RECEIVER));
  ASSERT_NE(shadow.clay_cast(), nullptr);
  EXPECT_TRUE(shadow.clay_cast()->is_visible());
  // An elevation of 2 is out of range and is held at a height of 1.
  shadow.clay_cast()->elevation(2.0f);
  EXPECT_FLOAT_EQ(shadow.clay_cast()->height(), 1.0f);
  shadow.clay_cast()->update_draw_commands();
  EXPECT_EQ(shadow.clay_cast()->draw_commands().size(), 1u);  // one rect for the shader
  EXPECT_FALSE(shadow.set_shape(shape, false, false, true, feedback::TOYBOX_SHADOW_RECEIVER));
  EXPECT_TRUE(shadow.set_shape(shape));
  // Going back to boxes hides the soft cast but keeps its node, so the pointer can still be used
  // here.
  EXPECT_FALSE(shadow.clay_cast()->is_visible());
  shadow.update_draw_commands();
  EXPECT_FALSE(shadow.draw_commands().empty());
}

TEST(FeedbackNodes, AccentDrawsOnlyWhileAnimating) {
  feedback::BoardAccent accent;
  // Recording before any celebration gives the empty baseline. After the reset the drawing has to
  // be recorded again, because the command list holds whatever the last recording left in it.
  accent.update_draw_commands();
  EXPECT_TRUE(accent.draw_commands().empty());
  accent.celebrate(themes::BOARD_LOOKS[1].accent);
  EXPECT_TRUE(accent.is_processing());
  accent.update_draw_commands();
  EXPECT_FALSE(accent.draw_commands().empty());
  accent.reset();
  EXPECT_FALSE(accent.is_processing());
  accent.update_draw_commands();
  EXPECT_TRUE(accent.draw_commands().empty());
}

TEST(FeedbackNodes, APulseSpringsBackPastOneAndANewOneReplacesIt) {
  engine::SceneTree tree;
  tree.set_headless(true);
  auto* label = tree.get_root()->make_child<engine::Control>("Score");
  label->set_size({200, 80});
  feedback::pulse_control(*label, 1.12f);
  // The pivot is half the size, (200 / 2, 80 / 2), so the label grows about its centre instead of
  // its top left corner.
  EXPECT_EQ(label->get_pivot_offset(), Vector2(100, 40));
  EXPECT_FLOAT_EQ(label->get_scale().x, 1.12f);
  // Starts above any scale the pulse reaches, so the first frame always replaces it. The ten
  // frames cover 0.2 s, sampled finely enough to catch the short dip below 1.
  float lowest = 2.0f;
  for (int i = 0; i < 10; ++i) {
    tree.process_frame(0.02);
    lowest = std::min(lowest, label->get_scale().x);
  }
  EXPECT_LT(lowest, 1.0f);  // the back easing overshoots 1 on its way home
  feedback::pulse_control(*label, 1.05f);  // the running pulse stops; no two stack
  // Part way through the second pulse the scale has already left its 1.05 peak. After 0.33 s in
  // total it must rest at exactly 1, which a leftover first pulse working on the same scale could
  // disturb.
  tree.process_frame(0.13);
  EXPECT_LT(label->get_scale().x, 1.05f);
  tree.process_frame(0.2);
  EXPECT_FLOAT_EQ(label->get_scale().x, 1.0f);
}

TEST(FeedbackNodes, TheJuiceAndLaneLayersUpdateOnlyWhileSomethingLives) {
  engine::SceneTree tree;
  tree.set_headless(true);
  auto* juice = tree.get_root()->make_child<feedback::JuiceLayer>(3);
  auto* lanes = tree.get_root()->make_child<feedback::PlacementFeedback>();
  EXPECT_FALSE(juice->is_processing());
  EXPECT_FALSE(lanes->is_processing());
  juice->ring({{10, 10}, PIECE, 50});
  lanes->land({{10, 10}}, PIECE, false, false);
  EXPECT_TRUE(juice->is_processing());
  EXPECT_TRUE(lanes->is_processing());
  // The rings draw in a child of the layer's own.
  auto* rings = juice->get_child_as<feedback::JuiceRings>(0);
  ASSERT_NE(rings, nullptr);
  rings->update_draw_commands();
  EXPECT_FALSE(rings->draw_commands().empty());
  // Thirty frames make half a second, longer than both the ring and the landing mark live. The
  // layers must then stop processing by themselves, with no call to reset them.
  for (int i = 0; i < 30; ++i) tree.process_frame(1.0 / 60.0);
  EXPECT_FALSE(juice->is_processing());
  EXPECT_FALSE(lanes->is_processing());
  // The ring's commands stay in the list until the next recording, so the emptiness can only be
  // seen after drawing once more.
  rings->update_draw_commands();
  EXPECT_TRUE(rings->draw_commands().empty());
  // Reduced motion adds no landing mark, so nothing wakes.
  lanes->land({{10, 10}}, PIECE, true, false);
  EXPECT_FALSE(lanes->is_processing());
}

TEST(FeedbackNodes, TheJuiceRingsAndParticlesWearTheLayersFade) {
  auto fade = std::make_shared<engine::ShaderMaterial>(
      engine::Shader::from_source("uniform vec2 clutter_fade = vec2(1.01, 1.02);\n"
                                  "void fragment() { COLOR.a *= clutter_fade.x; }\n",
                                  "fade"));
  fade->set_unshaded(true);
  fade->set_shader_parameter("clutter_fade", Vector2(0.6f, 0.7f));
  feedback::JuiceLayer juice(3);
  juice.set_material(fade);
  juice.ring({{10, 10}, PIECE, 50});
  // The children are found by position: the rings come first and the particles second. A change in
  // the order in which the layer makes them breaks these lookups.
  auto* rings = juice.get_child_as<feedback::JuiceRings>(0);
  auto* particles = juice.get_child_as<feedback::JuiceParticles>(1);
  ASSERT_NE(rings, nullptr);
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles->get_effective_material(), fade.get());
  rings->update_draw_commands();
  const auto& own = rings->shader_material();
  // The rings have two ways to draw. As polylines they carry no material of their own and inherit
  // the layer's, so the fade reaches them directly and the parameter checks below do not apply.
  if (rings->get_material() == nullptr) {
    EXPECT_EQ(rings->get_effective_material(), fade.get());  // the polylines
    return;
  }
  // The ring shader fades from the band the layer's material is handed, each time it draws.
  ASSERT_NE(own->get_shader_parameter("clutter_fade"), nullptr);
  EXPECT_EQ(std::get<Vector2>(*own->get_shader_parameter("clutter_fade")), Vector2(0.6f, 0.7f));
  EXPECT_TRUE(own->is_unshaded());
  // The band changes after the first drawing. Only a copy renewed at each recording, not one taken
  // when the material was set, can show the new values.
  fade->set_shader_parameter("clutter_fade", Vector2(0.3f, 0.4f));
  rings->update_draw_commands();
  EXPECT_EQ(std::get<Vector2>(*own->get_shader_parameter("clutter_fade")), Vector2(0.3f, 0.4f));
}

}  // namespace
