// The light stage's board and held-piece passes on scripted boards in a headless tree: which
// clusters the board lights go to and how bright, casters and edge fills, what is rebuilt when,
// the clear sweep's light, the landing hand-off, and the held piece's light, casters and contact
// shadows; and the raised shadows on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/lumen/art.hpp"
#include "themes/lumen/board_lamps.hpp"
#include "themes/lumen/stage/raised_shadows.hpp"
#include "themes/lumen/stage/lumen_lighting.hpp"
#include "themes/stage/look_tile_stylers.hpp"

namespace {

namespace lumen = themes::lumen;
using engine::Color;
using engine::Vector2;
using lumen::LumenLighting;
using lumen::LumenPlay;

constexpr double kFrame = 1.0 / 60.0;
const Vector2 kBoard{37, 300};
const Color kWhite{1, 1, 1, 1};
const Color kDark = themes::LumenTheme::LOOK.palette[0];
const Color kDim = themes::LumenTheme::DIM_LAMP_TINT;

Vector2 centre(int index, Vector2 board = kBoard) {
  return lumen::board_cell_center(board, index);
}

float radius_of(const engine::PointLight2D& light) {
  return lumen::radius_for_texture_scale(light.get_texture_scale());
}

class LumenBoardStage : public ::testing::Test {
 protected:
  LumenBoardStage() {
    tree.set_headless(true);
    stage = tree.get_root()->add_child(std::make_unique<LumenLighting>());
    play.board_position = kBoard;
    play.model = &model;
  }

  void place(std::initializer_list<int> cells, Color tint) {
    for (int cell : cells) {
      model.occupied[std::size_t(cell)] = true;
      model.placed_colors[std::size_t(cell)] = tint;
    }
  }
  void empty(std::initializer_list<int> cells) {
    for (int cell : cells) model.occupied[std::size_t(cell)] = false;
  }
  // The combo power held at its target, so the light formulas can be read with it.
  void settle_combo(int level) {
    play.combo_level = level;
    for (int i = 0; i < 200; ++i) stage->sync(play, kFrame, true);
    ASSERT_EQ(stage->combo_power(), lumen::combo_power_target(level));
  }
  int visible_casters() const {
    int n = 0;
    for (const auto* caster : stage->board_casters()) n += caster->is_visible();
    return n;
  }
  std::vector<const engine::ColorRect*> visible_fills() const {
    std::vector<const engine::ColorRect*> fills;
    for (const auto* fill : stage->edge_fills()) {
      if (fill->is_visible()) fills.push_back(fill);
    }
    return fills;
  }
  std::vector<Vector2> lit_positions() const {
    std::vector<Vector2> at;
    for (const auto* light : stage->board_lights()) {
      if (light->is_enabled()) at.push_back(light->get_position());
    }
    return at;
  }

