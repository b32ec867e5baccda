// A round's first moves on the GPU (Mesa's software rasteriser) once the effect warm-up has run
// as a look comes into play: the drop ghost, the placements, a line clear with its ghosts and
// light, and a piece held under that light compile no program, as the renderer counts them; the
// combo field's pictures are uploaded before the first placement runs the field.

#include <gtest/gtest.h>

#include "engine/core/nodes_of_type.hpp"
#include "feedback/energy/combo_atmosphere.hpp"
#include "drawn_round.hpp"
#include "game/effect_warm_up.hpp"
#include "game_harness.hpp"
#include "material_canvas.hpp"
#include "play/developer_commands.hpp"
#include "themes/chrom/theme.hpp"
#include "themes/glasierte-keramik/theme.hpp"
#include "themes/glitch/theme.hpp"
#include "themes/holo/theme.hpp"
#include "themes/lumen/art.hpp"
#include "themes/lumen/stage/lumen_lighting.hpp"
#include "themes/pluesch/theme.hpp"

namespace game::testing {
namespace {

// The glass looks and the glazed one: their ghost, clear ghosts and lit cells are programs of
// their own.
TEST(RoundWarmUpOnGpu, PlacementsAndAClearCompileNoProgramAfterTheWarmUp) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  for (const int look : {themes::ChromeTheme::ID, themes::HoloTheme::ID, themes::GlitchTheme::ID,
                         themes::CeramicTheme::ID}) {
    SCOPED_TRACE(look);
    DrawnRound round(*renderer, look, {{row_of(4), row_of(1), row_of(1)}});
    ASSERT_TRUE(round.started);
    GameHarness& h = round.h;
    Game& g = h.game();
    const auto step = [&](int count) { round.step(count); };
    const auto step_until = [&](const std::function<bool()>& done) {
      for (int i = 0; i < 120 && !done(); ++i) step(1);
      return done();
    };
    // A drag drawn frame by frame, the ghost shown while the piece is held.
    const auto press = [&](int slot, board::Cell cell) {
      const engine::Vector2 at = h.slot_point(slot);
      const engine::Vector2 over = h.release_point(slot, at, cell, Pointer::Mouse);
      h.mouse_button(at, true);
      step(1);
      h.mouse_move(over);
      step(4);
      return over;
    };
    const auto release = [&](engine::Vector2 over) {
      h.mouse_button(over, false);
      step(2);
      ASSERT_TRUE(step_until([&] { return !g.is_placement_animating(); }));
    };
    // The look's first frames build what they show; the warm-up makes the rest at once.
    step(3);
    EffectWarmUp warm_up;
    const themes::BoardLook& board = g.board_look();
    for (int i = 0; i < 3 && !warm_up.made_all(look, board); ++i) {
      warm_up.tick(g, look, board, WarmPace::Arrival);
      step(1);
    }
    ASSERT_TRUE(warm_up.made_all(look, board));
    const int before = renderer->programs_built();
    release(press(0, {0, 0}));
    release(press(1, {0, 1}));  // stays, so the clear does not empty the board
    release(press(2, {0, 2}));
    ASSERT_TRUE(step_until([&] { return g.tray_piece(0) != nullptr; }));
    // The top row is full: the clear's ghosts break and its light runs over the board, under a
    // piece held at once.
    release(press(0, {4, 0}));
    release(press(1, {2, 2}));
    step(60);
    EXPECT_EQ(g.board_mask() & 0xFF, 0u) << "the top row was cleared";
    EXPECT_EQ(renderer->programs_built(), before);
  }
}

// Lumen's surfaces change program when the first combo wets the room: drawn once each with their
// wet program while the room is still dry, the turn to rain compiles none.
TEST(RoundWarmUpOnGpu, LumensFirstRainCompilesNoProgram) {
  using themes::lumen::Weather;
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  const int look = themes::LumenTheme::ID;
  DrawnRound round(*renderer, look, {{row_of(1), row_of(1), row_of(1)}});
  ASSERT_TRUE(round.started);
  GameHarness& h = round.h;
  Game& g = h.game();
  const auto step = [&](int count) { round.step(count); };
  step(3);
  EffectWarmUp warm_up;
  for (int i = 0; i < 3 && !warm_up.made_all(look, g.board_look()); ++i) {
    warm_up.tick(g, look, g.board_look(), WarmPace::Arrival);
    step(1);
  }
  // Stone and a lamp on the board, as a round has them before its first clear, then the dry
  // frames in which each surface draws wet once.
  const auto& stages = engine::nodes_of_type<themes::lumen::LumenLighting>(*h.tree().get_root());
  ASSERT_EQ(stages.size(), 1u);
  const themes::lumen::LumenLighting& stage = *stages.front();
  for (int placed = 0; placed < 9 && stage.landed_lamps() == 0; ++placed) {
    const int slot = placed % 3;
    ASSERT_NE(g.tray_piece(slot), nullptr);
    const engine::Vector2 at = h.slot_point(slot);
    h.mouse_button(at, true);
    step(1);
    const engine::Vector2 over = h.release_point(slot, at, {placed, 4}, Pointer::Mouse);
    h.mouse_move(over);
    step(2);
    h.mouse_button(over, false);
    step(8);
    if (slot == 2) step(10);  // a new trio
  }
  ASSERT_NE(stage.landed_lamps(), 0u) << "this deal's colours hold no lamp";
  // The turns come in still frames and in frames whose lights move, as under a held piece: the
  // renderer lights a surface from its light map in the one and by its loop in the other.
  step(Weather::WARM_FIRST_FRAME + 4 * Weather::WARM_FRAME_SPACING);
  int held = 0;
  while (held < 2 && g.tray_piece(held) == nullptr) ++held;
  ASSERT_NE(g.tray_piece(held), nullptr);
  const engine::Vector2 at = h.slot_point(held);
  h.mouse_button(at, true);
  for (int i = 0; i < 4 * 4 * Weather::WARM_FRAME_SPACING; ++i) {
    h.mouse_move(h.release_point(held, at, {i % 6, 2 + i / 6 % 3}, Pointer::Mouse));
    step(1);
  }
  h.mouse_button(at, false);
  step(30);
  const Weather& weather = stage.weather();
  ASSERT_EQ(weather.wetness(), 0.0f);
  const int before = renderer->programs_built();
  auto& developer =
      dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(g.play_view()));
  developer.set_combo(1, 0);
  step(20);
  EXPECT_GT(weather.wetness(), 0.0f);
  EXPECT_EQ(renderer->programs_built(), before);
}

