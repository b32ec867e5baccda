// The default home page built by the front end in a headless tree: where its controls lie, how
// its buttons are skinned, the wordmark shared between builds, the brand name and the heart.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/gui.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/texture.hpp"
#include "fake_play.hpp"
#include "front_end_fixture.hpp"
#include "log_counter.hpp"
#include "shell/front_end_shell.hpp"
#include "shell/home/butter_skin.hpp"
#include "shell/home/butter_wordmark.hpp"
#include "shell/home/home_mosaic.hpp"
#include "shell/home/home_page.hpp"
#include "shell/home/home_wordmark.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace {


// Opens a front end for each fixture test, which shows the home page, finds controls by name and
// compares their rectangles, texts, skin parameters and metadata. Lookups go through the current
// page, so a control has to be fetched again once its page is rebuilt or cleared. The last two
// tests need no front end: they call the wordmark decoder and the brand name function directly.
class HomePageTest : public shell::testing::FrontEndFixture {
 public:
  HomePageTest() { open(); }

  // Null means either that the page has no such child or that it is not a T, so the default type
  // serves to prove that a control is absent.
  template <class T = engine::Control>
  T* page_child(std::string_view name) {
    return dynamic_cast<T*>(front_end_->frontend_page()->find_child(name, false));
  }
  // The skin sits on a child surface, not on the control itself. Gives null when that child is
  // missing or wears no shader material; the cast relies on the surface being a canvas item.
  const engine::ShaderMaterial* skin_of(const engine::Control& control) {
    const auto* surface = control.find_child("ButterSurface", false);
    if (surface == nullptr) return nullptr;
    return dynamic_cast<const engine::ShaderMaterial*>(
        static_cast<const engine::CanvasItem*>(surface)->get_material().get());
  }
  // Answers -1 for a parameter that is unset or not a float. None of the values expected here is
  // negative, so a missing one fails its comparison instead of crashing.
  static float uniform(const engine::ShaderMaterial& material, std::string_view name) {
    const auto* value = material.get_shader_parameter(name);
    return value != nullptr && std::holds_alternative<float>(*value) ? std::get<float>(*value)
                                                                     : -1.0f;
  }

};

