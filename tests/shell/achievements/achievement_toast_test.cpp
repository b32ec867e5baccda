// The achievement toast: which category its name line names and how its title counts, its
// place under the board, its 2.36 s fade, and its look (the pencil paper or the flat box in the
// look's reward colours, the lines in the feedback's caption lettering, restyled when the look
// changes).
#include "shell/achievements/achievement_toast.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string_view>

#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_batcher.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/style_box.hpp"
#include "shell/achievements/achievement_toast_text.hpp"
#include "shell/text/interface_language.hpp"
#include "stub_play.hpp"
#include "themes/art/bleistift/pencil_hud.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/shared/reward_colors.hpp"

namespace shell {
namespace {

using board::AchievementUnlock;

class ToastView : public play::testing::StubPlayView {
 public:
  int look_id() const override { return look; }
  engine::Rect2 board_rect() const override { return {{37, 200}, {590, 590}}; }
  int look = -1;
};

// The feedback words as far as the toast meets them: the caption lettering, which here paints
// a marked colour and notes the outline it was asked for.
class CaptionFeedback final : public play::ComboFeedback {
 public:
  static constexpr engine::Color CAPTION_FILL{0.11f, 0.22f, 0.33f, 1};
  void style_caption(engine::Label& label, float outline) override {
    label.set_font_color(CAPTION_FILL);
    label.set_shadow({0, 0, 0, 0.4f}, {0, 5}, outline + 8);
    outlines[&label] = outline;
  }
  void stage_combo_counter(int, double) override {}
  void cancel_staged_combo() override {}
  double show_combo_popup(int, const board::ClearResult&) override { return -1.0; }
  void present_feedback(std::string_view, int, int) override {}
  void note_solution_drop(const board::Shape&, board::Cell, board::BoardMask,
                          board::BoardMask) override {}
  void flush_solution_feedback() override {}
  void hud_updated() override {}
  void frame(double) override {}
  void restyle_texts() override {}
  void hide_combo_popup() override {}
  std::map<const engine::Label*, float> outlines;
};

class AchievementToastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    init_device_language("de");
    auto feedback = std::make_unique<CaptionFeedback>();
    feedback_ = feedback.get();
    components_.combo_feedback.install(std::move(feedback));
  }
  void TearDown() override { init_device_language(); }
  play::Components components_;
  CaptionFeedback* feedback_ = nullptr;
};

