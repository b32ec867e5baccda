// The clear lettering node in a scene tree without a window: what play() lays out, how the
// captions pose and fade, when it ends, and what its ink and drawing follow.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene_tree.hpp"
#include "feedback/line_clears/lettering/clear_lettering.hpp"
#include "feedback/line_clears/lettering/lettering_glow.hpp"
#include "feedback/line_clears/lettering/lettering_shaders.hpp"

namespace line_clears {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Stage {
  engine::SceneTree tree;
  ClearLettering* lettering = tree.get_root()->make_child<ClearLettering>();

  // Frames until the lettering has stopped itself; returns the seconds it played.
  double play_out() {
    double t = 0.0;
    while (lettering->is_playing() && t < 10.0) {
      tree.process_frame(kFrame);
      t += kFrame;
    }
    return t;
  }
  void advance(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) tree.process_frame(kFrame);
  }
};

// Engine errors raised while it is alive.
class ErrorCapture {
 public:
  ErrorCapture() : hook_(std::make_shared<Hook>()) { engine::log_add_hook(hook_); }
  ~ErrorCapture() { engine::log_remove_hook(hook_); }
  std::vector<engine::LogError> errors() const {
    std::lock_guard lock(hook_->mutex);
    return hook_->errors;
  }

 private:
  struct Hook : engine::LogHook {
    void log_message(std::string_view, bool) override {}
    void log_error(const engine::LogError& error) override {
      if (error.kind != engine::LogKind::Error) return;
      std::lock_guard lock(mutex);
      errors.push_back(error);
    }
    mutable std::mutex mutex;
    std::vector<engine::LogError> errors;
  };
  std::shared_ptr<Hook> hook_;
};

TEST(ClearLettering, EntersTheTreeHiddenWithItsCaptionsAndGlow) {
  Stage s;
  EXPECT_FALSE(s.lettering->is_playing());
  EXPECT_FALSE(s.lettering->is_processing());
  ASSERT_EQ(s.lettering->get_child_count(), 3);
  EXPECT_EQ(s.lettering->get_child(0), &s.lettering->title());
  EXPECT_EQ(s.lettering->get_child(2), &s.lettering->combo_number());
  const auto& glow = s.lettering->glow();
  ASSERT_TRUE(glow);
  EXPECT_EQ(glow->width(), 168);
  EXPECT_EQ(glow->height(), 168);
  // Opacity 1, 0.58, 0.16 and 0 at 0, 23, 58 and 100 % of the radius (84 pixels).
  const auto alpha = [&](int x) {
    return glow->image().pixels[(std::size_t(84) * 168 + std::size_t(x)) * 4 + 3] / 255.0;
  };
  EXPECT_NEAR(alpha(84), 1.0, 0.02);
  EXPECT_NEAR(alpha(84 + 19), 0.58, 0.03);
  EXPECT_NEAR(alpha(84 + 49), 0.16, 0.03);
  EXPECT_NEAR(alpha(167), 0.0, 0.02);
  // Before entering the tree it has no captions to lay out, and play() leaves it alone.
  ClearLettering loose;
  loose.play("Sauber!", "Combo 1", 1, false);
  EXPECT_EQ(loose.get_child_count(), 0);
}

