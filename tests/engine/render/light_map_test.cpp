// The light map: each light's share summed once per pixel and read by every lit item under it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/canvas_renderer.hpp"
#include "engine/render/light_2d.hpp"
#include "shader_test_support.hpp"

namespace engine::testing {
namespace {

constexpr int kSize = 64;
// The map holds the shares a texel of two pixels apart and is read between texels: where the
// small lights below fall steeply (tens of levels over a few pixels) what the items show may
// differ from their loops by a few levels. A light missing, left behind or drawn in the wrong
// place differs by tens. (At a lamp's scale the difference is a level or two: see below.)
constexpr int kFiltered = 8;

// A grey light picture that fades out before its rim, as a lamp's falloff does; one for every
// light, as the lamps share theirs.
std::shared_ptr<Texture> make_soft_picture() {
  constexpr int kEdge = 16;
  Image image = Image::filled(kEdge, kEdge, 0xFFFFFF00u);
  for (int y = 0; y < kEdge; ++y)
    for (int x = 0; x < kEdge; ++x) {
      const float dx = float(x) + 0.5f - kEdge / 2.0f, dy = float(y) + 0.5f - kEdge / 2.0f;
      const float t = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / (kEdge / 2.0f - 1));
      const float fall = t * t * (3 - 2 * t);
      image.pixels[std::size_t(y * kEdge + x) * 4 + 3] = std::uint8_t(std::lround(255 * fall));
    }
  return Texture::from_image(std::move(image));
}
const std::shared_ptr<Texture>& soft_picture() {
  static const std::shared_ptr<Texture> picture = make_soft_picture();
  return picture;
}

// Four lit draws over each other under a shadowed light and a wider one, both of soft grey
// pictures: each pixel would run both lights four times.
struct Stack {
  Node2D root;
  PointLight2D* pictured = nullptr;
  PointLight2D* round = nullptr;
  CanvasModulate* modulate = nullptr;
  LightOccluder2D* occluder = nullptr;
  Stack() {
    modulate = root.make_child<CanvasModulate>();
    modulate->set_color(Color(0.2f, 0.2f, 0.2f, 1));
    auto unshaded = std::make_shared<ShaderMaterial>();
    unshaded->set_unshaded(true);
    for (int i = 0; i < 4; ++i) {
      add_rect(root, {0, 0}, {kSize, kSize}, Color(1, 1, 1, i == 0 ? 1.0f : 0.4f));
      // An unlit speck between them keeps each its own draw.
      add_rect(root, {0, 0}, {1, 1})->set_material(unshaded);
    }
    pictured = root.make_child<PointLight2D>();
    pictured->set_position({20, 24});
    pictured->set_texture(soft_picture());
    pictured->set_texture_scale(2.5f);
    pictured->set_color(Color(1, 0.8f, 0.6f, 1));
    pictured->set_shadow_enabled(true);
    pictured->set_shadow_color(Color(0, 0, 0, 0.7f));
    round = root.make_child<PointLight2D>();
    round->set_position({44, 40});
    round->set_texture(soft_picture());
    round->set_texture_scale(8);
    round->set_color(Color(0.3f, 0.5f, 1, 1));
    occluder = root.make_child<LightOccluder2D>();
    occluder->set_polygon({{30, 20}, {34, 20}, {34, 30}, {30, 30}});
  }
};

Image without_light_maps(Node& root, int size = kSize) {
  CanvasRenderer* renderer = shader_test_renderer();
  renderer->set_light_maps_enabled(false);
  Image image = render_with(root, size, size);
  renderer->set_light_maps_enabled(true);
  return image;
}

// Lights go into the map when first seen, each into a channel of its own, kept while it holds
// the light's shares: a light that only changes colour or energy keeps it, one that moves
// draws its own channel again, and one whose place in the set shifts (a light before it gone)
// keeps its channel, as does one that comes back as it was. An item of another layer reads the map too, with only the lights that
// light its layer. Every frame shows what the items' own light loops show.
TEST(LightMap, EachLightsSharesAreSummedOnceAndReadAsTheLoopWouldAddThem) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  Stack stack;
  // Over both lights, lit by the round one alone.
  add_rect(stack.root, {8, 8}, {48, 48}, Color(0.9f, 0.7f, 0.5f, 0.5f))->set_light_mask(2);
  stack.round->set_item_cull_mask(3);
  struct Step {
    const char* what;
    void (*change)(Stack&);
    int channels_drawn;
  };
  const Step steps[] = {
      {"first seen", [](Stack&) {}, 2},
      {"standing", [](Stack&) {}, 0},
      {"dimmer", [](Stack& s) { s.pictured->set_energy(0.6f); s.round->set_energy(0.5f); }, 0},
      {"one moved", [](Stack& s) { s.round->set_position({40, 40}); }, 1},
      {"both moved", [](Stack& s) { s.round->set_position({42, 38}); s.pictured->set_position({22, 24}); },
       2},
      {"the first gone", [](Stack& s) { s.pictured->set_enabled(false); }, 0},
      {"back where its channel still holds it", [](Stack& s) { s.pictured->set_enabled(true); },
       0},
      {"back elsewhere", [](Stack& s) {
         s.pictured->set_enabled(false);
         s.round->set_position({44, 40});
         s.pictured->set_enabled(true);
         s.pictured->set_position({20, 24});
       }, 2},
  };
  for (const Step& step : steps) {
    step.change(stack);
    const Image mapped = render_with(stack.root, kSize, kSize);
    ASSERT_FALSE(mapped.empty());
    EXPECT_EQ(renderer->stats().light_maps_drawn, step.channels_drawn) << step.what;
    EXPECT_TRUE(renderer->stats().light_map_read) << step.what;
    const Image looped = without_light_maps(stack.root);
    EXPECT_LE(worst_difference(mapped, 0, 0, kSize, kSize,
                               [&](float x, float y) { return pixel(looped, int(x), int(y)); }),
              kFiltered)
        << step.what;
  }
}

