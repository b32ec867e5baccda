// A cached item is pictured once it has rested, and only then: whatever changes under it every
// frame (its place, its modulation, a material value, a texture, a shader reading the time)
// keeps it drawn directly, as a picture made of it would be stale in the next frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "engine/render/canvas_item.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/picture_cache.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "golden_support.hpp"

namespace engine {
namespace {

using testing::Sketch;

constexpr int kSide = 200;

// A board cell: worth a picture (a circle of many triangles), with a shaded part and a
// textured part inside, under a holder that is not cached.
struct Scene {
  explicit Scene(const char* shader) {
    material = std::make_shared<ShaderMaterial>(Shader::from_source(shader, "stillness"));
    material->set_shader_parameter("tint", Color(0.9f, 0.8f, 0.7f, 0.9f));
    texture = Texture::from_image(Image::filled(8, 8, 0x3366CCFFu));
    holder = root.make_child<Node2D>();
    cell = holder->make_child<Sketch>([](Sketch& s) {
      s.draw_rect({0, 0, 120, 90}, Color(1, 1, 1, 1));
      s.draw_circle({60, 45}, 30, Color(0.2f, 0.4f, 0.9f, 0.8f));
    });
    cell->set_position({20, 30});
    shaded = cell->make_child<Sketch>([](Sketch& s) { s.draw_circle({30, 30}, 20, {1, 1, 1, 1}); });
    shaded->set_material(material);
    auto* textured = cell->make_child<Sketch>(
        [t = texture](Sketch& s) { s.draw_texture_rect(t, {60, 40, 50, 30}); });
    (void)textured;
    cell->set_cached(true);
  }
  Node root;
  std::shared_ptr<ShaderMaterial> material;
  std::shared_ptr<Texture> texture;
  Node2D* holder = nullptr;
  Sketch* cell = nullptr;
  Sketch* shaded = nullptr;
};

constexpr const char* kStillShader =
    "uniform vec4 tint;\n"
    "void fragment() { COLOR = tint * vec4(UV, 0.5, 1.0); }";
constexpr const char* kTimeShader =
    "uniform vec4 tint;\n"
    "void fragment() { COLOR = tint * (0.5 + 0.5 * fract(TIME)); }";

class PictureStillness : public ::testing::Test {
 protected:
  void SetUp() override {
    Window* window = testing::shared_gl_window();
    if (!window) GTEST_SKIP() << "no GL context (SDL_VIDEODRIVER=offscreen?)";
    renderer = CanvasRenderer::create(window->shader_version_line());
    target = RenderTarget::create(kSide, kSide);
    ASSERT_TRUE(renderer && target);
  }
  int pictures_made_in_a_frame(Node& root) {
    target->bind();
    renderer->render(root, kSide, kSide);
    return renderer->stats().pictures_made;
  }

  std::unique_ptr<CanvasRenderer> renderer;
  std::unique_ptr<RenderTarget> target;
};

TEST_F(PictureStillness, AnItemChangingEveryFrameIsPicturedOnlyOnceItRests) {
  struct Case {
    const char* name;
    const char* shader;
    std::function<void(Scene&, int)> change;  // applied on frame f of the changing ones
    // The still frame (1: the first after the last change) whose drawing makes the picture;
    // -1: never pictured.
    int still_frames_to_picture;
  };
  const int rest = PictureCache::kQuietFramesBeforePicture;
  const Case cases[] = {
      {"nothing changes but the cell's first sight", kStillShader, nullptr, rest + 1},
      {"the cell moves", kStillShader,
       [](Scene& s, int f) { s.cell->set_position({20.0f + float(f % 2), 30}); }, rest},
      {"the cell's modulation", kStillShader,
       [](Scene& s, int f) { s.cell->set_modulate({1, 1, 1, 0.5f + 0.01f * float(f)}); }, rest},
      {"the holder's modulation", kStillShader,
       [](Scene& s, int f) { s.holder->set_modulate({1, 1, 1, 0.5f + 0.01f * float(f)}); }, rest},
      {"the holder's transform", kStillShader,
       [](Scene& s, int f) { s.holder->set_position({float(f % 2), 0}); }, rest},
      {"a material value", kStillShader,
       [](Scene& s, int f) {
         s.material->set_shader_parameter("tint", Color(0.9f, 0.8f, 0.01f * float(f), 0.9f));
       },
       rest},
      {"a texture's pixels", kStillShader,
       [](Scene& s, int f) {
         for (auto& p : s.texture->edit_image().pixels) p = static_cast<std::uint8_t>(f * 7);
       },
       rest},
      {"a shader reading the time", kTimeShader, nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene(c.shader);
    if (c.change) {
      for (int f = 0; f < 12; ++f) {
        c.change(scene, f);
        EXPECT_EQ(pictures_made_in_a_frame(scene.root), 0) << "changing, frame " << f;
      }
    }
    int pictured_at = -1, made = 0;
    for (int f = 0; f < 10; ++f) {
      const int n = pictures_made_in_a_frame(scene.root);
      if (n > 0 && pictured_at < 0) pictured_at = f + 1;
      made += n;
    }
    EXPECT_EQ(pictured_at, c.still_frames_to_picture);
    EXPECT_EQ(made, c.still_frames_to_picture < 0 ? 0 : 1) << "made again while still";
  }
}

TEST_F(PictureStillness, AnItemReadingACanvasIsPicturedOnlyWhileTheCanvasVersionsItsDrawings) {
  constexpr const char* kCanvasShader =
      "uniform vec4 tint;\n"
      "uniform sampler2D drawn;\n"
      "void fragment() { COLOR = tint * texture(drawn, UV); }";
  for (const bool versioned : {true, false}) {
    SCOPED_TRACE(versioned ? "versioned" : "not versioned");
    Scene scene(kCanvasShader);
    const PictureCanvas canvas = add_picture_canvas(scene.root, "Read");
    canvas.canvas->set_size(16, 16);
    canvas.canvas->set_versioned_by_drawing(versioned);
    canvas.content->make_child<Sketch>([](Sketch& s) {
      s.draw_rect({0, 0, 16, 16}, {1, 0, 0, 1});
    });
    scene.material->set_shader_parameter("drawn", ShaderTexture{canvas.canvas->texture()});
    int made = 0;
    for (int f = 0; f < 6; ++f) made += pictures_made_in_a_frame(scene.root);
    EXPECT_EQ(made, versioned ? 1 : 0);
    // Drawn again: the picture would show the old drawing.
    canvas.canvas->request_update();
    EXPECT_EQ(pictures_made_in_a_frame(scene.root), 0);
    made = 0;
    for (int f = 0; f < 6; ++f) made += pictures_made_in_a_frame(scene.root);
    EXPECT_EQ(made, versioned ? 1 : 0);
  }
}

}  // namespace
}  // namespace engine
