// The Retro clear as a node: the effect table makes it for the Retro look, its captions stay
// hidden while the pixel word and badge are drawn in the LCD font with a hard shadow, letters
// and bursts stand on their grids, the badge wears the dispatcher's tint, and nothing is drawn
// while the milestone celebration has the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "feedback/line_clears/effect_table.hpp"
#include "feedback/line_clears/opal/opal_tables.hpp"
#include "feedback/line_clears/retro/retro_clears.hpp"

namespace line_clears {
namespace {

const Rect2 kBoard{-295.0f, -176.0f, 590.0f, 590.0f};

class Probe final : public RetroClears {
 public:
  void at(double age) {
    age_ = age;
    _update_pose();
    update_draw_commands();
  }
};

struct Drawn {
  std::vector<engine::DrawCommand> texts;    // letters
  std::vector<engine::DrawCommand> squares;  // burst squares
};

Drawn drawn(const Probe& effect) {
  Drawn out;
  for (const engine::DrawCommand& c : effect.draw_commands()) {
    if (std::holds_alternative<engine::TextCommand>(c.body)) out.texts.push_back(c);
    if (std::holds_alternative<engine::PolygonCommand>(c.body) ||
        std::holds_alternative<engine::RoundedRectCommand>(c.body))
      out.squares.push_back(c);
  }
  return out;
}

int with_color(const std::vector<engine::DrawCommand>& texts, Color face) {
  int n = 0;
  for (const engine::DrawCommand& c : texts) {
    const Color color = std::get<engine::TextCommand>(c.body).color;
    n += color.with_alpha(1.0f).to_html() == face.to_html() && color.a > 0.99f;
  }
  return n;
}

struct Stage {
  engine::SceneTree tree;
  Probe* effect = tree.get_root()->make_child<Probe>();
  void launch(int tier, int combo) {
    const std::vector<std::int32_t> rows = {2}, columns = {};
    effect->launch_tier(tier, combo, kBoard, rows, columns, 74.0f);
  }
  // Long after every letter has stepped in, before the fade.
  void settle() { effect->at(opal::REVEALS[std::size_t(opal::row(effect->tier()))] + 0.9); }
};

TEST(RetroClears, TheTableMakesItForTheRetroLookInTheOpalFamily) {
  const EffectEntry& entry = effect_table().at(15);
  EXPECT_EQ(entry.family, EffectFamily::Opal);
  EXPECT_NE(dynamic_cast<RetroClears*>(entry.make().get()), nullptr);
}

TEST(RetroClears, AOneLineClearShowsTheUpperCaseWordAloneWithItsCaptionsHidden) {
  Stage s;
  s.launch(1, 1);
  ASSERT_NE(s.effect->font(), nullptr) << "the LCD font";
  EXPECT_EQ(s.effect->headline(), "SAUBER!");
  EXPECT_FALSE(s.effect->title().is_visible());
  EXPECT_FALSE(s.effect->combo().is_visible());
  EXPECT_FALSE(s.effect->combo_number().is_visible());
  const std::vector<Color>& palette = s.effect->current_palette();
  ASSERT_EQ(palette.size(), 6u);
  EXPECT_EQ(palette[0].to_html(), "#fff0ae");
  EXPECT_EQ(palette[2].to_html(), retro::AMBER.to_html());
  EXPECT_EQ(palette[4].to_html(), retro::SHADOW.to_html());

  s.settle();
  const Drawn d = drawn(*s.effect);
  // Seven letters, six passes each: four shadows, the side copy and the face.
  EXPECT_EQ(d.texts.size(), 7u * 6u);
  EXPECT_EQ(with_color(d.texts, retro::lit(1)), 7);
  EXPECT_EQ(with_color(d.texts, retro::AMBER), 0) << "no badge for one line";
}

TEST(RetroClears, TheBadgeWearsTheDispatchersTintAndItsSideThatTintDarkened) {
  Stage s;
  s.launch(3, 7);
  EXPECT_EQ(s.effect->headline(), "DREIFACH!");
  EXPECT_EQ(s.effect->badge(), "COMBO 7");
  const Color tint = Color::hex_rgb(0x2A6FD0);
  s.effect->set_badge_tint(tint);
  s.settle();
  const Drawn d = drawn(*s.effect);
  EXPECT_EQ(with_color(d.texts, tint), 7) << "one face per badge letter, the space included";
  EXPECT_EQ(with_color(d.texts, tint.darkened(0.30f)), 7);
  EXPECT_EQ(with_color(d.texts, retro::lit(3)), 9);
  EXPECT_EQ(with_color(d.texts, retro::trail(3)), 9) << "the headline's side copy";
}

// The pixel word is as wide as the hidden title it stands for, and every letter sits on the
// 1.4-unit grid, drawn at a whole number of units per font pixel's scale.
TEST(RetroClears, LettersStandOnTheirGridAndTheWordIsAsWideAsTheTitle) {
  Stage s;
  s.launch(5, 4);
  s.settle();
  const float unit =
      s.effect->title().width() * s.effect->title().get_scale().x / (6.0f * 9.0f);
  float left = 1e9f, right = -1e9f;
  for (const engine::DrawCommand& c : drawn(*s.effect).texts) {
    const auto& text = std::get<engine::TextCommand>(c.body);
    if (text.color.to_html() != retro::lit(5).to_html()) continue;
    const Vector2 origin = c.transform.origin;
    EXPECT_NEAR(std::remainder(origin.y, 1.4f), 0.0f, 1e-3f);
    EXPECT_NEAR(std::remainder(origin.x, 1.4f), 0.0f, 1e-3f);
    EXPECT_NEAR(c.transform.x.x, unit, 1e-4f);
    left = std::min(left, origin.x);
    right = std::max(right, origin.x + 6.0f * unit);
  }
  EXPECT_NEAR(right - left, 9.0f * 6.0f * unit, 2.0f * 1.4f);
}

TEST(RetroClears, NothingIsDrawnWhileTheMilestoneHasTheScreenNorBeforeTheFirstLaunch) {
  Stage s;
  s.effect->at(0.5);
  EXPECT_TRUE(s.effect->draw_commands().empty()) << "before the first launch";
  EffectOptions options;
  options.skip_for_milestone = true;
  s.effect->set_options(options);
  s.launch(4, 9);
  s.settle();
  EXPECT_TRUE(s.effect->draw_commands().empty());
  options.skip_for_milestone = false;
  s.effect->set_options(options);
  s.settle();
  const Drawn d = drawn(*s.effect);
  EXPECT_FALSE(d.texts.empty());
  EXPECT_FALSE(d.squares.empty()) << "the beats' bursts";
  // Faded out at the end of the hold.
  s.effect->at(s.effect->end_time() - 1e-3);
  EXPECT_TRUE(drawn(*s.effect).texts.empty());
}

}  // namespace
}  // namespace line_clears