// A channel drawn again is cleared only where its old reach lies outside the new one: the
// parts cover exactly that, once each.
TEST(LightMap, TheOldReachOutsideTheNewIsWhatIsCleared) {
  struct Case {
    const char* what;
    LightMapArea area, inner;
    std::size_t parts;
  };
  const Case cases[] = {
      {"grown past it on every side", {10, 10, 50, 50}, {0, 0, 64, 64}, 0},
      {"the same", {10, 10, 50, 50}, {10, 10, 50, 50}, 0},
      {"shrunk inside it", {0, 0, 64, 64}, {10, 20, 40, 50}, 4},
      {"moved down and right", {0, 0, 40, 40}, {8, 6, 48, 46}, 2},
      {"moved right alone", {0, 0, 40, 40}, {8, 0, 48, 40}, 1},
      {"moved clear away", {0, 0, 20, 20}, {30, 5, 50, 25}, 1},
      {"into nothing", {0, 0, 20, 20}, {}, 1},
      {"nothing held", {}, {0, 0, 20, 20}, 0},
  };
  for (const Case& c : cases) {
    const std::vector<LightMapArea> parts = areas_outside(c.area, c.inner);
    EXPECT_EQ(parts.size(), c.parts) << c.what;
    for (int y = c.area.y0; y < c.area.y1; ++y)
      for (int x = c.area.x0; x < c.area.x1; ++x) {
        const auto holds = [&](const LightMapArea& a) {
          return x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1;
        };
        const int covering = static_cast<int>(std::count_if(parts.begin(), parts.end(), holds));
        ASSERT_EQ(covering, !c.inner.empty() && holds(c.inner) ? 0 : 1)
            << c.what << " at " << x << ", " << y;
      }
  }
}

// The texels a run of pixels reads, filtered between the two nearest to each pixel's centre:
// every one of them, and none that no pixel reads.
TEST(LightMap, PixelsReadTheTwoTexelsNearestTheirCentres) {
  for (const auto& [x0, x1] :
       {std::pair{0, 1}, {0, 720}, {1, 2}, {2, 3}, {5, 9}, {-3, 4}, {17, 18}}) {
    const LightMapArea texels = LightMap::texels_for({x0, 0, x1, 1});
    int lo = 1 << 20, hi = -(1 << 20);
    for (int i = x0; i < x1; ++i) {
      const int first = int(std::floor((float(i) + 0.5f) / LightMap::kTexel - 0.5f));
      lo = std::min(lo, first);
      hi = std::max(hi, first + 1);
    }
    EXPECT_EQ(texels.x0, lo) << x0 << ".." << x1;
    EXPECT_EQ(texels.x1, hi + 1) << x0 << ".." << x1;
  }
  EXPECT_EQ(LightMap::texels_across(720), 361);
  EXPECT_EQ(LightMap::texels_across(1281), 641);
}