  engine::SceneTree tree;
  LumenLighting* stage = nullptr;
  board::BoardModel model;
  LumenPlay play;
};

TEST_F(LumenBoardStage, TheBoardLightsGoToTheStrongestClusters) {
  settle_combo(10);
  const float c = stage->combo_power();
  // An empty board: no light, no caster, no fill.
  stage->sync(play, kFrame, true);
  EXPECT_TRUE(lit_positions().empty());
  EXPECT_EQ(visible_casters(), 0);
  EXPECT_TRUE(visible_fills().empty());

  // One full lamp: its light on its centre.
  place({27}, kWhite);
  stage->sync(play, kFrame, true);
  // The weather keeps its own pace; the light follows it in the same pass.
  auto wet = [&] { return 0.72f + 0.13f * stage->weather().wetness(); };
  EXPECT_GT(stage->weather().wetness(), 0.0f);
  const engine::PointLight2D& first = *stage->board_lights()[0];
  ASSERT_TRUE(first.is_enabled());
  EXPECT_EQ(first.get_position(), centre(27));
  EXPECT_NEAR(first.get_energy(), (0.94f + 0.29f * c) * wet(), 1e-5);
  EXPECT_NEAR(radius_of(first), 217.0f + 96.0f * c, 1e-3);
  EXPECT_FALSE(stage->board_lights()[1]->is_enabled());

  // The same lamp dim.
  place({27}, kDim);
  stage->sync(play, kFrame, true);
  EXPECT_NEAR(first.get_energy(), (0.94f + 0.29f * c) * wet() * 0.52f, 1e-5);
  EXPECT_NEAR(radius_of(first), (217.0f + 96.0f * c) * 0.856f, 1e-3);

  // Four single lamps: the three lowest indices are lit, in index order.
  empty({27});
  place({60, 5, 40, 20}, kWhite);
  stage->sync(play, kFrame, true);
  EXPECT_EQ(lit_positions(), (std::vector<Vector2>{centre(5), centre(20), centre(40)}));
  EXPECT_EQ(visible_casters(), 0);

  // The developer's one-colour view: every block a caster, no light, no fill.
  play.mono_view = true;
  stage->sync(play, kFrame, true);
  EXPECT_TRUE(lit_positions().empty());
  EXPECT_EQ(visible_casters(), 4);
  EXPECT_TRUE(visible_fills().empty());
  EXPECT_TRUE(stage->clusters().empty());
}

// A combo that rises glides the power up for half a second; a lamp's light, and so its light and
// shadow maps, takes only the steps a pixel could show and then holds exactly still.
TEST_F(LumenBoardStage, ABoardLightSettlesExactlyWhenTheComboPowerLands) {
  place({27}, kWhite);
  stage->sync(play, kFrame, true);
  const engine::PointLight2D& light = *stage->board_lights()[0];
  play.combo_level = 1;
  std::vector<float> scales;
  int frames = 0;
  while (stage->combo_power() != lumen::combo_power_target(1)) {
    stage->sync(play, kFrame, true);
    if (scales.empty() || scales.back() != light.get_texture_scale())
      scales.push_back(light.get_texture_scale());
    ++frames;
  }
  EXPECT_EQ(stage->lamp_power(), stage->combo_power());
  EXPECT_NEAR(radius_of(light), 217.0f + 96.0f * lumen::combo_power_target(1), 1e-3);
  EXPECT_LT(int(scales.size()), frames / 2);
  const float scale = light.get_texture_scale();
  const float energy = light.get_energy();
  stage->sync(play, kFrame, true);
  EXPECT_EQ(light.get_texture_scale(), scale);
  // The energy still follows the weather's wetness, at its own pace.
  EXPECT_GE(light.get_energy(), energy);
}

TEST_F(LumenBoardStage, AClusterGoingOutMovesTheOthersUpInTheSameFrame) {
  place({0, 1}, kWhite);  // the pair outranks every single
  place({20, 40, 60}, kWhite);
  stage->sync(play, kFrame, true);
  EXPECT_EQ(lit_positions(), (std::vector<Vector2>{centre(0) + Vector2(25.92f, 0), centre(20),
                                                   centre(40)}));
  empty({0, 1});
  stage->sync(play, kFrame, true);
  EXPECT_EQ(lit_positions(), (std::vector<Vector2>{centre(20), centre(40), centre(60)}));
}

TEST_F(LumenBoardStage, CastersFillsAndShadowsAreRebuiltOnlyWhenTheBoardChanges) {
  place({27, 31}, kWhite);
  place({19, 26, 35}, kDark);  // above, left of and below the lamp on 27
  place({30}, kDark);          // left of the lamp on 31: the same direction as 26
  stage->sync(play, kFrame, true);
  const int clusters = stage->cluster_builds();
  const int layouts = stage->layout_builds();
  const int uploads = stage->raised_shadows()->mask_uploads();
  EXPECT_EQ(visible_casters(), 4);
  for (int cell : {19, 26, 30, 35}) {
    const auto* caster = stage->board_casters()[std::size_t(cell)];
    EXPECT_TRUE(caster->is_visible());
    EXPECT_EQ(caster->get_position(), centre(cell));
    EXPECT_EQ(caster->get_scale(), Vector2(76, 76));
  }
  // A fill on each dark block, toward its lamp; one material per direction.
  auto fills = visible_fills();
  ASSERT_EQ(fills.size(), 4u);
  for (const auto* fill : fills) {
    EXPECT_NEAR(fill->get_modulate().a, 0.9775f, 1e-4);
    EXPECT_EQ(fill->get_size(), Vector2(72, 72));
    EXPECT_EQ(fill->get_z_index(), 7);
  }
  EXPECT_EQ(fills[0]->get_position(), centre(19) - Vector2(36, 36));
  EXPECT_EQ(stage->edge_materials().size(), 3u);
  EXPECT_EQ(fills[1]->get_material(), fills[2]->get_material()) << "26 and 30 both face right";
  const auto* direction = std::static_pointer_cast<engine::ShaderMaterial>(fills[0]->get_material())
                              ->get_shader_parameter("lamp_direction");
  ASSERT_NE(direction, nullptr);
  EXPECT_EQ(std::get<Vector2>(*direction), Vector2(0, 1));
  // No board light reaches a fill: drawn unshaded, each takes the room's ambient itself, as it
  // follows the weather.
  const auto fill_ambient = [&] {
    const auto paint = std::static_pointer_cast<engine::ShaderMaterial>(fills[1]->get_material());
    EXPECT_TRUE(paint->is_unshaded());
    const auto* value = paint->get_shader_parameter("ambient");
    return value != nullptr ? std::get<engine::Color>(*value) : engine::Color{};
  };
  EXPECT_EQ(fill_ambient(), stage->ambient()->get_color());
  const engine::Color dry = stage->ambient()->get_color();
  stage->weather().set_state(0.0f, 1.0f, 0.0);
  stage->sync(play, kFrame, true);
  EXPECT_FALSE(stage->ambient()->get_color() == dry);
  EXPECT_EQ(fill_ambient(), stage->ambient()->get_color());
  stage->weather().set_state(0.0f, 0.0f, 0.0);
  stage->sync(play, kFrame, true);
  EXPECT_EQ(fill_ambient(), dry);

  // A still board rebuilds nothing.
  for (int i = 0; i < 5; ++i) stage->sync(play, kFrame, true);
  EXPECT_EQ(stage->cluster_builds(), clusters);
  EXPECT_EQ(stage->layout_builds(), layouts);
  EXPECT_EQ(stage->raised_shadows()->mask_uploads(), uploads);

  // A new dark block lays out casters, shadows and fills again, but not the clusters.
  place({28}, kDark);
  stage->sync(play, kFrame, true);
  EXPECT_EQ(stage->cluster_builds(), clusters);
  EXPECT_EQ(stage->layout_builds(), layouts + 1);
  EXPECT_EQ(stage->raised_shadows()->mask_uploads(), uploads + 1);
  EXPECT_EQ(visible_fills().size(), 5u);
  EXPECT_EQ(stage->edge_materials().size(), 4u);
  empty({28});
  stage->sync(play, kFrame, true);
  EXPECT_EQ(visible_fills().size(), 4u);
  EXPECT_FALSE(stage->board_casters()[28]->is_visible());
  EXPECT_EQ(stage->edge_fills().size(), 5u) << "the pool keeps its rectangles";

  // A relayout that moves the board rebuilds everything in the same frame.
  const Vector2 moved{50, 420};
  play.board_position = moved;
  stage->sync(play, 0.0, true);
  EXPECT_EQ(stage->cluster_builds(), clusters + 1);
  EXPECT_EQ(stage->board_lights()[0]->get_position(), centre(27, moved));
  EXPECT_EQ(stage->board_casters()[26]->get_position(), centre(26, moved));
  EXPECT_EQ(stage->raised_shadows()->get_position(), moved);
  EXPECT_EQ(visible_fills()[0]->get_position(), centre(19, moved) - Vector2(36, 36));

  // After a reset the first pass lays everything out again.
  const int before = stage->layout_builds();
  stage->reset();
  EXPECT_TRUE(stage->clusters().empty());
  stage->sync(play, kFrame, true);
  EXPECT_EQ(stage->layout_builds(), before + 1);
  EXPECT_TRUE(stage->board_lights()[0]->is_enabled());
}

TEST_F(LumenBoardStage, RectanglesOfDarkCellsCastOneOutlineUnlessAShadowedLightStandsOverOne) {
  place({0}, kWhite);
  place({26, 27, 28, 34, 35, 36}, kDark);  // two rows of three
  place({30}, kDark);
  stage->sync(play, kFrame, true);
  ASSERT_TRUE(stage->merged_shadows());
  const auto& casters = stage->board_casters();
  // In stage space, the outline's corners are the outer corners of the six squares.
  const auto corners = [&](int cell) {
    std::vector<Vector2> at;
    for (Vector2 p : casters[std::size_t(cell)]->get_polygon())
      at.push_back(casters[std::size_t(cell)]->get_transform().xform(p));
    return at;
  };
  EXPECT_EQ(corners(26), (std::vector<Vector2>{centre(26) - Vector2(38, 38),
                                               centre(28) + Vector2(38, -38),
                                               centre(36) + Vector2(38, 38),
                                               centre(34) + Vector2(-38, 38)}));
  for (int cell : {27, 28, 34, 35, 36}) {
    EXPECT_TRUE(casters[std::size_t(cell)]->is_visible());
    EXPECT_TRUE(casters[std::size_t(cell)]->get_polygon().empty()) << cell;
  }
  EXPECT_EQ(casters[30]->get_polygon(), lumen::occluder_shape());
  EXPECT_EQ(casters[30]->get_scale(), Vector2(76, 76));

  // A shadowed light over a dark block, or within its soft edge of one, sees every square.
  engine::PointLight2D* lamp = stage->_create_light(true);
  lamp->set_shadow_item_cull_mask(lumen::ART_RECEIVER_MASK | lumen::BOARD_SHADOW_MASK);
  const auto each_square = [&] {
    for (int cell : {26, 27, 28, 30, 34, 35, 36}) {
      if (casters[std::size_t(cell)]->get_polygon() != lumen::occluder_shape() ||
          !(casters[std::size_t(cell)]->get_scale() == Vector2(76, 76))) {
        return false;
      }
    }
    return true;
  };
  struct Case {
    Vector2 at;
    bool merged;
  };
  const Case cases[] = {{centre(35), false},
                        {centre(30) + Vector2(39.5f, 0), false},
                        {centre(30) + Vector2(41, 0), true},
                        {centre(36) + Vector2(0, 300), true}};
  for (const Case& c : cases) {
    stage->_configure_light(*lamp, c.at, 100.0f, 1.0f);
    EXPECT_EQ(stage->merged_shadows(), c.merged) << c.at.x << ", " << c.at.y;
    EXPECT_EQ(each_square(), !c.merged);
    // The next pass keeps the form.
    stage->sync(play, kFrame, true);
    EXPECT_EQ(stage->merged_shadows(), c.merged);
  }
  EXPECT_EQ(corners(26).size(), 4u);
  // Off, the light no longer counts; nor does one that casts no board shadow.
  stage->_configure_light(*lamp, centre(35), 100.0f, 1.0f);
  lamp->set_enabled(false);
  stage->sync(play, kFrame, true);
  EXPECT_TRUE(stage->merged_shadows());
  lamp->set_shadow_item_cull_mask(lumen::ART_RECEIVER_MASK);
  stage->_configure_light(*lamp, centre(35), 100.0f, 1.0f);
  EXPECT_TRUE(stage->merged_shadows());
}

TEST_F(LumenBoardStage, ClearingCellsAreDarkUntilTheirWindowEndsAndPullTheSweepLight) {
  place({27, 28}, kWhite);
  stage->sync(play, kFrame, true);
  // Both lamps cleared; cell 27 lights up after 0.1 s, cell 28 after 0.2 s, 0.1 s each.
  empty({27, 28});
  stage->begin_clear({27, 28}, {{27, 0.1}, {28, 0.2}}, 0.1);
  stage->sync(play, 0.05, true);
  EXPECT_TRUE(lit_positions().empty()) << "a cleared lamp stops counting at once";
  EXPECT_TRUE(stage->board_casters()[27]->is_visible());
  EXPECT_TRUE(stage->board_casters()[28]->is_visible());
  EXPECT_TRUE(visible_fills().empty()) << "clearing cells are empty: no fill";
  EXPECT_FALSE(stage->clear_light()->is_enabled()) << "before any window starts";

  // 0.12 s: cell 27 a fifth into its window, full weight; the light starts on its centre.
  stage->sync(play, 0.07, true);
  const engine::PointLight2D& sweep = *stage->clear_light();
  ASSERT_TRUE(sweep.is_enabled());
  EXPECT_NEAR(sweep.get_position().x, centre(27).x, 0.01);
  const lumen::SweepLight full = lumen::sweep_light(1.0f, false);
  EXPECT_NEAR(sweep.get_energy(), full.energy, 1e-4);
  EXPECT_NEAR(radius_of(sweep), full.radius, 1e-2);
  // A pass without elapsed time leaves it where it stands.
  const Vector2 at = sweep.get_position();
  stage->sync(play, 0.0, true);
  EXPECT_EQ(sweep.get_position(), at);
  // 0.22 s: cell 28 weighs in, the light glides toward it rather than jumping.
  stage->sync(play, 0.1, true);
  EXPECT_GT(sweep.get_position().x, at.x);
  EXPECT_LT(sweep.get_position().x, centre(28).x);
  // Cell 28 refilled early: its window ends now, and 27's has run out.
  place({28}, kDark);
  stage->sync(play, 0.0, true);
  EXPECT_FALSE(stage->board_casters()[27]->is_visible());
  EXPECT_TRUE(stage->board_casters()[28]->is_visible());
  EXPECT_TRUE(stage->clearing().empty());
  EXPECT_FALSE(sweep.is_enabled());

  // Reduced motion: the same light at a softer energy.
  play.reduced_motion = true;
  empty({28});
  stage->begin_clear({28}, {}, 0.1);
  stage->sync(play, 0.0215, true);
  EXPECT_NEAR(sweep.get_energy(), lumen::sweep_light(1.0f, true).energy, 1e-4);
}

TEST_F(LumenBoardStage, ALandedLampGrowsItsClusterLightOutOfTheHeldLight) {
  place({10}, kWhite);  // a lamp that lit the board before the drop
  stage->sync(play, kFrame, true);
  engine::PointLight2D& held = *stage->held_light();
  const Vector2 held_at{400, 700};
  held.set_position(held_at);
  held.set_enabled(true);
  held.set_energy(0.87f);
  // The piece lands two lamps: one joins nothing, one touches the old lamp.
  place({40, 11}, kWhite);
  stage->begin_light_handoff(play, {40, 11});
  ASSERT_EQ(stage->landed_lamps(), lumen::cell_bit(40) | lumen::cell_bit(11));
  stage->sync(play, 0.01, true);
  const float h = lumen::handoff_weight(0.01);
  EXPECT_FLOAT_EQ(stage->landing_hand_share(), 0.40f);
  // The pair 10-11 outranks the single 40 and keeps its own light.
  const auto& lights = stage->board_lights();
  const lumen::LampLight pair = lumen::cluster_light(2, 1, 0, 0);
  EXPECT_EQ(lights[0]->get_position(), centre(10) + Vector2(25.92f, 0));
  EXPECT_NEAR(lights[0]->get_energy(), pair.energy, 1e-5);
  // The new lamp starts weaker and part of the way toward the held light.
  const lumen::LampLight single = lumen::cluster_light(1, 1, 0, 0);
  EXPECT_NEAR(lights[1]->get_energy(), single.energy * (1 - 0.40f * h), 1e-5);
  const Vector2 pulled = centre(40) + (held_at - centre(40)) * (0.42f * h);
  EXPECT_NEAR(lights[1]->get_position().x, pulled.x, 1e-3);
  EXPECT_NEAR(lights[1]->get_position().y, pulled.y, 1e-3);
  // The held light keeps 40 % of its share of what it had, where it was.
  EXPECT_NEAR(held.get_energy(), 0.87f * h * 0.40f, 1e-5);
  EXPECT_EQ(held.get_position(), held_at);
  // Three passes later the hand-off has run: full light at its own centre, the held light off.
  for (int i = 0; i < 3; ++i) stage->sync(play, 0.036, true);
  EXPECT_EQ(lights[1]->get_position(), centre(40));
  EXPECT_NEAR(lights[1]->get_energy(), single.energy, 1e-6);
  EXPECT_FALSE(held.is_enabled());
  EXPECT_FLOAT_EQ(stage->landing_hand_share(), 0.0f);
}

TEST_F(LumenBoardStage, AHandOffWhoseLampsAreUnlitKeepsTheWholeHeldLight) {
  // Three pairs outrank the landed single, which gets no light of its own.
  place({0, 1, 20, 21, 50, 51}, kWhite);
  stage->sync(play, kFrame, true);
  stage->held_light()->set_enabled(true);
  stage->held_light()->set_energy(0.9f);
  place({63}, kWhite);
  stage->begin_light_handoff(play, {63});
  stage->sync(play, 0.02, true);
  EXPECT_FLOAT_EQ(stage->landing_hand_share(), 1.0f);
  EXPECT_NEAR(stage->held_light()->get_energy(), 0.9f * lumen::handoff_weight(0.02), 1e-5);
}

// A tray piece as the game builds one: a control with one 72-unit tile per cell, 74 apart.
class LumenHeldPiece : public LumenBoardStage {
 protected:
  LumenHeldPiece() {
    themes::install_look_tile_stylers();
    look = game::TileLook::from(themes::LumenTheme::LOOK, themes::LumenTheme::ID);
  }

