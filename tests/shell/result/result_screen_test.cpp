// The result screen on the front end in a headless tree: what a record and a plain result show,
// the entrance and the replay button's idle bounce on the screen's own clock (also while
// paused), reduced motion, and a resize while the result shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/render/gui.hpp"
#include "fake_play.hpp"
#include "front_end_fixture.hpp"
#include "feedback/line_clears/pulse/clear_pulse.hpp"
#include "shell/front_end_shell.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/art/bleistift/pencil_hud.hpp"
#include "themes/catalog/result_palette.hpp"
#include "themes/catalog/theme_preload.hpp"

namespace {


constexpr double kFrame = 1.0 / 60.0;

class ResultScreenTest : public shell::testing::FrontEndFixture {
 public:
  ResultScreenTest() { open(); }

  // Runs frames until the screen's clock reads `seconds`.
  void until(double seconds) {
    while (result()->age() < seconds - 1e-9) tree_.process_frame(kFrame);
  }
  shell::ResultOverlay* show(play::ResultScreen screen) {
    front_end_->show_result(screen);
    return result();
  }
  shell::ResultOverlay* result() const { return front_end_->result_overlay(); }

};

TEST_F(ResultScreenTest, WhatAPlainResultAndARecordShow) {
  struct Case {
    const char* name;
    play::ResultScreen screen;
    std::string title, best;
    bool best_shown, crown_on_top;
    float row_height;
  };
  const Case cases[] = {
      {"a tie shows the stored best", {"Game Over", 500, 500, 500, false}, "Game Over",
       "500", true, false, 62},
      {"a developer round shows the stored best", {"Game Over", 9000, 1200, 1200, false},
       "Game Over", "1\u2019200", true, false, 62},
      {"a record shows its gain", {"NEUER REKORD!", 1015, 1015, 1000, true}, "NEUER REKORD!",
       "+2%", true, true, 62},
      {"the first record ever has an empty best row", {"NEUER REKORD!", 40, 40, 0, true},
       "NEUER REKORD!", "", false, true, 0},
  };
  for (const Case& c : cases) {
    shell::ResultOverlay* overlay = show(c.screen);
    EXPECT_EQ(overlay->title()->get_text(), shell::ui_text(c.title)) << c.name;
    EXPECT_EQ(overlay->best_label()->get_text(), c.best) << c.name;
    EXPECT_EQ(overlay->best_label()->is_visible(), c.best_shown) << c.name;
    EXPECT_FLOAT_EQ(overlay->best_row()->get_size().y, c.row_height) << c.name;
    EXPECT_EQ(overlay->crown()->get_name(), c.crown_on_top ? "RecordCrown" : "ResultCrown")
        << c.name;
    EXPECT_EQ(overlay->crown()->get_parent() == overlay, c.crown_on_top) << c.name;
    EXPECT_NE(overlay->find_child("ThemeBackground"), nullptr) << c.name;
    // A record puts its ring pulse right above the background.
    EXPECT_EQ(overlay->get_child(1) == overlay->pulse(), c.crown_on_top) << c.name;
    front_end_->clear_result();
  }
}

TEST_F(ResultScreenTest, ARecordEntersInStepsAndItsReplayWaitsThenBouncesFromTheSecondLoop) {
  shell::ResultOverlay* overlay = show({"NEUER REKORD!", 1234, 1234, 1000, true});
  shell::MenuPressButton* replay = overlay->replay();
  ASSERT_TRUE(overlay->pulse()->is_playing());
  EXPECT_TRUE(replay->is_disabled());
  EXPECT_FLOAT_EQ(overlay->crown()->get_scale().x, 1.8f);
  EXPECT_EQ(overlay->score_label()->get_text(), "0");

  until(0.96);
  EXPECT_EQ(overlay->score_label()->get_text(), "0");
  EXPECT_FLOAT_EQ(overlay->crown()->get_scale().x, 1.0f);
  EXPECT_FLOAT_EQ(overlay->title()->get_modulate().a, 1.0f);
  EXPECT_FLOAT_EQ(overlay->best_row()->get_modulate().a, 0.0f);
  // The first bounce falls while the button is still disabled and is skipped.
  until(1.77);
  EXPECT_FLOAT_EQ(replay->get_scale().x, 1.0f);
  EXPECT_TRUE(replay->is_disabled());

  until(2.31);
  EXPECT_FALSE(replay->is_disabled());
  EXPECT_EQ(overlay->score_label()->get_text(), "1\u2019234");
  EXPECT_FLOAT_EQ(replay->get_modulate().a, 1.0f);
  // The second bounce plays, also while the game is paused.
  tree_.set_paused(true);
  until(4.64 + 0.126);
  EXPECT_GT(replay->get_scale().x, 1.15f);
  tree_.set_paused(false);
}

TEST_F(ResultScreenTest, APlainResultCountsAtOnceAndBouncesFirstAt1point6) {
  shell::ResultOverlay* overlay = show({"Game Over", 300, 900, 900, false});
  EXPECT_FALSE(overlay->replay()->is_disabled());
  EXPECT_EQ(overlay->pulse(), nullptr);
  until(0.73);
  EXPECT_EQ(overlay->score_label()->get_text(), "300");
  until(1.6 + 0.126);
  EXPECT_GT(overlay->replay()->get_scale().x, 1.15f);
}

TEST_F(ResultScreenTest, ReducedMotionShowsTheScreenCompleteAndStill) {
  view_.reduced = true;
  shell::ResultOverlay* overlay = show({"NEUER REKORD!", 2000, 2000, 1000, true});
  EXPECT_EQ(overlay->score_label()->get_text(), "2\u2019000");
  EXPECT_FALSE(overlay->replay()->is_disabled());
  EXPECT_EQ(overlay->pulse(), nullptr);
  EXPECT_EQ(overlay->bursts(), nullptr);
  EXPECT_FLOAT_EQ(overlay->crown()->get_scale().x, 1.0f);
  for (int i = 0; i < 200; ++i) tree_.process_frame(kFrame);
  EXPECT_FLOAT_EQ(overlay->replay()->get_scale().x, 1.0f);
}

// The record title takes the look's button colour only where it reads; the dark looks are where
// a light button meant for light pages would vanish, or a dark one would.
TEST_F(ResultScreenTest, TheTitleReadsOnTheResultBackgroundInEveryLook) {
  for (int id = -1; id <= 15; ++id) {
    view_.look = id;
    view_.look_record = themes::preload_look(id);
    for (const bool record : {true, false}) {
      shell::ResultOverlay* overlay =
          show({record ? "NEUER REKORD!" : "Game Over", 1234, 1234, record ? 1000 : 1234, record});
      const engine::Color title = overlay->title()->get_font_color();
      const engine::Color background = overlay->background()->base();
      EXPECT_GE(themes::ui_contrast(title, background), 4.5f)
          << "look " << id << (record ? ", record" : "");
      if (record) {
        EXPECT_EQ(overlay->crown()->tint(), title) << "look " << id;
      }
      front_end_->clear_result();
    }
  }
  // Lumen's dark result keeps its pale button colour for the record.
  view_.look = 9;
  view_.look_record = themes::preload_look(9);
  shell::ResultOverlay* lumen = show({"NEUER REKORD!", 1234, 1234, 1000, true});
  EXPECT_EQ(lumen->title()->get_font_color(), engine::Color::hex_rgb(0xE0E0DC));
  EXPECT_LT(lumen->background()->base().relative_luminance(), 0.05f);
  front_end_->clear_result();
}

TEST_F(ResultScreenTest, AResizeKeepsTheBackgroundOverTheWholeWindowAndTheStackCentred) {
  shell::ResultOverlay* overlay = show({"Game Over", 300, 900, 900, false});
  EXPECT_FLOAT_EQ(overlay->title()->get_position().y, (view_.logical.y - 506) / 2);
  // A wide window: the layout is narrower than the window, the background is not.
  resize({1600, 1000});
  const float scale = 1000.0f / 1230.0f;
  EXPECT_FLOAT_EQ(overlay->get_scale().x, scale);
  const engine::Vector2 origin{(1600 - 664 * scale) / 2, 0};
  EXPECT_NEAR(overlay->background()->get_position().x, -origin.x / scale, 1e-3);
  EXPECT_NEAR(overlay->background()->get_size().x, 1600 / scale, 1e-3);
  EXPECT_NEAR(overlay->theme_background()->get_size().y, 1230, 1e-3);
  EXPECT_FLOAT_EQ(overlay->title()->get_position().y, 362);
  EXPECT_FLOAT_EQ(overlay->replay()->get_position().x, (664 - 116) / 2.0f);
}

}  // namespace

