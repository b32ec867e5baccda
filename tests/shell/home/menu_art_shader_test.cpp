// The menu surface and wordmark shaders drawn on the GPU against their C++ steps, each over an
// opaque ground, within 2/255 on every channel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/os/base64.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/image.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "game/style/ui_tokens.hpp"
#include "material_canvas.hpp"
#include "shell/home/brand_menu_art.hpp"
#include "shell/home/butter_wordmark.hpp"
#include "shell/home/menu_art_model.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace shell {
namespace {

using engine::Color;
using engine::Vector2;

// Opaque, and used both to clear the canvas and to work out the expected colours; the two must
// stay the same for the comparison to mean anything.
constexpr Color kGround{0.16f, 0.20f, 0.27f, 1.0f};

// Rounds to the nearest byte as the reference for a drawn channel: 0.16 gives 40.8 and so 41.
// Values outside 0 to 1 are clamped first.
int to_byte(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

engine::Image draw(engine::Node2D& root, int w, int h) {
  return plinvor_test::render_offscreen(root, w, h, kGround);
}

// The largest channel difference between the drawn pixels and `want` over the ground.
template <class Want>
int worst_difference(const engine::Image& image, int step, const Want& want) {
  // Looks at every `step`-th pixel in both directions, so a step of 2 checks a quarter of the
  // image and 3 a ninth.
  int worst = 0;
  for (int y = 0; y < image.height; y += step) {
    for (int x = 0; x < image.width; x += step) {
      // `want` gives a colour not yet multiplied by its alpha. Red 1 at alpha 0.5 over the
      // ground's 0.16 becomes 0.5 + 0.08 = 0.58, byte 148.
      const Color c = want(x, y);
      const float expect[3] = {c.r * c.a + kGround.r * (1 - c.a), c.g * c.a + kGround.g * (1 - c.a),
                               c.b * c.a + kGround.b * (1 - c.a)};
      const std::uint8_t* got = &image.pixels[(std::size_t(y) * image.width + x) * 4];
      // Alpha, the fourth byte, is left out: over an opaque ground the blended colour already
      // carries it.
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(to_byte(expect[k]) - got[k]));
    }
  }
  return worst;
}

engine::ShaderValue value_of(Color c) { return c; }

struct SurfaceCase {
  // Becomes the test's name suffix, for which GoogleTest takes only letters, digits and
  // underscores.
  const char* name;
  MenuSurfaceParams params;
};

class MenuSurfaceShader : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(MenuSurfaceShader, MatchesItsSteps) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const MenuSurfaceParams& p = GetParam().params;
  // 28 units of margin on each side for what is painted outside the shape, such as the shadow: a
  // 548 x 214 shape is drawn on 604 x 270.
  const Vector2 extent = p.shape_size + Vector2{56, 56};
  engine::Node2D root;
  auto* skin = root.add_child(std::make_unique<engine::ColorRect>());
  skin->set_size(extent);
  auto material = std::make_shared<engine::ShaderMaterial>(BrandMenuArt::surface_shader());
  // Checked before drawing, so a shader that does not compile is reported as such and not as a
  // colour difference.
  ASSERT_TRUE(material->get_shader()->is_valid());
  // Shader and C++ steps must get the same values. A new field of the parameters that changes the
  // picture has to be handed over here too, or the two sides drift apart.
  material->set_shader_parameter("shape_size", p.shape_size);
  material->set_shader_parameter("radius", p.radius);
  material->set_shader_parameter("pressed", p.pressed);
  material->set_shader_parameter("hovered", p.hovered);
  material->set_shader_parameter("opacity", p.opacity);
  // An int in the parameters, handed to the shader as a float.
  material->set_shader_parameter("surface_kind", float(p.surface_kind));
  material->set_shader_parameter("roughness", p.roughness);
  material->set_shader_parameter("base_tint", value_of(p.base_tint));
  material->set_shader_parameter("edge_tint", value_of(p.edge_tint));
  skin->set_material(material);
  const engine::Image image = draw(root, int(extent.x), int(extent.y));
  EXPECT_LE(worst_difference(image, 2,
                             [&](int x, int y) {
                               // The half moves from the pixel's corner to its centre, where the
                               // GPU evaluates a fragment.
                               return menu_surface_pixel(p, {x + 0.5f, y + 0.5f});
                             }),
            2);
}