// A small light moved across the stack leaves no share behind where it stood.
TEST(LightMap, ALightMovedAwayLeavesNothingOfItsOldReach) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  Stack stack;
  stack.round->set_enabled(false);
  stack.occluder->set_visible(false);
  stack.pictured->set_texture_scale(4);
  for (const Vector2 at : {Vector2(14, 14), Vector2(20, 18), Vector2(48, 46), Vector2(30, 30)}) {
    stack.pictured->set_position(at);
    const Image mapped = render_with(stack.root, kSize, kSize);
    ASSERT_FALSE(mapped.empty());
    EXPECT_TRUE(renderer->stats().light_map_read) << at.x;
    const Image looped = without_light_maps(stack.root);
    EXPECT_LE(worst_difference(mapped, 0, 0, kSize, kSize,
                               [&](float x, float y) { return pixel(looped, int(x), int(y)); }),
              kFiltered)
        << at.x;
  }
}

// A coloured picture's share is no single number, nor a shadow's in colour; and the map's texels
// would soften a picture cut off at its edge, or blunt the peak of a light without a picture.
// Such a light keeps to the loop however still it stands.
TEST(LightMap, ColouredLightsAndShadowsAndCutPicturesStayInTheLoop) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  struct Case {
    const char* what;
    void (*change)(Stack&);
  };
  const Case cases[] = {
      {"a coloured picture",
       [](Stack& s) {
         s.pictured->set_texture(Texture::from_image(Image::filled(8, 8, 0xFF8040FFu)));
       }},
      {"a coloured shadow",
       [](Stack& s) { s.pictured->set_shadow_color(Color(0.2f, 0, 0, 0.7f)); }},
      {"no picture: a round falloff peaked in a point",
       [](Stack& s) { s.pictured->set_texture(nullptr); }},
      {"a grey picture cut off at its edge",
       [](Stack& s) {
         s.pictured->set_texture(Texture::from_image(Image::filled(8, 8, 0xFFFFFFC0u)));
         s.pictured->set_texture_scale(5);
       }},
  };
  for (const Case& c : cases) {
    Stack stack;
    stack.round->set_enabled(false);
    c.change(stack);
    for (int frame = 0; frame < 3; ++frame) {
      const Image image = render_with(stack.root, kSize, kSize);
      ASSERT_FALSE(image.empty());
      EXPECT_FALSE(renderer->stats().light_map_read) << c.what << frame;
      const Image looped = without_light_maps(stack.root);
      EXPECT_EQ(worst_difference(image, 0, 0, kSize, kSize,
                                 [&](float x, float y) { return pixel(looped, int(x), int(y)); }),
                0)
          << c.what << frame;
    }
  }
}

