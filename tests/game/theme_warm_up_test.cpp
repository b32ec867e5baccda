// The idle preload's warm-up in the game node: a finished one leaves one diagnostics record and
// a ready entry; one abandoned when the prediction changes leaves neither and clears the
// running flag.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/diagnostic_writer.hpp"
#include "diagnostics/diagnostics_session.hpp"
#include "engine/os/json.hpp"
#include "engine/render/texture.hpp"
#include "engine/time/flow.hpp"
#include "game/theme_warm_up.hpp"
#include "game_harness.hpp"
#include "themes/art/opal/glass_art.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/graphit/toybox/toybox_art.hpp"
#include "themes/graphit/toybox_rules.hpp"
#include "themes/pluesch/theme.hpp"

namespace game::testing {
namespace {

std::vector<engine::Json> preload_records(const std::filesystem::path& user) {
  std::ifstream in(user / diagnostics::kDiagnosticsFolderName / diagnostics::kCurrentLogName);
  std::vector<engine::Json> out;
  for (std::string line; std::getline(in, line);) {
    auto entry = engine::json_parse(line);
    if (entry.ok() && entry.value->value("type", "") == "theme_preload") out.push_back(*entry.value);
  }
  return out;
}

// Frames as the app runs them with a screen: each is drawn after it is processed.
void drawn_frames(GameHarness& h, int count) {
  for (int i = 0; i < count; ++i) {
    h.tree().process_frame(kFrame);
    h.tree().notify_frame_drawn();
  }
}

TEST(ThemeWarmUp, AFinishedWarmUpLeavesOneRecordAndAReadyEntry) {
  TempFolder user;
  int predicted = themes::NO_THEME_PREDICTION;
  int elapsed = -1;
  {
    GameHarness h(user.path());
    ASSERT_TRUE(h.start_round());
    h.tree().set_headless(false);
    const themes::ThemePreload& preload = h.game().theme_preload();
    for (int i = 0; i < 400 && preload.theme_preload_ready.empty(); ++i) drawn_frames(h, 1);
    ASSERT_EQ(preload.theme_preload_ready.size(), 1u);
    predicted = preload.next_theme_preload;
    EXPECT_EQ(preload.theme_preload_ready.begin()->first, predicted);
    elapsed = preload.theme_preload_ready.begin()->second;
    EXPECT_FALSE(preload.theme_preload_running);
    drawn_frames(h, 2);  // the target is freed at the end of the frame
    EXPECT_EQ(h.game().find_child("ThemePreload"), nullptr);
    // The same prediction is never warmed twice.
    drawn_frames(h, 60);
    EXPECT_EQ(preload.theme_preload_ready.size(), 1u);
    h.tree().set_headless(true);
  }  // the session's end flushes the log
  const std::vector<engine::Json> records = preload_records(user.path());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["message"], "Nächstes Theme vorbereitet");
  EXPECT_EQ(records[0]["state"]["theme"], predicted);
  EXPECT_EQ(records[0]["state"]["elapsed_ms"], elapsed);
}

TEST(ThemeWarmUp, AWarmUpAbandonedWhenThePredictionChangesLeavesNothing) {
  TempFolder user;
  {
    GameHarness h(user.path());
    ASSERT_TRUE(h.start_round());
    h.tree().set_headless(false);
    const themes::ThemePreload& preload = h.game().theme_preload();
    // The frame whose end begins the warm-up, before it is drawn: the warm-up waits for that.
    for (int i = 0; i < 400 && !preload.theme_preload_running; ++i) {
      h.tree().process_frame(kFrame);
      if (!preload.theme_preload_running) h.tree().notify_frame_drawn();
    }
    ASSERT_TRUE(preload.theme_preload_running);
    ASSERT_NE(h.game().find_child("ThemePreload"), nullptr);
    // A look switch drops the prediction while the warm-up waits.
    const int other = h.game().look_switcher().board_look_index == 0 ? 2 : 0;
    h.game()._set_board_look(other, false, false);
    drawn_frames(h, 6);
    EXPECT_FALSE(preload.theme_preload_running);
    EXPECT_TRUE(preload.theme_preload_ready.empty());
    EXPECT_EQ(h.game().find_child("ThemePreload"), nullptr);
    h.tree().set_headless(true);
  }
  EXPECT_TRUE(preload_records(user.path()).empty());
}

// Whether the picture of `path` was decoded, asked without decoding it.
bool decoded(const std::string& path, bool mipmaps = false) {
  return engine::load_texture_on_use(path, mipmaps)->pixels_made();
}

// The pictures of the toybox and plush looks wait, undecoded, through a round in another look;
// the warm-up for either look decodes every one of them before the switch, so its first frame
// decodes none.
TEST(ThemeWarmUp, TheWarmUpDecodesTheLooksPicturesBeforeTheSwitch) {
  using themes::toybox::ToyboxArt;
  struct Case {
    int look;
    std::vector<std::pair<std::string, bool>> pictures;  // path, with its mip chain
  };
  Case toybox{themes::GraphiteTheme::ID, {}};
  for (const std::string_view key : {"background", "board", "tray", "crown", "gear"}) {
    toybox.pictures.emplace_back(ToyboxArt::path(key), false);
  }
  for (const std::string_view key : themes::toybox::COLORS) {
    toybox.pictures.emplace_back(ToyboxArt::path(key), true);
  }
  Case plush{themes::PlushTheme::ID, {}};
  for (const char* name : {"hills", "board", "tray", "record", "tile-pink", "tile-mint"}) {
    plush.pictures.emplace_back("themes/pluesch/assets/" + std::string(name) + ".webp", false);
  }
  for (const Case& c : {toybox, plush}) {
    SCOPED_TRACE(c.look);
    TempFolder user;
    GameHarness h(user.path());
    h.game()._set_board_look(themes::PorcelainTheme::ID, false, false);
    ASSERT_TRUE(h.start_round());
    h.game()._set_board_look(themes::PorcelainTheme::ID, false, false);
    h.tree().set_headless(false);
    drawn_frames(h, 3);
    for (const auto& [path, mipmaps] : c.pictures) EXPECT_FALSE(decoded(path, mipmaps)) << path;
    bool done = false;
    const ThemeWarmUpHooks hooks{[] { return true; }, [] { return true; }};
    engine::start_flow(h.game(), _preload_theme(h.game(), c.look, hooks,
                                                [&done](bool completed, int) { done = completed; }));
    for (int i = 0; i < 10 && !done; ++i) drawn_frames(h, 1);
    ASSERT_TRUE(done);
    for (const auto& [path, mipmaps] : c.pictures) EXPECT_TRUE(decoded(path, mipmaps)) << path;
    h.tree().set_headless(true);
  }
}

// The Opal glass draws with a program of its own for each of a placement's ring and the held
// piece's glow shown or not: its warm-up draws all four of each glass material, so the look's
// first ring or held piece builds none.
TEST(ThemeWarmUp, TheOpalSamplesHoldEachGlassProgramWithAndWithoutRingAndGlow) {
  const themes::BoardLook& look = themes::OpalTheme::LOOK;
  const std::vector<std::shared_ptr<engine::ShaderMaterial>> samples =
      theme_sample_materials(themes::_theme_tile_samples(themes::OpalTheme::ID, look), look);
  for (const auto& glass : {themes::GlassArt::surface(), themes::GlassArt::floor_material()}) {
    SCOPED_TRACE(glass->get_shader()->name());
    for (const float ring : {0.0f, 1.0f}) {
      for (const float hand : {0.0f, 1.0f}) {
        EXPECT_TRUE(std::any_of(samples.begin(), samples.end(),
                                [&](const auto& sample) {
                                  return sample->get_shader() == glass->get_shader() &&
                                         sample->get_blend_mode() == glass->get_blend_mode() &&
                                         sample->number("ring_shown") == ring &&
                                         sample->number("hand_shown") == hand;
                                }))
            << "ring_shown " << ring << " hand_shown " << hand;
      }
    }
  }
}

}  // namespace
}  // namespace game::testing