// The plush field draws its heart and three plush images from the first placement on: a worker
// decodes them from the look's arrival and the warm-up uploads them, so the placement's frame
// decodes, rasterises and uploads none of them.
TEST(RoundWarmUpOnGpu, TheComboFieldsPicturesAreUploadedBeforeTheFirstPlacementShowsThem) {
  using feedback::energy::ComboAtmosphere;
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  const int look = themes::PlushTheme::ID;
  DrawnRound round(*renderer, look, {{row_of(1), row_of(1), row_of(1)}});
  ASSERT_TRUE(round.started);
  GameHarness& h = round.h;
  Game& g = h.game();
  const auto step = [&] { round.step(); };
  const auto uploaded = [](const std::vector<std::shared_ptr<engine::Texture>>& pictures) {
    return std::all_of(pictures.begin(), pictures.end(), [](const auto& picture) {
      return picture->gl_name != 0 && picture->uploaded_version == picture->version();
    });
  };
  // The field runs from the look's first configure on; hidden until the placement, only the
  // warm-up can make and upload its pictures.
  const auto& fields = engine::nodes_of_type<ComboAtmosphere>(*h.tree().get_root());
  ASSERT_EQ(fields.size(), 1u);
  ComboAtmosphere& field = *fields.front();
  field.hide();
  for (int i = 0; i < 3; ++i) step();
  EffectWarmUp warm_up;
  std::vector<std::shared_ptr<engine::Texture>> pictures;
  // The worker's decode ends frames later under load.
  for (int i = 0; i < 400 && !(pictures.size() == 4 && uploaded(pictures)); ++i) {
    warm_up.tick(g, look, g.board_look(), WarmPace::Arrival);
    step();
    pictures = ComboAtmosphere::pictures_made(look);
  }
  ASSERT_EQ(pictures.size(), 4u) << "the heart and the three plush images";
  ASSERT_TRUE(uploaded(pictures));
  std::vector<std::uint64_t> versions;
  for (const auto& picture : pictures) versions.push_back(picture->uploaded_version);

  field.show();
  const engine::Vector2 at = h.slot_point(0);
  const engine::Vector2 over = h.release_point(0, at, {0, 0}, Pointer::Mouse);
  h.mouse_button(at, true);
  step();
  h.mouse_move(over);
  for (int i = 0; i < 4; ++i) step();
  h.mouse_button(over, false);
  for (int i = 0; i < 30; ++i) step();
  ASSERT_TRUE(field.model().running());
  // The field draws those very pictures, as they were uploaded.
  EXPECT_EQ(ComboAtmosphere::pictures_made(look), pictures);
  for (std::size_t i = 0; i < pictures.size(); ++i)
    EXPECT_EQ(pictures[i]->uploaded_version, versions[i]) << i;
}

}  // namespace
}  // namespace game::testing