// At the scale of a lamp (a soft falloff a few hundred pixels across, its shadow behind a
// block) the shares read between the map's texels show what the loop shows within a level or
// two: nothing a player could tell apart.
TEST(LightMap, AtALampsScaleTheFilteredSharesShowWhatTheLoopShows) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  constexpr int kWide = 256;
  // A falloff of straight runs between stops, baked into 8 bits, as the lamps' pictures are.
  constexpr int kEdge = 128;
  Image image = Image::filled(kEdge, kEdge, 0xFFFFFF00u);
  const float stops[][2] = {
      {0.0f, 1.0f}, {0.16f, 0.96f}, {0.38f, 0.62f}, {0.66f, 0.21f}, {1.0f, 0.0f}};
  for (int y = 0; y < kEdge; ++y)
    for (int x = 0; x < kEdge; ++x) {
      const float dx = float(x) + 0.5f - kEdge / 2.0f, dy = float(y) + 0.5f - kEdge / 2.0f;
      const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / (kEdge / 2.0f));
      float alpha = 0;
      for (int i = 1; i < 5; ++i)
        if (r <= stops[i][0]) {
          const float t = (r - stops[i - 1][0]) / (stops[i][0] - stops[i - 1][0]);
          alpha = stops[i - 1][1] + (stops[i][1] - stops[i - 1][1]) * t;
          break;
        }
      image.pixels[std::size_t(y * kEdge + x) * 4 + 3] = std::uint8_t(std::lround(alpha * 255));
    }
  Node2D root;
  root.make_child<CanvasModulate>()->set_color(Color(0.62f, 0.62f, 0.62f, 1));
  auto unshaded = std::make_shared<ShaderMaterial>();
  unshaded->set_unshaded(true);
  for (int i = 0; i < 3; ++i) {
    add_rect(root, {0, 0}, {kWide, kWide}, Color(0.9f, 0.85f, 0.8f, i == 0 ? 1.0f : 0.5f));
    add_rect(root, {0, 0}, {1, 1})->set_material(unshaded);
  }
  auto* lamp = root.make_child<PointLight2D>();
  lamp->set_texture(Texture::from_image(std::move(image)));
  lamp->set_texture_scale(3.4f);  // 435 pixels across
  lamp->set_color(Color(1.0f, 0.941f, 0.855f, 1));
  lamp->set_energy(1.2f);
  lamp->set_shadow_enabled(true);
  lamp->set_shadow_color(Color(0, 0, 0, 0.72f));
  lamp->set_shadow_smooth(1.65f);
  auto* block = root.make_child<LightOccluder2D>();
  block->set_polygon({{150, 110}, {186, 110}, {186, 146}, {150, 146}});
  for (const Vector2 at : {Vector2(100, 120), Vector2(101.3f, 118.6f)}) {
    lamp->set_position(at);
    const Image mapped = render_with(root, kWide, kWide);
    ASSERT_FALSE(mapped.empty());
    EXPECT_TRUE(renderer->stats().light_map_read) << at.x;
    const Image looped = without_light_maps(root, kWide);
    EXPECT_LE(worst_difference(mapped, 0, 0, kWide, kWide,
                               [&](float x, float y) { return pixel(looped, int(x), int(y)); }),
              2)
        << at.x;
  }
}

// A shadowed light whose occluder moves draws its channel again only where the occluder's
// shadow was or now is, and shows what the loop shows.
TEST(LightMap, AMovedOccluderRedrawsItsLightsChannelOnlyWhereItsShadowChanged) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  Stack stack;
  stack.round->set_enabled(false);
  ASSERT_FALSE(render_with(stack.root, kSize, kSize).empty());
  stack.pictured->set_position({21, 24});
  ASSERT_FALSE(render_with(stack.root, kSize, kSize).empty());
  const long long whole = renderer->stats().light_map_pixels;
  ASSERT_GT(whole, 0);
  for (const float x : {31.0f, 33.0f}) {
    stack.occluder->set_position({x - 30, 2});
    const Image mapped = render_with(stack.root, kSize, kSize);
    ASSERT_FALSE(mapped.empty());
    EXPECT_EQ(renderer->stats().light_maps_drawn, 1) << x;
    EXPECT_GT(renderer->stats().light_map_pixels, 0) << x;
    EXPECT_LT(renderer->stats().light_map_pixels, whole) << x;
    const Image looped = without_light_maps(stack.root);
    EXPECT_LE(worst_difference(mapped, 0, 0, kSize, kSize,
                               [&](float px, float py) { return pixel(looped, int(px), int(py)); }),
              kFiltered)
        << x;
  }
}

// A light the map cannot hold (a coloured shadow, or a fifth light) is looped over by the items
// it reaches, beside the map's shares of the others: they show what their own loops show.
TEST(LightMap, ALightBeyondTheMapIsLoopedOverBesideItsShares) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  struct Case {
    const char* what;
    void (*add)(Stack&);
  };
  const Case cases[] = {
      {"a coloured shadow",
       [](Stack& s) {
         auto* tinted = s.root.make_child<PointLight2D>();
         tinted->set_position({30, 12});
         tinted->set_texture(soft_picture());
         tinted->set_texture_scale(8);
         tinted->set_color(Color(0.9f, 0.4f, 0.2f, 1));
         tinted->set_shadow_enabled(true);
         tinted->set_shadow_color(Color(0.3f, 0, 0.1f, 0.6f));
       }},
      {"nine lights",
       [](Stack& s) {
         for (int i = 0; i < 7; ++i) {
           auto* extra = s.root.make_child<PointLight2D>();
           extra->set_position({10.0f + 7.0f * float(i), 52.0f - 6.0f * float(i)});
           extra->set_texture(soft_picture());
           extra->set_texture_scale(8);
           extra->set_color(Color(0.1f + 0.12f * float(i), 0.6f, 0.4f, 1));
         }
       }},
  };
  for (const Case& c : cases) {
    Stack stack;
    c.add(stack);
    for (int frame = 0; frame < 2; ++frame) {
      const Image mapped = render_with(stack.root, kSize, kSize);
      ASSERT_FALSE(mapped.empty());
      EXPECT_GT(renderer->stats().mixed_light_draws, 0) << c.what << frame;
      const Image looped = without_light_maps(stack.root);
      EXPECT_LE(worst_difference(mapped, 0, 0, kSize, kSize,
                                 [&](float x, float y) { return pixel(looped, int(x), int(y)); }),
                kFiltered)
          << c.what << frame;
    }
  }
}