TEST(ClearLettering, TheComboBadgeShowsWordAndNumberEighteenUnitsApartAroundTheCentre) {
  Stage s;
  s.lettering->play("Doppelt!", "Combo 12", 2, false, Color::hex_rgb(0x40A0E0));
  const Caption& word = s.lettering->combo();
  const Caption& number = s.lettering->combo_number();
  ASSERT_TRUE(word.is_visible());
  ASSERT_TRUE(number.is_visible());
  EXPECT_EQ(word.letter_count(), 5);
  EXPECT_EQ(number.letter_count(), 2);
  EXPECT_FLOAT_EQ(word.type_scale(), 0.58f);
  EXPECT_FLOAT_EQ(number.type_scale(), 0.68f);
  const float word_right = word.get_position().x + word.scaled_width() / 2.0f;
  const float number_left = number.get_position().x - number.scaled_width() / 2.0f;
  EXPECT_NEAR(number_left - word_right, 18.0f, 1e-4f);
  EXPECT_NEAR(word.get_position().x - word.scaled_width() / 2.0f,
              -(number.get_position().x + number.scaled_width() / 2.0f), 1e-4f);
  // Both tinted on their faces; their side walls and depth stay the material's own.
  EXPECT_EQ(number.colors().peach, Color::hex_rgb(0x40A0E0));
  EXPECT_FALSE(number.colors().side_tint.has_value());
  EXPECT_EQ(s.lettering->title().colors().peach, Color::hex_rgb(0xBF81EC));
  EXPECT_FALSE(s.lettering->title().classic());

  // Without a whole number after the last space: one caption at 0.55 within 362, centred.
  for (const char* text : {"Combo", "Combo x"}) {
    s.lettering->play("Doppelt!", text, 2, false);
    EXPECT_FALSE(number.is_visible()) << text;
    EXPECT_FLOAT_EQ(word.get_position().x, 0.0f) << text;
    EXPECT_FLOAT_EQ(word.type_scale(), type_scale_for(word.width(), 0.55f, 362.0f)) << text;
  }
}

TEST(ClearLettering, TitlesRestAtTheirBaseScaleUnlessWiderThan472) {
  Stage s;
  s.lettering->play("Perfetto incastro!", "Combo 1", 1, false);
  EXPECT_TRUE(s.lettering->title().classic());
  EXPECT_EQ(s.lettering->title().paint_kind(), PaintKind::SingleLine);
  EXPECT_FLOAT_EQ(s.lettering->title().scaled_width(), 472.0f);
  EXPECT_FALSE(s.lettering->combo().is_visible());
  s.lettering->play("Doppelt!", "Combo 1", 2, false);
  EXPECT_FLOAT_EQ(s.lettering->title().type_scale(), 1.07f);
  EXPECT_EQ(s.lettering->title().paint_kind(), PaintKind::Lettering);
}

TEST(ClearLettering, EndsAtItsLifetimeAndALineCountOtherThanOneOrTwoIsAOneLineClear) {
  const struct {
    int lines;
    double end;
  } cases[] = {{1, 1.69}, {2, 2.18}, {3, 1.69}};
  for (const auto& c : cases) {
    Stage s;
    s.lettering->play("Sauber!", "Combo 4", c.lines, false);
    EXPECT_EQ(s.lettering->title().classic(), c.lines != 2) << c.lines;
    EXPECT_EQ(s.lettering->combo().is_visible(), c.lines == 2) << c.lines;
    EXPECT_NEAR(s.play_out(), c.end, kFrame) << c.lines;
    EXPECT_FALSE(s.lettering->is_processing());
  }
}

TEST(ClearLettering, ReducedMotionShowsTheStaticPoseWithTheSameFadesAndEnd) {
  Stage still, moving;
  still.lettering->play("Doppelt!", "Combo 3", 2, true);
  moving.lettering->play("Doppelt!", "Combo 3", 2, false);
  const Caption& title = still.lettering->title();
  const auto* glint = std::get_if<float>(title.paint().get_shader_parameter("glint_x"));
  ASSERT_NE(glint, nullptr);
  EXPECT_FLOAT_EQ(*glint, -2000.0f);
  EXPECT_FLOAT_EQ(std::get<float>(*title.paint().get_shader_parameter("side_depth")), 1.0f);
  // Every letter at rest from the first frame.
  for (int i = 0; i < title.letter_count(); ++i) {
    EXPECT_FLOAT_EQ(title.glyph(i).opacity, 1.0f) << i;
    EXPECT_FLOAT_EQ(title.glyph(i).position.x, title.rest(i) - title.width() / 2.0f) << i;
  }
  EXPECT_FLOAT_EQ(still.lettering->combo_number().get_rotation(), 0.0f);
  still.advance(2.0);
  moving.advance(2.0);
  EXPECT_FLOAT_EQ(title.glyph(0).opacity, moving.lettering->title().glyph(0).opacity);
  EXPECT_LT(title.glyph(0).opacity, 1.0f);
  EXPECT_NEAR(still.play_out(), moving.play_out(), 1e-9);
}