MenuSurfaceParams surface(const game::UiTokens& tokens, bool primary, Vector2 size) {
  MenuSurfaceParams p;
  p.shape_size = size;
  // Half the smaller side: 107 for 548 x 214, giving a pill, and 77 for 154 x 154, giving a full
  // circle.
  p.radius = std::min(size.x, size.y) / 2;
  p.surface_kind = tokens.kind;
  p.roughness = tokens.roughness;
  // A primary surface takes the look's button colour, the others its card colour.
  p.base_tint = primary ? tokens.button : tokens.card;
  p.edge_tint = tokens.accent;
  return p;
}

// Takes the parameters by value, so each case sets its own state. The order is pressed, then
// hovered.
SurfaceCase with(const char* name, MenuSurfaceParams p, float pressed, float hovered) {
  p.pressed = pressed;
  p.hovered = hovered;
  return {name, p};
}

// The look's index in the table and the id passed beside it must be the same number.
const game::UiTokens kButter = game::ui_tokens(themes::BOARD_LOOKS[12], 12, false);
const game::UiTokens kChrome = game::ui_tokens(themes::BOARD_LOOKS[5], 5, false);
// Chrome's colours with only the kind changed to 2, to run that kind as well. It has to stay below
// kChrome, since globals in one file are initialised from top to bottom.
const game::UiTokens kOptical = [] {
  game::UiTokens t = kChrome;
  t.kind = 2;
  return t;
}();

INSTANTIATE_TEST_SUITE_P(
    Skins, MenuSurfaceShader,
    ::testing::Values(with("ButterPlay", surface(kButter, true, {548, 214}), 0, 0),
                      with("ButterPlayHovered", surface(kButter, true, {548, 214}), 0, 1),
                      with("ButterPlayPressed", surface(kButter, true, {548, 214}), 1, 1),
                      with("ChromeCard", surface(kChrome, false, {154, 154}), 0, 0),
                      with("ChromeCardPressed", surface(kChrome, false, {154, 154}), 1, 0),
                      with("OpticalUpdates", surface(kOptical, false, {222, 62}), 0.25f, 1)),
    [](const auto& info) { return std::string(info.param.name); });

struct WordmarkCase {
  const char* name;
  // Used both as index into BOARD_LOOKS and as the look's id.
  int look_id;
};

class WordmarkShader : public ::testing::TestWithParam<WordmarkCase> {};

TEST_P(WordmarkShader, RecoloursTheImageByItsSteps) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const auto bytes = engine::base64_decode(BUTTER_WORDMARK_PNG);
  // A failed decode stops the test here, because the result is dereferenced next; the same goes
  // for the PNG below.
  ASSERT_TRUE(bytes);
  const auto source = engine::decode_png(*bytes);
  ASSERT_TRUE(source);
  const int look_id = GetParam().look_id;
  const themes::BoardLook& look = themes::BOARD_LOOKS[std::size_t(look_id)];
  const game::UiTokens tokens = game::ui_tokens(look, look_id, false);
  // Worked out here for the C++ steps, while the picture gets its values through
  // install_wordmark_theme, so the test also notices when the two disagree.
  const WordmarkParams params = wordmark_theme(look, look_id, tokens);

  engine::Node2D root;
  auto* picture = root.add_child(std::make_unique<engine::TextureRect>());
  picture->set_texture(engine::Texture::from_image(*source));
  picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
  picture->set_stretch_mode(engine::StretchMode::Scale);
  // Drawn at the image's own size, one texel falls on one pixel. At another size the filter would
  // mix neighbours and the source byte read below would no longer be the shader's input.
  picture->set_size({float(source->width), float(source->height)});
  install_wordmark_theme(*picture, look, look_id, tokens);
  const engine::Image image = draw(root, source->width, source->height);
  EXPECT_LE(worst_difference(image, 3,
                             [&](int x, int y) {
                               const std::uint8_t* s =
                                   &source->pixels[(std::size_t(y) * source->width + x) * 4];
                               return wordmark_pixel(params, {s[0] / 255.0f, s[1] / 255.0f,
                                                              s[2] / 255.0f, s[3] / 255.0f});
                             }),
            2);
}