// Past four lights the map takes a second texture: six are all read from the map, the items
// read both textures, and what they show is what their loops show; standing, none is drawn again.
// (Channels an earlier drawing left may hold some of them already.)
TEST(LightMap, LightsPastTheFirstFourAreReadFromTheSecondTexture) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  Stack stack;
  for (int i = 0; i < 4; ++i) {
    auto* extra = stack.root.make_child<PointLight2D>();
    extra->set_position({12.0f + 13.0f * float(i), 50.0f - 8.0f * float(i)});
    extra->set_texture(soft_picture());
    extra->set_texture_scale(8);
    extra->set_color(Color(0.2f + 0.2f * float(i), 0.6f, 0.4f, 1));
  }
  for (int frame = 0; frame < 2; ++frame) {
    const Image mapped = render_with(stack.root, kSize, kSize);
    ASSERT_FALSE(mapped.empty());
    if (frame == 1) {
      EXPECT_EQ(renderer->stats().light_maps_drawn, 0);
    }
    EXPECT_EQ(renderer->stats().mixed_light_draws, 0) << frame;
    EXPECT_TRUE(renderer->stats().light_map_read) << frame;
    const Image looped = without_light_maps(stack.root);
    EXPECT_LE(worst_difference(mapped, 0, 0, kSize, kSize,
                               [&](float x, float y) { return pixel(looped, int(x), int(y)); }),
              kFiltered)
        << frame;
  }
}

// A picture given up and a coloured one made in its place (where the allocator likes to put it
// at the same address) is not taken for the grey one the map held.
TEST(LightMap, APictureMadeInPlaceOfAnotherIsLookedAtAnew) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  Stack stack;
  for (int frame = 0; frame < 2; ++frame)
    ASSERT_FALSE(render_with(stack.root, kSize, kSize).empty());
  ASSERT_TRUE(renderer->stats().light_map_read);
  stack.pictured->set_texture(nullptr);
  stack.pictured->set_texture(Texture::from_image(Image::filled(8, 8, 0x2060FFC0u)));
  for (int frame = 0; frame < 2; ++frame) {
    const Image mapped = render_with(stack.root, kSize, kSize);
    ASSERT_FALSE(mapped.empty());
    const Image looped = without_light_maps(stack.root);
    EXPECT_LE(worst_difference(mapped, 0, 0, kSize, kSize,
                               [&](float x, float y) { return pixel(looped, int(x), int(y)); }),
              kFiltered)
        << frame;
  }
}

// An item no light reaches draws with the canvas modulation alone, reading neither lights nor
// the map: byte for byte what the lit sum gives where the light adds nothing, which a black
// light shows beside it, with the map standing (its shares read) and with the loop.
TEST(LightMap, AnItemNoLightReachesShowsTheLitSumOfNothing) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  constexpr int kWidth = 160;
  Stack stack;
  // Awkward figures, so a rounding of its own would show.
  stack.modulate->set_color(Color(0.37f, 0.61f, 0.83f, 0.7f));
  auto unshaded = std::make_shared<ShaderMaterial>();
  unshaded->set_unshaded(true);
  const Color colour(0.9f, 0.45f, 0.2f, 0.66f);
  add_rect(stack.root, {120, 4}, {16, 16}, colour);  // beyond every reach
  add_rect(stack.root, {0, 0}, {1, 1})->set_material(unshaded);
  add_rect(stack.root, {140, 40}, {16, 16}, colour);
  auto* black = stack.root.make_child<PointLight2D>();
  black->set_position({148, 48});
  black->set_texture_scale(0.125f);  // 16 pixels across, over the second rect alone
  black->set_color(Color(0, 0, 0, 1));
  struct Case {
    const char* what;
    bool maps;
    bool read;
  };
  ASSERT_FALSE(render_with(stack.root, kWidth, kSize).empty());  // the lights first seen
  const Case cases[] = {{"map standing", true, true},
                        {"map kept", true, true},
                        {"loop", false, false}};
  for (const Case& c : cases) {
    renderer->set_light_maps_enabled(c.maps);
    const Image image = render_with(stack.root, kWidth, kSize);
    renderer->set_light_maps_enabled(true);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(renderer->stats().light_map_read, c.read) << c.what;
    EXPECT_EQ(renderer->stats().ambient_draws, 1) << c.what;
    int differing = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const std::size_t a = (std::size_t(4 + y) * kWidth + std::size_t(120 + x)) * 4;
        const std::size_t b = (std::size_t(40 + y) * kWidth + std::size_t(140 + x)) * 4;
        for (std::size_t k = 0; k < 4; ++k) differing += image.pixels[a + k] != image.pixels[b + k];
      }
    EXPECT_EQ(differing, 0) << c.what;
    EXPECT_NEAR(pixel(image, 128, 12).g, 0.45f * 0.61f * 0.66f * 0.7f, 1.5 / 255) << c.what;
  }
}