TEST(ClearLettering, AShorterWordHidesTheSurplusLettersAndTheirInk) {
  Stage s;
  s.lettering->play("Perfetto incastro!", "Combo 1", 1, true);
  const Caption& title = s.lettering->title();
  const Rect2 long_ink = title.ink_bounds();
  ASSERT_EQ(title.glyph_pool_size(), 18);
  s.lettering->play("Bom!", "Combo 1", 1, true);
  EXPECT_EQ(title.letter_count(), 4);
  EXPECT_EQ(title.glyph_pool_size(), 18);
  for (int i = 4; i < title.glyph_pool_size(); ++i) EXPECT_FALSE(title.glyph(i).visible) << i;
  const Rect2 short_ink = title.ink_bounds();
  EXPECT_LT(short_ink.size.x, long_ink.size.x / 2.0f);
}

TEST(ClearLettering, InkCountsOnlyLettersThatShowAndIsEmptyForAHiddenCaption) {
  Stage s;
  s.lettering->play("Doppelt!", "Combo 3", 2, false);
  Caption& title = s.lettering->title();
  // Just after its entrance began only the first letters have faded in past 0.02.
  s.advance(0.54 + 0.03);
  int showing = 0;
  for (int i = 0; i < title.letter_count(); ++i) showing += title.glyph(i).opacity >= 0.02f;
  ASSERT_GT(showing, 0);
  ASSERT_LT(showing, title.letter_count());
  const Rect2 partial = title.ink_bounds();
  s.advance(0.5);
  const Rect2 whole = title.ink_bounds();
  EXPECT_GT(whole.end().x, partial.end().x + 50.0f);
  // The first letter's cell, shrunk by 12 atlas pixels, is where the ink starts.
  const Glyph& first = title.glyph(0);
  const Rect2 first_box =
      (title.get_transform() * first.transform()).xform(first.rect().grow(-12.0f));
  EXPECT_NEAR(whole.position.x, first_box.position.x, 1e-3f);
  title.hide();
  EXPECT_FALSE(title.ink_bounds().has_area());
}

TEST(ClearLettering, TheComboBadgeKeepsClearAboveTheTitlesInk) {
  Stage s;
  s.lettering->play("Doppelt!", "Combo 3", 2, false);
  for (double t = 0.0; t < 2.1; t += 0.1) {
    s.advance(0.1);
    const Rect2 title = s.lettering->title().ink_bounds();
    for (const Caption* part : {&s.lettering->combo(), &s.lettering->combo_number()}) {
      const Rect2 ink = part->ink_bounds();
      if (title.has_area() && ink.has_area()) {
        EXPECT_LE(ink.end().y + 8.0f, title.position.y + 1e-3f) << t;
      }
    }
  }
}

TEST(ClearLettering, ACharacterWithoutACellIsSkippedWithAnError) {
  Stage s;
  ErrorCapture capture;
  s.lettering->play("Gut!", "Combo 2", 2, false);
  EXPECT_EQ(s.lettering->title().letter_count(), 3);
  const auto errors = capture.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].rationale.find("U+0047"), std::string::npos);
  EXPECT_TRUE(s.lettering->is_playing());
}

// The second stem grows from the word's last letter, not from the last of the letters a longer
// word left behind.
TEST(ClearLettering, TheSecondBlossomHangsOnTheLastLetterOfTheWord) {
  Stage s;
  s.lettering->play("Perfetto incastro!", "Combo 1", 2, false);
  s.lettering->play("Doppelt!", "Combo 1", 2, false);
  s.advance(0.54 + 0.5);
  s.lettering->update_draw_commands();
  std::vector<const engine::PolylineCommand*> stems;
  for (const engine::DrawCommand& command : s.lettering->draw_commands())
    if (const auto* line = std::get_if<engine::PolylineCommand>(&command.body);
        line && line->width == 6.0f)
      stems.push_back(line);
  ASSERT_EQ(stems.size(), 2u);
  const Caption& title = s.lettering->title();
  const Vector2 last_root = letter_point(title, title.letter_count() - 1, {34.0f, -52.0f});
  EXPECT_NEAR(stems[1]->points.front().x, last_root.x, 1e-3f);
  EXPECT_NEAR(stems[1]->points.front().y, last_root.y, 1e-3f);
  EXPECT_NEAR(stems[0]->points.front().x, letter_point(title, 0, {10.0f, 39.0f}).x, 1e-3f);
}