namespace {

// The drawn result art of the pencil look inside `parent`, if any.
engine::TextureRect* paper_art(engine::Node& parent) {
  return dynamic_cast<engine::TextureRect*>(parent.find_child("PaperResultArt", false));
}

TEST_F(ResultScreenTest, ThePencilLookDrawsItsReplayButtonAndTheGermanRecordTitle) {
  view_.look = 14;
  shell::init_device_language("de");
  shell::ResultOverlay* overlay = show({"NEUER REKORD!", 1234, 1234, 1000, true});
  shell::MenuPressButton* replay = overlay->replay();
  engine::TextureRect* art = paper_art(*replay);
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->get_size(), replay->get_size());
  EXPECT_EQ(art->get_size(), engine::Vector2(135, 135));
  EXPECT_EQ(art->get_material(), themes::PencilHud::result_button_paint());
  ASSERT_TRUE(art->get_texture());
  EXPECT_FALSE(art->get_texture()->is_placeholder());
  EXPECT_EQ(art->get_pivot_offset(), engine::Vector2(67.5f, 67.5f));
  replay->button_down.emit();
  EXPECT_FLOAT_EQ(art->get_scale().x, 0.95f);
  replay->button_up.emit();
  EXPECT_FLOAT_EQ(art->get_scale().x, 1.0f);
  // The untranslated title gives way to the drawn record art, 492 by 120, centred.
  engine::TextureRect* record = paper_art(*overlay->title());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->get_size(), engine::Vector2(492, 120));
  EXPECT_FLOAT_EQ(overlay->title()->get_size().y, 120.0f);
  EXPECT_FLOAT_EQ(overlay->title()->get_self_modulate().a, 0.0f);
  front_end_->clear_result();

  // Translated, the title keeps its lettering; the button is drawn all the same.
  shell::init_device_language("en");
  overlay = show({"NEUER REKORD!", 1234, 1234, 1000, true});
  EXPECT_EQ(paper_art(*overlay->title()), nullptr);
  EXPECT_NE(paper_art(*overlay->replay()), nullptr);
  front_end_->clear_result();
  shell::init_device_language("de");
}

}  // namespace