// A large item a light reaches in one corner draws the rest of itself without the map read or
// the loop, and shows byte for byte what the same pixels show drawn as small items of their own,
// each lit whole by every light whose reach touches it. The items are translucent and shaded
// pixel by pixel, so a pixel drawn twice, or a share of the light left out at the reach's edge,
// would show.
TEST(LightMap, ThePartsOfAnItemNoLightReachesShowWhatTheLitSumGivesThere) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  constexpr int kWidth = 256, kHeight = 128, kTile = 16;
  const Color colour(0.9f, 0.45f, 0.2f, 0.66f);
  const auto shading =
      material_from("void fragment() { COLOR.rg *= vec2(0.2, 0.3) + FRAGCOORD.xy / 320.0; }");
  auto unshaded = std::make_shared<ShaderMaterial>();
  unshaded->set_unshaded(true);
  const auto scene = [&](Node2D& root, bool whole) {
    root.make_child<CanvasModulate>()->set_color(Color(0.37f, 0.61f, 0.83f, 0.7f));
    add_rect(root, {0, 0}, {kWidth, kHeight}, Color(0.2f, 0.5f, 0.3f, 1))->set_material(unshaded);
    if (whole) {
      add_rect(root, {0, 0}, {kWidth, kHeight}, colour)->set_material(shading);
    } else {
      for (int y = 0; y < kHeight; y += kTile)
        for (int x = 0; x < kWidth; x += kTile) {
          add_rect(root, Vector2(x, y), {kTile, kTile}, colour)->set_material(shading);
          // An unlit speck between them, clear, keeps each its own draw.
          add_rect(root, {0, 0}, {1, 1}, Color(0, 0, 0, 0))->set_material(unshaded);
        }
    }
    auto* corner = root.make_child<PointLight2D>();
    corner->set_position({40, 40});
    corner->set_texture(soft_picture());
    corner->set_texture_scale(4);  // 64 pixels across
    corner->set_color(Color(1, 0.8f, 0.6f, 1));
  };
  Node2D whole, tiles;
  scene(whole, true);
  scene(tiles, false);
  for (const bool maps : {true, false}) {
    SCOPED_TRACE(maps ? "map" : "loop");
    renderer->set_light_maps_enabled(maps);
    ASSERT_FALSE(render_with(tiles, kWidth, kHeight).empty());  // the light first seen
    const Image expected = render_with(tiles, kWidth, kHeight);
    ASSERT_FALSE(render_with(whole, kWidth, kHeight).empty());
    const Image cut = render_with(whole, kWidth, kHeight);
    renderer->set_light_maps_enabled(true);
    EXPECT_EQ(renderer->stats().ambient_draws, 1);
    EXPECT_EQ(renderer->stats().light_map_read, maps);
    ASSERT_EQ(cut.pixels.size(), expected.pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < cut.pixels.size(); ++i)
      differing += cut.pixels[i] != expected.pixels[i];
    EXPECT_EQ(differing, 0u);
    // The corner is lit indeed, the rest is not.
    EXPECT_GT(pixel(cut, 40, 40).r, pixel(cut, 40, 110).r + 0.1f);
  }
}

}  // namespace
}  // namespace engine::testing
