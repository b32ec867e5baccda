// Small flat colour between plain textured drawing joins its batch, with the same pixels; large
// flat areas, materials and other states keep their own batches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/canvas_batcher.hpp"
#include "engine/render/canvas_drawing.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/image.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "golden_support.hpp"

namespace engine {
namespace {

constexpr int kW = 160, kH = 120;

DrawCommand flat(const Rect2& r, Color c) {
  RoundedRectCommand body;
  body.rect = r;
  body.radii = {4, 4, 4, 4};
  body.color = c;
  return {Transform2D(), body};
}

// A small picture, which the batcher draws from its copy in the glyph atlas beside flat colour.
DrawCommand stamp(const std::shared_ptr<Texture>& texture, const Rect2& r) {
  TextureRectCommand body;
  body.texture = texture;
  body.rect = r;
  return {Transform2D(), body};
}

std::shared_ptr<Texture> checker() {
  Image image = Image::filled(8, 8, 0xFF2060E0u);
  for (int i = 0; i < 64; i += 3) image.pixels[std::size_t(i) * 4 + 3] = 0x80;
  return Texture::from_image(image);
}

TEST(CanvasBatchJoin, SmallFlatColourJoinsThePlainBatchesBesideIt) {
  const auto texture = checker();
  auto material = std::make_shared<ShaderMaterial>(Shader::from_source("void fragment() {}"));
  struct Case {
    std::string what;
    std::function<void(CanvasBatcher&)> draw;
    std::size_t batches_before, batches_after;
  };
  const Case cases[] = {
      {"tiles of flat colour, each with a stamp",
       [&](CanvasBatcher& b) {
         for (int i = 0; i < 4; ++i) {
           b.add_command(flat({10.0f + 30 * i, 10, 24, 24}, {0.9f, 0.4f, 0.2f, 1}), {});
           b.add_command(stamp(texture, {14.0f + 30 * i, 14, 8, 8}), {});
         }
       },
       8, 1},
      {"a large flat panel keeps its bulk in a batch of its own, its soft edge joins",
       [&](CanvasBatcher& b) {
         b.add_command(flat({0, 0, 150, 110}, {0.1f, 0.2f, 0.3f, 1}), {});
         b.add_command(stamp(texture, {20, 20, 8, 8}), {});
         b.add_command(flat({40, 40, 20, 20}, {0.9f, 0.9f, 0.2f, 0.5f}), {});
       },
       4, 2},
      {"flat colour under a material stays apart",
       [&](CanvasBatcher& b) {
         ItemDrawState shaded;
         shaded.material = material.get();
         b.add_command(stamp(texture, {20, 20, 8, 8}), {});
         b.add_command(flat({40, 40, 20, 20}, {0.9f, 0.9f, 0.2f, 1}), shaded);
       },
       2, 2},
      {"a clip between keeps them apart",
       [&](CanvasBatcher& b) {
         b.add_command(stamp(texture, {20, 20, 8, 8}), {});
         b.push_clip({0, 0, 100, 100}, {}, Transform2D());
         b.add_command(flat({40, 40, 20, 20}, {0.9f, 0.9f, 0.2f, 1}), {});
         b.pop_clip();
       },
       4, 4},
  };
  Window* window = testing::shared_gl_window();
  auto renderer = window ? CanvasRenderer::create(window->shader_version_line()) : nullptr;
  auto target = renderer ? RenderTarget::create(kW, kH) : nullptr;
  auto pixels = [&](const CanvasBatcher& b) {
    target->bind();
    renderer->clear(kW, kH);
    renderer->draw(b, kW, kH);
    return target->read_pixels();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CanvasBatcher apart, joined;
    c.draw(apart);
    c.draw(joined);
    joined.join_small_flat_batches(40 * 40);
    EXPECT_EQ(apart.batches().size(), c.batches_before);
    EXPECT_EQ(joined.batches().size(), c.batches_after);
    if (!target) continue;  // no GL context: the batches alone
    const Image before = pixels(apart), after = pixels(joined);
    EXPECT_TRUE(before.pixels == after.pixels);
  }
}

// Rects and rounded rects of one item with a shader: a shader that reads UV gets each rect on a
// texture of its own, so UV can run across it; one that does not keeps the item in one draw.
TEST(CanvasBatchJoin, OnlyAShaderReadingUvSplitsRectsFromTheItemsOtherShapes) {
  struct Case {
    const char* body;
    std::size_t batches;
  };
  const Case cases[] = {{"void fragment() { COLOR.rg *= 0.5; }", 1},
                        {"void fragment() { COLOR.rg = UV; }", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    auto material = std::make_shared<ShaderMaterial>(Shader::from_source(c.body));
    CanvasDrawing item;
    for (int i = 0; i < 2; ++i) {
      item.draw_rect({10.0f + 30 * i, 10, 24, 24}, {0.9f, 0.4f, 0.2f, 1});
      item.draw_rounded_rect({10.0f + 30 * i, 40, 24, 24}, {4, 4, 4, 4}, {0.2f, 0.4f, 0.9f, 1});
    }
    ItemDrawState state;
    state.material = material.get();
    CanvasBatcher batcher;
    for (const DrawCommand& command : item.draw_commands()) batcher.add_command(command, state);
    batcher.join_small_flat_batches(40 * 40);
    EXPECT_EQ(batcher.batches().size(), c.batches);
  }
}

// The bulk of a large fill of plain opaque colour is drawn with blending off (it comes out the
// same, and the rasteriser need not read the pixels below); its soft edge, and any fill that
// could let what lies below show, stay blended.
TEST(CanvasBatchJoin, OnlyTheBulkOfALargeOpaqueFillIsDrawnUnblended) {
  auto material = std::make_shared<ShaderMaterial>(Shader::from_source("void fragment() {}"));
  struct Case {
    std::string what;
    Rect2 rect;
    float alpha;
    Material* material;
    bool unblended;
  };
  const Case cases[] = {
      {"a large opaque panel", {0, 0, 150, 110}, 1.0f, nullptr, true},
      {"a small opaque panel", {0, 0, 60, 60}, 1.0f, nullptr, false},
      {"a large translucent panel", {0, 0, 150, 110}, 0.99f, nullptr, false},
      {"a large panel through a material", {0, 0, 150, 110}, 1.0f, material.get(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CanvasBatcher b;
    ItemDrawState item;
    item.material = c.material;
    b.add_command(flat(c.rect, {0.1f, 0.2f, 0.3f, c.alpha}), item);
    std::size_t unblended = 0, blended = 0;
    for (const CanvasBatch& batch : b.batches()) {
      if (batch.index_count == 0) continue;
      (batch.unblended ? unblended : blended) += 1;
      // Unblended colour must be at full alpha wherever it is drawn.
      if (batch.unblended) {
        for (std::uint32_t k = batch.first_index; k < batch.first_index + batch.index_count; ++k)
          EXPECT_EQ(b.vertices()[b.indices()[k]].color >> 24, 0xFFu);
      }
    }
    EXPECT_EQ(unblended, c.unblended ? 1u : 0u);
    EXPECT_EQ(blended, 1u);  // the soft edge, or the whole fill
  }
}

}  // namespace
}  // namespace engine