INSTANTIATE_TEST_SUITE_P(Looks, WordmarkShader,
                         ::testing::Values(WordmarkCase{"Butter", 12}, WordmarkCase{"Chrome", 5},
                                           WordmarkCase{"Porzellan", 0}, WordmarkCase{"Neon", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the recolouring keeps and fixes: the butter look keeps the image, Chrome its fixed tints.
TEST(WordmarkTheme, ButterKeepsTheImageAndChromeHasItsOwnTints) {
  const auto tokens = [](int id) { return game::ui_tokens(themes::BOARD_LOOKS[std::size_t(id)], id, false); };
  // An adaptation of 0 leaves colours alone; the coral below shows it with exact equality, alpha
  // included.
  EXPECT_EQ(wordmark_theme(themes::BOARD_LOOKS[12], 12, tokens(12)).adaptation, 0.0f);
  const Color coral{0.9f, 0.35f, 0.3f, 0.8f};
  EXPECT_EQ(wordmark_pixel(wordmark_theme(themes::BOARD_LOOKS[12], 12, tokens(12)), coral), coral);
  const WordmarkParams chrome = wordmark_theme(themes::BOARD_LOOKS[5], 5, tokens(5));
  EXPECT_EQ(chrome.face_tint, Color::hex_rgb(0xEEF3F8));
  EXPECT_EQ(chrome.outline_tint, Color::hex_rgb(0x17232E));
}

// A fully pressed cap sits 4 units lower with a 55 % thinner side; its shadow stays put apart
// from the lost depth.
TEST(MenuSurfaceSteps, APressedCapSinksWhileItsShadowStays) {
  MenuSurfaceParams up;
  up.shape_size = {200, 160};  // depth 10.4
  // A copy, so that the two differ in `pressed` alone.
  MenuSurfaceParams down = up;
  down.pressed = 1.0f;
  // The middle column, 28 of margin + 100, far from the rounded corners, so only the height
  // decides what is covered.
  const float cx = 128;
  // The body's lower edge: 2 units inside the control's bottom (y 28 + 160 - 2 = 186).
  const auto covered = [cx](const MenuSurfaceParams& p, float y) {
    return menu_surface_pixel(p, {cx, y}).a;
  };
  EXPECT_GT(covered(up, 185.0f), 0.9f);
  // Below 0.5 and not 0, because the shadow still lies under the body here.
  EXPECT_LT(covered(up, 187.5f), 0.5f);
  // Sunk by 4, the lower edge moves from 186 to 190, so 189 is now inside the body.
  EXPECT_GT(covered(down, 189.0f), 0.9f);
  // Far below, only the shadow: it moved up with the lost depth (10.4 x 0.55), not down.
  const float below_up = menu_surface_pixel(up, {cx, 205}).a;
  // The shadow ends 10.4 x 0.55 = 5.72 units higher, so the same point lies further out in its
  // fading edge and gets less alpha.
  const float below_down = menu_surface_pixel(down, {cx, 205}).a;
  EXPECT_GT(below_up, 0.0f);
  EXPECT_LT(below_down, below_up);
}

}  // namespace
}  // namespace shell