  engine::Control* make_piece(std::initializer_list<Vector2> cells, Color tint, int slot = 0) {
    auto piece = std::make_unique<engine::Control>();
    piece->set_position(kPieceAt);
    for (const Vector2 cell : cells) {
      auto tile = game::make_square(tint, true, look);
      tile->set_position(cell * 74.0f);
      tile->gradient_face()->set_light_mask(lumen::ART_RECEIVER_MASK);
      piece->add_child(std::move(tile));
    }
    engine::Control* node = tree.get_root()->add_child(std::move(piece));
    play.pieces[std::size_t(slot)] = node;
    play.piece_colors[std::size_t(slot)] = tint;
    return node;
  }
  static Vector2 cell_of(Vector2 cell) { return kPieceAt + cell * 74.0f + Vector2(36, 36); }
  int visible(const std::vector<engine::LightOccluder2D*>& casters) const {
    int n = 0;
    for (const auto* c : casters) n += c->is_visible();
    return n;
  }
  int visible(const std::vector<engine::Sprite*>& sprites) const {
    int n = 0;
    for (const auto* s : sprites) n += s->is_visible();
    return n;
  }

  static constexpr Vector2 kPieceAt{150, 950};
  game::TileLook look;
};

TEST_F(LumenHeldPiece, AHeldWhitePieceCarriesItsLightHighAndLowersItAsItLands) {
  place({9, 30}, kDark);  // dark blocks for the raised shadows
  settle_combo(5);
  const float c = stage->combo_power();
  make_piece({{0, 0}, {1, 0}}, kWhite);
  play.held_index = 0;
  stage->sync(play, kFrame, true);
  const engine::PointLight2D& held = *stage->held_light();
  ASSERT_TRUE(held.is_enabled());
  const Vector2 mean = (cell_of({0, 0}) + cell_of({1, 0})) / 2.0f;
  EXPECT_EQ(held.get_position(), mean);
  EXPECT_FLOAT_EQ(held.get_height(), 158.0f);
  EXPECT_NEAR(radius_of(held), 335.0f + 58.0f * c, 1e-3);
  EXPECT_NEAR(held.get_energy(), 0.87f + 0.20f * c, 1e-5);
  EXPECT_EQ(visible(stage->held_casters()), 0);
  ASSERT_EQ(visible(stage->held_contacts()), 2);
  const engine::Sprite& contact = *stage->held_contacts()[1];
  EXPECT_EQ(contact.get_position(), cell_of({1, 0}) + Vector2(3, 17));
  EXPECT_NEAR(contact.get_scale().x * 128.0f, 138.24f, 1e-3);
  EXPECT_NEAR(contact.get_scale().y * 128.0f, 107.52f, 1e-3);
  EXPECT_FLOAT_EQ(contact.get_modulate().a, 1.0f);
  EXPECT_TRUE(stage->raised_shadows()->is_visible());

  // Landing, all the way down: the board light of its two cells, contacts under the cells.
  play.landing_index = 0;
  play.landing_progress = 1.0f;
  stage->sync(play, 0.0, true);
  const lumen::LampLight board = lumen::cluster_light(2, 1.0f, c, stage->weather().wetness());
  EXPECT_FLOAT_EQ(held.get_height(), 68.0f);
  EXPECT_NEAR(held.get_energy(), board.energy, 1e-5);
  EXPECT_NEAR(radius_of(held), board.radius, 1e-3);
  EXPECT_EQ(contact.get_position(), cell_of({1, 0}));
  EXPECT_NEAR(contact.get_scale().x * 128.0f, 113.92f, 1e-3);
  EXPECT_NEAR(contact.get_scale().y * 128.0f, 99.84f, 1e-3);
  EXPECT_NEAR(contact.get_modulate().a, 0.28f, 1e-6);

  // Let go and gone without a hand-off: everything off and hidden.
  play.pieces[0] = nullptr;
  play.held_index = -1;
  play.landing_index = -1;
  stage->sync(play, kFrame, true);
  EXPECT_FALSE(held.is_enabled());
  EXPECT_EQ(visible(stage->held_contacts()), 0);
  EXPECT_FALSE(stage->raised_shadows()->is_visible());
}

TEST_F(LumenHeldPiece, AHeldDimPieceIsALampAtItsStrength) {
  make_piece({{0, 0}}, kDim);
  play.held_index = 0;
  stage->sync(play, kFrame, true);
  EXPECT_NEAR(radius_of(*stage->held_light()), 335.0f * 0.8656f, 1e-3);
  EXPECT_NEAR(stage->held_light()->get_energy(), 0.87f * 0.52f, 1e-5);
}

TEST_F(LumenHeldPiece, AHeldDarkPieceCastsShadowsAndLeavesTheLightOnlyWhileHeld) {
  place({27}, kWhite);
  engine::Control* piece = make_piece({{0, 0}, {0, 1}, {1, 1}}, kDark);
  play.held_index = 0;
  stage->sync(play, kFrame, true);
  EXPECT_FALSE(stage->held_light()->is_enabled());
  EXPECT_FALSE(stage->raised_shadows()->is_visible());
  ASSERT_EQ(visible(stage->held_casters()), 3);
  EXPECT_EQ(visible(stage->held_contacts()), 3);
  EXPECT_EQ(stage->held_casters()[2]->get_position(), cell_of({1, 1}));
  EXPECT_EQ(stage->held_casters()[2]->get_scale(), Vector2(76, 76));
  EXPECT_EQ(stage->lifted_piece(), piece);
  auto masks = [&] {
    std::vector<std::uint32_t> out;
    for (auto* child : piece->get_children()) {
      out.push_back(static_cast<game::BoardTile*>(child)->gradient_face()->get_light_mask());
    }
    return out;
  };
  EXPECT_EQ(masks(), (std::vector<std::uint32_t>{0, 0, 0}));
  // Back in the tray, no longer held: the faces take the light again, once.
  play.held_index = -1;
  stage->sync(play, kFrame, true);
  const std::uint32_t lit = lumen::ART_RECEIVER_MASK;
  EXPECT_EQ(masks(), (std::vector<std::uint32_t>{lit, lit, lit}));
  EXPECT_EQ(stage->lifted_piece(), nullptr);
  EXPECT_EQ(visible(stage->held_casters()), 0);

  // In the developer's one-colour view a white piece is dark too.
  play.mono_view = true;
  make_piece({{0, 0}}, kWhite, 1);
  play.held_index = 1;
  stage->sync(play, kFrame, true);
  EXPECT_FALSE(stage->held_light()->is_enabled());
  EXPECT_EQ(visible(stage->held_casters()), 1);
  // A reset gives the lifted piece its light back.
  stage->reset();
  EXPECT_EQ(play.pieces[1]->get_child_as<game::BoardTile>(0)->gradient_face()->get_light_mask(),
            lit);
}

TEST_F(LumenHeldPiece, OnlyTheFirstNineSquaresOfAPieceCount) {
  engine::Control* piece =
      make_piece({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, kWhite);
  auto extra = game::make_square(kWhite, true, look);
  extra->set_position({10 * 74.0f, 0});
  piece->add_child(std::move(extra));
  // A hidden square and a child that is no square do not count either.
  piece->get_child_as<engine::Control>(4)->hide();
  piece->move_child(piece->add_child(std::make_unique<engine::Node2D>()), 0);
  play.held_index = 0;
  stage->sync(play, kFrame, true);
  EXPECT_EQ(visible(stage->held_contacts()), 9);
  // Eight of the 3 x 3 block and the far square.
  Vector2 sum;
  for (Vector2 cell : {Vector2(0, 0), Vector2(1, 0), Vector2(2, 0), Vector2(0, 1), Vector2(2, 1),
                       Vector2(0, 2), Vector2(1, 2), Vector2(2, 2), Vector2(10, 0)}) {
    sum += cell_of(cell);
  }
  EXPECT_NEAR(stage->held_light()->get_position().x, sum.x / 9.0f, 1e-3);
  EXPECT_NEAR(stage->held_light()->get_position().y, sum.y / 9.0f, 1e-3);
}

TEST_F(LumenHeldPiece, AScaledPieceScalesItsContactsAndCasters) {
  engine::Control* piece = make_piece({{0, 0}}, kDark);
  piece->set_scale({0.5f, 0.5f});
  play.held_index = 0;
  stage->sync(play, kFrame, true);
  const Vector2 p = kPieceAt + Vector2(18, 18);
  EXPECT_EQ(stage->held_contacts()[0]->get_position(), p + Vector2(1.5f, 8.5f));
  EXPECT_NEAR(stage->held_contacts()[0]->get_scale().x, 1.08f * 0.5f, 1e-6);
  EXPECT_EQ(stage->held_casters()[0]->get_scale(), Vector2(38, 38));
}

TEST_F(LumenHeldPiece, ANewPieceTakenUpDuringAHandOffTakesTheHeldLightAtOnce) {
  stage->sync(play, kFrame, true);
  stage->held_light()->set_enabled(true);
  stage->held_light()->set_energy(0.9f);
  place({40}, kWhite);
  stage->begin_light_handoff(play, {40});
  make_piece({{0, 0}}, kWhite);
  play.held_index = 0;
  stage->sync(play, 0.01, true);
  EXPECT_EQ(stage->held_light()->get_position(), cell_of({0, 0}));
  EXPECT_NEAR(stage->held_light()->get_energy(), 0.87f, 1e-5);
  // The board side runs on.
  const float h = lumen::handoff_weight(0.01);
  EXPECT_NEAR(stage->board_lights()[0]->get_energy(),
              lumen::cluster_light(1, 1, 0, 0).energy * (1 - 0.4f * h), 1e-5);
}

TEST_F(LumenBoardStage, LampSamplesReadTheReflectedLightsAsTheyStand) {
  place({27}, kWhite);
  stage->sync(play, kFrame, true);
  const auto samples = stage->lamp_samples();
  const engine::PointLight2D& first = *stage->board_lights()[0];
  EXPECT_EQ(samples[0],
            (lumen::LampSample{centre(27).x, centre(27).y, first.get_energy(), radius_of(first)}));
  for (std::size_t i = 1; i < samples.size(); ++i) EXPECT_EQ(samples[i], lumen::LampSample{}) << i;
  const LumenLighting::LightCount count = stage->count_lights();
  EXPECT_EQ(count.lit, 1);
  EXPECT_EQ(count.shadowed, 1);
}

class LumenRaisedShadows : public ::testing::Test {
 protected:
  LumenRaisedShadows() {
    tree.set_headless(true);
    shadows = tree.get_root()->add_child(std::make_unique<lumen::RaisedShadows>());
    shadows->configure(8, 74, 72);
  }
  // The centre of the one shown quad.
  Vector2 quad_centre() const {
    const engine::ColorRect* quad = shadows->quads().front();
    return quad->get_position() + quad->get_size() / 2.0f;
  }

  engine::SceneTree tree;
  lumen::RaisedShadows* shadows = nullptr;
};

TEST_F(LumenRaisedShadows, EachDarkBlockThrowsItsTopFaceAwayFromTheLight) {
  EXPECT_FALSE(shadows->is_visible());
  // Cell 0 dark (centre 36, 36), cell 1 a lamp: raised in the mask, no shadow.
  shadows->update_layout({0, 0}, lumen::cell_bit(0), lumen::cell_bit(1));
  const auto& texels = shadows->mask_texture()->image().pixels;
  EXPECT_EQ(texels[0], 255);
  EXPECT_EQ(texels[1], 255);
  EXPECT_EQ(texels[2], 0);
  ASSERT_EQ(shadows->casters().size(), 1u);

  // Right under the light: centred on its own centre, 113.40 across.
  shadows->project({36, 36}, true, 0.0f);
  EXPECT_TRUE(shadows->is_visible());
  ASSERT_EQ(shadows->shown_quads(), 1);
  EXPECT_NEAR(quad_centre().x, 36.0f, 1e-4);
  EXPECT_NEAR(quad_centre().y, 36.0f, 1e-4);
  EXPECT_NEAR(shadows->quads()[0]->get_size().x, 113.40f, 0.005f);
  const auto* opacity = shadows->paint()->get_shader_parameter("opacity");
  ASSERT_NE(opacity, nullptr);
  EXPECT_FLOAT_EQ(std::get<float>(*opacity), 0.42f);

  // 200 units right of the light's foot: 270.09 away while held, 204 once down.
  shadows->project({36 - 200, 36}, true, 0.0f);
  EXPECT_NEAR(quad_centre().x - (36 - 200), 270.09f, 0.01f);
  shadows->project({36 - 200, 36}, true, 1.0f);
  EXPECT_NEAR(quad_centre().x - (36 - 200), 204.0f, 0.01f);

  // 260 away: out of reach while held, in from a descent of 0.1293.
  struct Case {
    float descent;
    int quads;
  };
  for (const Case c : {Case{0.0f, 0}, Case{0.1291f, 0}, Case{0.1295f, 1}, Case{1.0f, 1}}) {
    SCOPED_TRACE(c.descent);
    shadows->project({36 - 260, 36}, true, c.descent);
    EXPECT_EQ(shadows->shown_quads(), c.quads);
    EXPECT_TRUE(shadows->is_visible()) << "shown while any dark cell stands, even out of reach";
  }
}

TEST_F(LumenRaisedShadows, UnchangedInputDoesNoWork) {
  shadows->update_layout({37, 300}, lumen::cell_bit(0) | lumen::cell_bit(9), 0);
  shadows->project({200, 500}, true, 0.3f);
  const int recomputes = shadows->recomputes();
  const Vector2 at = shadows->quads()[0]->get_position();
  shadows->project({200, 500}, true, 0.3f);
  EXPECT_EQ(shadows->recomputes(), recomputes);
  // A new origin forces the next projection, though the light stood still.
  shadows->update_layout({40, 300}, lumen::cell_bit(0) | lumen::cell_bit(9), 0);
  shadows->project({200, 500}, true, 0.3f);
  EXPECT_EQ(shadows->recomputes(), recomputes + 1);
  EXPECT_NE(shadows->quads()[0]->get_position(), at);
  // The grid in canvas units: half a gap above and left of cell 0, eight steps across.
  EXPECT_EQ(std::get<Vector2>(*shadows->paint()->get_shader_parameter("board_origin")),
            Vector2(39, 299));
  EXPECT_EQ(std::get<Vector2>(*shadows->paint()->get_shader_parameter("board_extent")),
            Vector2(592, 592));

  // Disabled, or no dark cell left: hidden.
  shadows->project({200, 500}, false);
  EXPECT_FALSE(shadows->is_visible());
  shadows->update_layout({40, 300}, 0, lumen::cell_bit(5));
  shadows->project({200, 500}, true, 0.0f);
  EXPECT_FALSE(shadows->is_visible());
}

}  // namespace
