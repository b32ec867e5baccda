// The page kit's helpers and the icons drawn in code: label sizes by where a label goes, box
// styles, the developer button, the crown and the menu glyphs.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/button.hpp"
#include "engine/render/containers.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/texture.hpp"
#include "shell/icons/icon_space.hpp"
#include "shell/icons/menu_glyphs.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"
#include "shell/text/interface_language.hpp"

namespace {

TEST(Labels, TheMenuPagesMinimumSizeFollowsWhereTheLabelGoes) {
  shell::init_device_language("en");
  engine::Control page("Page");
  engine::Control* card = page.add_child(std::make_unique<engine::Panel>());
  engine::Control result("ResultOverlay");
  engine::Control* row = result.add_child(std::make_unique<engine::HBoxContainer>());
  engine::Control dialog("ResetDialog");
  std::vector<engine::Control*> lettered;
  shell::LabelPlace place;
  place.menu_page = &page;
  place.result_overlay = &result;
  place.paper_lettering = [&lettered](engine::Control& c) { lettered.push_back(&c); };

  struct Case {
    const char* where;
    engine::Control* parent;
    float asked, size;
  };
  const Case cases[] = {
      {"on the page", &page, 18, 24},
      {"on a card on the page", card, 20, 24},
      {"a large one on the page", &page, 42, 42},
      {"right on the result overlay", &result, 16, 24},
      {"in a row of the result overlay", row, 16, 16},
      {"on a dialog of its own layer", &dialog, 23, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    engine::Label* label =
        shell::make_label(*c.parent, "Zurück", {}, c.asked, {1, 1, 1, 1}, true, place);
    EXPECT_EQ(label->get_font_size(), c.size);
    EXPECT_EQ(label->get_text(), "Back");
    EXPECT_EQ(label->get_mouse_filter(), engine::MouseFilter::Ignore);
  }
  // Paper lettering only in the pencil look, only right on the result overlay.
  EXPECT_TRUE(lettered.empty());
  place.pencil_look = true;
  engine::Label* on_result =
      shell::make_label(result, "HIGHSCORE", {}, 30, {1, 1, 1, 1}, true, place);
  shell::make_label(*row, "HIGHSCORE", {}, 30, {1, 1, 1, 1}, true, place);
  EXPECT_EQ(lettered, std::vector<engine::Control*>{on_result});
}

TEST(StyleBox, BorderOnlyForAVisibleEdgeAndTheShadowHangsBelow) {
  const auto plain = shell::style_box({1, 0, 0, 1}, 12, {0, 0, 1, 0});
  EXPECT_EQ(plain->border_width[engine::SIDE_TOP], 0.0f);
  EXPECT_EQ(plain->shadow_size, 0.0f);
  EXPECT_EQ(plain->corner_radius[engine::CORNER_BOTTOM_LEFT], 12.0f);
  const auto framed = shell::style_box({1, 0, 0, 1}, 18, {0, 0, 1, 0.5f}, 10);
  EXPECT_EQ(framed->border_width, (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(framed->shadow_offset, (engine::Vector2{0, 3.5f}));
  EXPECT_EQ(framed->shadow_color, (engine::Color{0, 0, 0, 0.45f}));
  // Each call is a box of its own.
  EXPECT_NE(shell::style_box({1, 1, 1, 1}), shell::style_box({1, 1, 1, 1}));
}

TEST(DevButton, TakesItsRectExactlyAndPlaysTheClickFirst) {
  shell::init_device_language("de");
  engine::Control panel;
  std::vector<std::string> calls;
  engine::Button* button = shell::dev_button(
      panel, "Alle vier Neon-Farbkombinationen direkt auswaehlen", {{10, 20}, {180, 44}},
      [&calls] { calls.push_back("action"); }, [&calls] { calls.push_back("tick"); });
  EXPECT_EQ(button->get_rect(), (engine::Rect2{{10, 20}, {180, 44}}));
  EXPECT_EQ(button->get_parent(), &panel);
  button->pressed.emit();
  EXPECT_EQ(calls, (std::vector<std::string>{"tick", "action"}));
  const auto* normal = dynamic_cast<const engine::StyleBoxFlat*>(button->styles().normal.get());
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->bg_color, engine::Color::hex_rgb(0x383838));
  EXPECT_EQ(normal->border_color, engine::Color::hex_rgb(0x626262));
}

TEST(Crown, ADrawnCrownReplacesTheVectorCrownFittedAndCentred) {
  shell::MinimalIcon crown;
  crown.set_size({40, 42});
  // 1.25 display units per icon unit, centred in the control; the smaller side sets the scale.
  EXPECT_EQ(shell::icon_unit({40, 42}), 1.25f);
  EXPECT_EQ(shell::icon_unit({64, 32}), 1.0f);
  crown.update_draw_commands();
  ASSERT_FALSE(crown.draw_commands().empty());
  const engine::Transform2D& space = crown.draw_commands().front().transform;
  EXPECT_EQ(space.xform({0, 0}), (engine::Vector2{20, 21}));
  EXPECT_EQ(space.xform({16, 0}), (engine::Vector2{40, 21}));
  const std::size_t vector_commands = crown.draw_commands().size();
  EXPECT_GE(vector_commands, 6u);  // fill, outline, three tips, base bar

  crown.set_drawn_crown(engine::Texture::from_image(engine::Image::filled(100, 50, 0xFFFFFFFF)));
  crown.update_draw_commands();
  EXPECT_EQ(crown.draw_commands().size(), 1u);
  EXPECT_EQ(crown.drawn_crown_rect(), (engine::Rect2{{0, 11}, {40, 20}}));
  crown.set_drawn_crown(nullptr);
  crown.update_draw_commands();
  EXPECT_EQ(crown.draw_commands().size(), vector_commands);
}

// The box around a glyph's visible pixels, in view-box units (0 to 100).
engine::Rect2 visible_box(const engine::Texture& texture) {
  const engine::Image& image = texture.image();
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.pixels[std::size_t(y * image.width + x) * 4 + 3] < 8) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  const float unit = 100.0f / float(image.width);
  return {{float(left) * unit, float(top) * unit},
          {float(right + 1 - left) * unit, float(bottom + 1 - top) * unit}};
}

// The kinds whose extent the glyph table gives; the others only need a shape.
TEST(MenuGlyphs, EachKindFillsTheOutlineItsTableGives) {
  struct Case {
    const char* kind;
    float left, top, right, bottom;
  };
  const Case cases[] = {
      {"play", 24, 17, 88, 84},   {"sound", 12, 17, 92, 83}, {"vibration", 13, 17, 87, 83},
      {"motion", 11, 11, 89, 89}, {"home", 13, 15, 87, 85},  {"close", 23, 23, 77, 77},
      {"bars", 15, 15, 85, 89},   {"gear", 11, 16, 89, 84},  // lobes at 0, 60, 120 degrees
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const engine::Rect2 box = visible_box(
        *shell::ButterGlyphs::texture(c.kind, engine::Color::hex_rgb(0x202124), "flat"));
    EXPECT_NEAR(box.position.x, c.left, 3.0f);
    EXPECT_NEAR(box.position.y, c.top, 3.0f);
    EXPECT_NEAR(box.end().x, c.right, 3.0f);
    EXPECT_NEAR(box.end().y, c.bottom, 3.0f);
  }
  for (const char* kind : {"back", "replay", "trophy"}) {
    EXPECT_GT(visible_box(*shell::ButterGlyphs::texture(kind, {0, 0, 0, 1}, "flat")).size.x, 40.0f)
        << kind;
  }
}

TEST(MenuGlyphs, StylesSizesHolesAndTheCache) {
  const engine::Color ink = engine::Color::hex_rgb(0x63334E);
  const auto sculpted = shell::ButterGlyphs::texture("gear", ink);
  const auto flat = shell::ButterGlyphs::texture("gear", ink, "flat");
  const auto paper = shell::ButterGlyphs::texture("gear", ink, "paper");
  EXPECT_EQ(sculpted->width(), 300);
  EXPECT_EQ(flat->width(), 192);
  EXPECT_EQ(paper->width(), 192);
  // The gear's hole is cut in the default and flat styles, not on paper.
  auto alpha_at_centre = [](const engine::Texture& t) {
    const engine::Image& image = t.image();
    return image.pixels[std::size_t((image.height / 2) * image.width + image.width / 2) * 4 + 3];
  };
  EXPECT_EQ(alpha_at_centre(*sculpted), 0);
  EXPECT_EQ(alpha_at_centre(*flat), 0);
  EXPECT_GT(alpha_at_centre(*paper), 0);
  // The flat style is the tint alone.
  const engine::Image& pixels = flat->image();
  for (std::size_t i = 0; i < pixels.pixels.size(); i += 4) {
    if (pixels.pixels[i + 3] < 255) continue;
    ASSERT_EQ(pixels.pixels[i], 0x63);
    ASSERT_EQ(pixels.pixels[i + 1], 0x33);
    ASSERT_EQ(pixels.pixels[i + 2], 0x4E);
  }

  // The same kind, tint and style is the same texture; another alpha is another, equal one.
  EXPECT_EQ(shell::ButterGlyphs::texture("gear", ink), sculpted);
  const auto faint = shell::ButterGlyphs::texture("gear", ink.with_alpha(0.5f));
  EXPECT_NE(faint, sculpted);
  EXPECT_EQ(faint->image().pixels, sculpted->image().pixels);
  EXPECT_EQ(shell::ButterGlyphs::cache_key("gear", ink.with_alpha(0.5f), "flat"),
            "gear63334e80flat");
  // An unknown kind is a transparent picture.
  const auto unknown = shell::ButterGlyphs::texture("grid", ink, "flat");
  EXPECT_EQ(visible_box(*unknown), engine::Rect2{});
}

// A glyph is rasterised only when its pixels are first read (its first draw): a menu built and
// never shown costs no rasterising.
TEST(MenuGlyphs, AGlyphIsRasterisedWhenFirstDrawn) {
  const auto glyph = shell::ButterGlyphs::texture("trophy", engine::Color::hex_rgb(0x1F6E43));
  EXPECT_FALSE(glyph->pixels_made());
  EXPECT_EQ(glyph->width(), shell::ButterGlyphs::DEFAULT_PIXELS);
  EXPECT_GT(visible_box(*glyph).size.x, 40.0f);
  EXPECT_TRUE(glyph->pixels_made());
}

}  // namespace