TEST(ClearLettering, UnderReducedMotionOnlyTheNumberTileIsDrawn) {
  Stage still, moving;
  still.lettering->play("Doppelt!", "Combo 3", 2, true);
  moving.lettering->play("Doppelt!", "Combo 3", 2, false);
  still.advance(0.8);
  moving.advance(0.8);
  still.lettering->update_draw_commands();
  moving.lettering->update_draw_commands();
  int textured = 0;
  for (const auto& command : still.lettering->draw_commands())
    textured += std::holds_alternative<engine::TextureRectCommand>(command.body) ||
                std::holds_alternative<engine::MeshCommand>(command.body);
  EXPECT_EQ(textured, 0);  // no halo
  EXPECT_FALSE(still.lettering->draw_commands().empty());
  EXPECT_GT(moving.lettering->draw_commands().size(), still.lettering->draw_commands().size());
}

// A caption asks for a redraw only while its letters move: one at rest keeps the picture a
// cached caption draws from, and the fade draws it again.
TEST(ClearLettering, ACaptionAtRestAsksForNoRedraw) {
  Stage s;
  s.lettering->play("Doppelt!", "Combo 3", 2, false);
  Caption& title = s.lettering->title();
  auto queued_after_a_frame = [&] {
    title.update_draw_commands();
    s.tree.process_frame(kFrame);
    return title.is_redraw_queued();
  };
  s.advance(0.6);
  EXPECT_TRUE(queued_after_a_frame()) << "entering";
  s.advance(0.8);
  EXPECT_FALSE(queued_after_a_frame()) << "at rest";
  s.advance(0.5);
  EXPECT_TRUE(queued_after_a_frame()) << "fading";
}

// A settle stretches the word and changes each posed letter before it shows, while the glint
// runs across the word as wide as it was laid out.
TEST(ClearLettering, ASettledCaptionStretchesItsLettersButNotItsGlint) {
  engine::SceneTree tree;
  auto* plain = tree.get_root()->make_child<Caption>();
  auto* settled = tree.get_root()->make_child<Caption>();
  for (Caption* caption : {plain, settled}) caption->set_caption("Achtfach!", 1.0f, 472.0f);
  settled->set_settle({1.5f, 1.0f}, [](Glyph& letter, float rest, float) {
    letter.position.y += 3.0f + rest * 0.01f;
    letter.rotation = 0.0f;
  });
  // Halfway through the entrance, with the glint sweeping over the word.
  for (Caption* caption : {plain, settled}) caption->pose(0.5f, 0.0f, 20.0f, false, false);
  EXPECT_EQ(settled->get_scale(), plain->get_scale() * Vector2(1.5f, 1.0f));
  for (int i = 0; i < plain->letter_count(); ++i) {
    EXPECT_EQ(settled->glyph(i).position.x, plain->glyph(i).position.x) << i;
    EXPECT_FLOAT_EQ(settled->glyph(i).position.y,
                    plain->glyph(i).position.y + 3.0f + plain->rest(i) * 0.01f)
        << i;
    EXPECT_EQ(settled->glyph(i).rotation, 0.0f) << i;
  }
  const auto glint = [](const Caption& c) {
    return std::get<float>(*c.paint().get_shader_parameter("glint_x"));
  };
  EXPECT_EQ(glint(*settled), glint(*plain));
  // A new word sets no settle of its own.
  settled->set_caption("Achtfach!", 1.0f, 472.0f);
  settled->pose(0.5f, 0.0f, 20.0f, false, false);
  EXPECT_EQ(settled->get_scale(), plain->get_scale());
}

}  // namespace
}  // namespace line_clears