TEST_F(HomePageTest, ControlsLieWhereThePageFrameAndTheirOwnSizesPutThem) {
  front_end_->show_home();
  // All but the two outer round buttons are centred on x = 360, for example 86 + 548 / 2 and 249 +
  // 222 / 2. The round ones start 209 apart (74, 283, 492), leaving 55 between their 154-unit
  // widths.
  struct Case {
    const char* name;
    engine::Rect2 rect;
  };
  // The updates button is set back to 62 after the frame's 108-unit minimum.
  const Case cases[] = {
      {"HomeWordmark", {{60, 26}, {600, 270}}},   {"HomeMosaic", {{96, 324}, {528, 280}}},
      {"HomeBest", {{140, 623}, {440, 60}}},      {"StartGame", {{86, 724}, {548, 214}}},
      {"Highscores", {{74, 972}, {154, 154}}},    {"Challenges", {{283, 972}, {154, 154}}},
      {"Settings", {{492, 972}, {154, 154}}},     {"HomeUpdates", {{249, 1149}, {222, 62}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Control* control = page_child(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->get_rect(), c.rect);
  }
  // In creation (drawing) order, the drifting tiles first.
  const auto children = front_end_->frontend_page()->get_children();
  // Must stop the test here, since front() on an empty list is undefined.
  ASSERT_FALSE(children.empty());
  EXPECT_EQ(children.front()->get_name(), "ButterDrift");
  auto* badge = dynamic_cast<engine::Control*>(page_child("Settings")->find_child("UpdateBadge", false));
  ASSERT_NE(badge, nullptr);
  // Measured within the button: the right edge is at 113 + 23 = 136 of its 154 units. The badge is
  // built although it is hidden, so its place can be checked.
  EXPECT_EQ(badge->get_rect(), (engine::Rect2{{113, 8}, {23, 23}}));
  EXPECT_FALSE(badge->is_visible());
  // A best score of 0 still shows its row.
  auto* score = dynamic_cast<engine::Label*>(page_child("HomeBest")->find_child("HomeBestScore", false));
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->get_text(), "0");
  // The play button carries its name in the tooltip and leaves its text empty.
  EXPECT_EQ(page_child<engine::Button>("StartGame")->get_tooltip_text(), "Spielen");
  EXPECT_EQ(page_child<engine::Button>("StartGame")->get_text(), "");
}

TEST_F(HomePageTest, HomeButtonsWearTheSkinAsPillsAndCirclesAndOtherPagesStayFlat) {
  front_end_->show_home();
  struct Case {
    const char* name;
    float radius;
    engine::Vector2 shape;
  };
  // The radius is half the shorter side: 214 / 2 = 107, 154 / 2 = 77, 62 / 2 = 31. Equal sides
  // therefore give a circle, unequal ones a pill.
  const Case cases[] = {{"StartGame", 107, {548, 214}},
                        {"Highscores", 77, {154, 154}},
                        {"HomeUpdates", 31, {222, 62}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* button = page_child<engine::Button>(c.name);
    const engine::ShaderMaterial* skin = skin_of(*button);
    ASSERT_NE(skin, nullptr);
    EXPECT_FLOAT_EQ(uniform(*skin, "radius"), c.radius);
    const auto* shape = skin->get_shader_parameter("shape_size");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(std::get<engine::Vector2>(*shape), c.shape);
    auto* surface = dynamic_cast<engine::Control*>(button->find_child("ButterSurface", false));
    // The surface reaches 28 units past the button on each side, so 548 by 214 becomes 604 by 270,
    // while shape_size keeps the button's own measure.
    EXPECT_EQ(surface->get_rect(), (engine::Rect2{{-28, -28}, c.shape + engine::Vector2{56, 56}}));
    EXPECT_EQ(button->get_meta("ui_theme_index", 99), view_.look);
    EXPECT_EQ(button->get_meta("material_family", ""), "soft");
  }
  // The skin follows the press: down, then up again.
  auto* play = page_child<engine::Button>("StartGame");
  // The signals are emitted directly and no frame runs in between, so the skin has to react within
  // the emit itself.
  play->button_down.emit();
  EXPECT_FLOAT_EQ(uniform(*skin_of(*play), "pressed"), 1.0f);
  play->button_up.emit();
  EXPECT_FLOAT_EQ(uniform(*skin_of(*play), "pressed"), 0.0f);

  // A settings-page button keeps its flat style.
  front_end_->show_settings(false);
  auto* toggle = page_child<engine::Button>("MuteSwitch");
  ASSERT_NE(toggle, nullptr);
  shell::SkinPlace place;
  place.menu_page = front_end_->frontend_page();
  place.route = front_end_->frontend_route();
  const auto flat = toggle->styles().normal;
  // Declining means more than returning false: no surface may be added and the normal style,
  // copied before the call, must be unchanged.
  EXPECT_FALSE(shell::butter_skin(*toggle, place));
  EXPECT_EQ(toggle->find_child("ButterSurface", false), nullptr);
  EXPECT_EQ(toggle->styles().normal, flat);
}

TEST_F(HomePageTest, TwoHomeBuildsDecodeTheWordmarkOnceWhenFirstDrawnAndRecolourIt) {
  front_end_->show_home();
  // Building the page must leave the picture undecoded. The count also has to be 0 on entry, so
  // nothing may have decoded the wordmark before this point.
  EXPECT_EQ(shell::butter_wordmark_decodes(), 0) << "decoded before it was drawn";
  auto* first = page_child<engine::TextureRect>("HomeWordmark");
  const auto texture = first->get_texture();
  ASSERT_EQ(texture->width(), 1024);
  ASSERT_EQ(texture->height(), 468);
  // As its upload reads them: the embedded picture's own pixels.
  EXPECT_EQ(texture->image().pixels,
            engine::texture_from_base64_png(shell::BUTTER_WORDMARK_PNG)->image().pixels);
  // Asking for the pixels set off the decode. The reference picture it was compared with does not
  // count, so the total is 1.
  const int decodes = shell::butter_wordmark_decodes();
  EXPECT_EQ(decodes, 1);
  front_end_->show_home();
  EXPECT_EQ(shell::butter_wordmark_decodes(), decodes);
  auto* second = page_child<engine::TextureRect>("HomeWordmark");
  EXPECT_EQ(second->get_texture(), texture);
  EXPECT_EQ(second->get_accessibility_name(), "Plinvor");
  // The colour comes from a material on the node, which is how both builds can share one texture
  // with unchanged pixels.
  EXPECT_NE(dynamic_cast<const engine::ShaderMaterial*>(second->get_material().get()), nullptr);
}

// A look with a home page of its own takes the whole page; its play action still lands no heart
// it does not have and starts at once.
TEST_F(HomePageTest, ALookWithItsOwnHomePageBuildsItThroughTheSeam) {
  front_end_->show_home();
  shell::HomeServices services;
  services.view = &view_;
  services.page = front_end_->frontend_page();
  // Returning true claims the page, after which the default heart and buttons must not be added.
  services.themed_home = [](const shell::HomeServices& s) {
    s.page->add_child(std::make_unique<engine::Control>("RetroHome"));
    return true;
  };
  // Clears away the default controls show_home has just built; otherwise the null checks below
  // would find those.
  front_end_->clear_frontend_page("home");
  shell::build_home_identity(services);
  EXPECT_NE(page_child("RetroHome"), nullptr);
  EXPECT_EQ(page_child("HomeMosaic"), nullptr);
  EXPECT_EQ(page_child("StartGame"), nullptr);
  front_end_->home_start().request(page_child("RetroHome"), *front_end_->frontend_page());
  EXPECT_EQ(commands_.calls, (std::vector<std::string>{"start"}));
}

TEST(HomeWordmark, ACorruptedConstantGivesAStandInAndOneError) {
  // Its header: 1024 x 468.
  const std::string header(shell::BUTTER_WORDMARK_PNG.substr(0, 32));
  struct Case {
    std::string text;
    bool placeholder;
  };
  // The 32 header characters carry 32 * 6 / 8 = 24 bytes: the PNG signature (8), the first chunk's
  // length and type (8), width and height (8). The second text thus still yields a texture of
  // known size, while the first has none to offer and becomes a placeholder.
  for (const Case& c : {Case{"iVBORw0KGgo-not-a-png", true}, Case{header + "AAAAAAAA", false}}) {
    plinvor::test::LogCounter log;
    const auto texture = shell::decode_wordmark(c.text);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->is_placeholder(), c.placeholder) << c.text;
    // A body that does not decode shows when the picture is drawn: grey, of its size.
    const engine::Image& image = texture->image();
    if (!c.placeholder) {
      EXPECT_EQ(image.width, 1024);
      EXPECT_EQ(image.height, 468);
    }
    // Counted after the pixels were requested, because the broken body is noticed only then. Each
    // text must log one error in total, not one per step.
    EXPECT_EQ(log.errors(), 1) << c.text;
  }
}

TEST(HomeBrand, BlankNamesGiveTheBuiltInName) {
  EXPECT_EQ(shell::brand_name(""), "Plinvor");
  EXPECT_EQ(shell::brand_name(" \t "), "Plinvor");
  // Outer blanks are stripped from a real name; a name with nothing left after that falls back to
  // the built-in one.
  EXPECT_EQ(shell::brand_name("  Kachel "), "Kachel");
}

}  // namespace