TEST_F(AchievementToastTest, TitleCountsEveryLevelAndTheNameLineNamesOneCategory) {
  struct Case {
    const char* what;
    std::vector<AchievementUnlock> unlocked;
    const char* title;
    const char* name;
  };
  const Case cases[] = {
      {"one level", {{1, 1, 1}}, "Erfolg freigeschaltet", "Linienräumer · 50"},
      {"combo and board clear at once: the board clear leads",
       {{0, 1, 1}, {4, 2, 1}},
       "2 Erfolge freigeschaltet",
       "Board Clears · 15"},
      {"two levels of one category", {{1, 3, 2}}, "2 Erfolge freigeschaltet",
       "Linienräumer · 350"},
      {"a combo target carries ×", {{0, 1, 1}}, "Erfolg freigeschaltet", "Combomeister · 10×"},
      {"combo over a lower category", {{0, 2, 1}, {2, 1, 1}, {3, 1, 1}},
       "3 Erfolge freigeschaltet", "Combomeister · 20×"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AchievementToastText text = achievement_toast_text(c.unlocked);
    EXPECT_EQ(text.title, c.title);
    EXPECT_EQ(text.name, c.name);
  }
  init_device_language("en");
  const AchievementToastText english = achievement_toast_text({{1, 3, 2}});
  EXPECT_EQ(english.title, "2 achievements unlocked");
}

TEST_F(AchievementToastTest, ShowsUnderTheBoardForItsFadeAndANewShowingRestartsIt) {
  ToastView view;
  AchievementToast toast(view, components_);
  EXPECT_FALSE(toast.is_visible());
  toast.show_unlocks({{0, 1, 1}});
  EXPECT_TRUE(toast.is_visible());
  EXPECT_EQ(toast.get_position(), engine::Vector2(37 + 45, 200 + 610));
  EXPECT_EQ(toast.get_z_index(), 35);
  struct Step {
    double age;
    float opacity;
  };
  for (const Step& step : {Step{0.0, 0.0f}, Step{0.04, 0.5f}, Step{0.08, 1.0f}, Step{2.11, 1.0f},
                           Step{2.235, 0.5f}, Step{2.36, 0.0f}}) {
    EXPECT_NEAR(AchievementToast::opacity_at(step.age), step.opacity, 1e-4) << step.age;
  }
  for (int frame = 0; frame < 60; ++frame) toast.advance(1.0 / 60.0);
  EXPECT_FLOAT_EQ(toast.get_modulate().a, 1.0f);
  toast.show_unlocks({{4, 1, 1}});  // restarts with the new texts
  EXPECT_EQ(toast.name_label()->get_text(), "Board Clears · 5");
  for (int frame = 0; frame < 130; ++frame) toast.advance(1.0 / 60.0);
  EXPECT_TRUE(toast.is_visible());  // 2.17 s into the new showing
  for (int frame = 0; frame < 20; ++frame) toast.advance(1.0 / 60.0);
  EXPECT_FALSE(toast.is_visible());
  toast.show_unlocks({{4, 1, 1}});
  toast.reset();
  EXPECT_FALSE(toast.is_visible());
}

TEST_F(AchievementToastTest, PencilPaperOrTheFlatBoxInTheLooksRewardColours) {
  ToastView view;
  AchievementToast toast(view, components_);
  toast.show_unlocks({{1, 1, 1}});
  const themes::RewardColors plain = themes::_reward_colors(-1, view.board_look());
  auto box = std::dynamic_pointer_cast<engine::StyleBoxFlat>(toast.get_style());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->bg_color, plain.edge);
  EXPECT_EQ(box->border_color, plain.bottom);
  // Both lines in the caption lettering without outline; the title then in the rim colour.
  for (const engine::Label* line : {toast.title_label(), toast.name_label()}) {
    ASSERT_TRUE(feedback_->outlines.contains(line)) << line->get_name();
    EXPECT_EQ(feedback_->outlines[line], 0.0f) << line->get_name();
  }
  EXPECT_EQ(toast.name_label()->get_font_color(), CaptionFeedback::CAPTION_FILL);
  EXPECT_EQ(toast.title_label()->get_font_color(), plain.rim);
  // The look switches to pencil while the toast shows: restyled as the sketched paper panel,
  // in the paper's colours with an ink edge (the one texture of that pair).
  view.look = themes::PENCIL_THEME;
  toast.restyle();
  const themes::RewardColors paper = themes::_reward_colors(view.look, view.board_look());
  auto sketch = std::dynamic_pointer_cast<engine::StyleBoxTexture>(toast.get_style());
  ASSERT_NE(sketch, nullptr);
  EXPECT_EQ(sketch->texture, themes::PencilHud::panel(paper.rim, paper.edge)->texture);
  // On the paper both lines keep the caption's ink.
  EXPECT_EQ(toast.title_label()->get_font_color(), CaptionFeedback::CAPTION_FILL);
  EXPECT_EQ(toast.name_label()->get_font_color(), CaptionFeedback::CAPTION_FILL);
}

// While hidden it strokes the next showing's letters a few a frame, so the frame it appears in
// strokes none, whichever category it names.
TEST_F(AchievementToastTest, TheFrameItAppearsInFindsItsLettersMadeAhead) {
  engine::GlyphAtlas& atlas = engine::GlyphAtlas::instance();
  atlas.reset();
  ToastView view;
  engine::SceneTree tree;
  auto* toast = tree.get_root()->add_child(std::make_unique<AchievementToast>(view, components_));
  for (int frame = 0; frame < 120; ++frame) {
    tree.process_frame(1.0 / 60.0);
    tree.process_while_drawing();
  }
  for (const AchievementUnlock unlock :
       {AchievementUnlock{2, 1, 1}, AchievementUnlock{0, 5, 1}, AchievementUnlock{3, 8, 1}}) {
    toast->show_unlocks({unlock});
    toast->advance(0.04);  // half faded in
    const int before = atlas.insertion_count();
    engine::CanvasBatcher batcher;
    engine::collect_canvas(*tree.get_root(), batcher);
    EXPECT_EQ(atlas.insertion_count(), before) << toast->name_label()->get_text();
    EXPECT_GT(batcher.vertices().size(), 0u);
    toast->reset();
  }
  atlas.reset();
}

}  // namespace
}  // namespace shell
