// A busy frame expanded in chunks on the collect workers must come out as the game thread alone
// makes it: the same vertex bytes, indices and batches, wherever the chunks fall.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/canvas_batcher.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/render/collect_workers.hpp"
#include "engine/render/image.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/style_box.hpp"
#include "engine/render/texture.hpp"
#include "golden_support.hpp"

namespace engine {
namespace {

using testing::Sketch;

// Plates with borders and shadows, bevels, circles, lines, small textures (copied into the
// glyph atlas), text, spots: a tile of each kind of drawing.
void paint_tile(Sketch& s, Color face, const std::shared_ptr<Texture>& texture, int n) {
  StyleBoxFlat plate;
  plate.bg_color = face;
  plate.set_corner_radius_all(6 + n % 9);
  plate.set_border_width_all(n % 3);
  plate.border_color = face.darkened(0.3f);
  plate.shadow_color = Color(0, 0, 0, 0.3f);
  plate.shadow_size = n % 4 == 0 ? 6 : 0;
  s.draw_style_box(plate, {2, 2, 44, 40});
  const Vector2 bevel[] = {{2, 2}, {46, 2}, {41, 7}, {7, 7}};
  const Color light[] = {Color(1, 1, 1, 0.5f)};
  s.draw_polygon(bevel, light);
  s.draw_circle({30, 28}, 9.5f, Color(0.1f, 0.4f, 0.9f, n % 5 == 0 ? 0.0f : 0.8f));
  const Vector2 zigzag[] = {{4, 36}, {14, 30}, {24, 38}, {40, 31}};
  s.draw_polyline(zigzag, Color(0.2f, 0.2f, 0.2f, 0.9f), 1.5f, true);
  if (n % 2 == 0) s.draw_texture_rect(texture, {8, 8, 12, 12});
  if (n % 7 == 0)
    s.draw_string(nullptr, {6, 24}, std::to_string(n), HorizontalAlignment::Left, -1, 14,
                  Color(0, 0, 0));
  s.draw_soft_spot({12, 30}, 6, Color(1, 1, 0.6f, 0.7f));
}

struct Frame {
  std::vector<CanvasVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<CanvasBatch> batches;
};

Frame collect(Node& root, int min_work) {
  CollectWorkers::set_min_work_for_test(min_work);
  CanvasBatcher batcher;
  collect_canvas(root, batcher, {720, 1280});
  CollectWorkers::set_min_work_for_test(-1);
  return {batcher.vertices(), batcher.indices(), batcher.batches()};
}

void expect_same_batches(const std::vector<CanvasBatch>& a, const std::vector<CanvasBatch>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE("batch " + std::to_string(i));
    EXPECT_EQ(a[i].op, b[i].op);
    EXPECT_EQ(a[i].texture, b[i].texture);
    EXPECT_EQ(a[i].sampler, b[i].sampler);
    EXPECT_EQ(a[i].material, b[i].material);
    EXPECT_EQ(a[i].clip_depth, b[i].clip_depth);
    EXPECT_EQ(a[i].first_index, b[i].first_index);
    EXPECT_EQ(a[i].index_count, b[i].index_count);
    EXPECT_TRUE(a[i].item_transform == b[i].item_transform);
    EXPECT_TRUE(a[i].canvas_transform == b[i].canvas_transform);
    EXPECT_EQ(a[i].light_mask, b[i].light_mask);
    EXPECT_EQ(a[i].light_set, b[i].light_set);
    EXPECT_EQ(a[i].solid, b[i].solid);
    EXPECT_EQ(a[i].premultiplied, b[i].premultiplied);
    EXPECT_EQ(a[i].unblended, b[i].unblended);
    EXPECT_EQ(a[i].instances, b[i].instances);
    EXPECT_EQ(a[i].owner, b[i].owner);
  }
}

void expect_same(const Frame& serial, const Frame& chunked) {
  ASSERT_EQ(serial.vertices.size(), chunked.vertices.size());
  EXPECT_EQ(0, std::memcmp(serial.vertices.data(), chunked.vertices.data(),
                           serial.vertices.size() * sizeof(CanvasVertex)));
  EXPECT_EQ(serial.indices, chunked.indices);
  expect_same_batches(serial.batches, chunked.batches);
}

// A board of tiles, some turned, some faded out, some under one material, rows clipped as
// geometry and one clip held in the stencil (it holds instances), over a backdrop.
class BusyTree {
 public:
  BusyTree() {
    texture_ = Texture::from_image(Image::filled(6, 6, 0x3366CCFFu));
    material_ = std::make_shared<ShaderMaterial>(
        Shader::from_source("void fragment() { COLOR = vec4(UV, 0.5, 1.0); }"));
    root_.make_child<Sketch>([](Sketch& s) {
      s.draw_rect({0, 0, 720, 1280}, Color(0.9f, 0.9f, 0.85f, 1));
    });
    int n = 0;
    for (int row = 0; row < 14; ++row) {
      auto* line = root_.make_child<Sketch>([](Sketch&) {});
      line->set_position({12, 60.25f + 82.5f * float(row)});
      if (row % 3 != 2) {
        line->set_clip_children(ClipChildren::RoundedRect);
        line->set_clip_rect({0, 0, 690, 78});
        line->set_clip_corner_radii({18, 4, 18, 4});
      }
      if (row == 4) line->set_rotation(0.07f);
      if (row == 9) {
        auto* quads = line->make_child<InstancedQuads>();
        quads->set_instance_count(3);
      }
      for (int col = 0; col < 14; ++col, ++n) {
        const Color face(0.3f + 0.05f * float(col % 9), 0.6f, 0.2f + 0.04f * float(row), 1);
        auto* tile = line->make_child<Sketch>(
            [face, n, t = texture_](Sketch& s) { paint_tile(s, face, t, n); });
        tile->set_position({-20.0f + 50.3f * float(col), 2.5f + float(col % 3)});
        if (n % 11 == 3) tile->set_rotation(0.3f);
        if (n % 13 == 5) tile->set_modulate(Color(1, 1, 1, 0));
        if (n % 17 == 8) tile->set_material(material_);
      }
    }
  }
  Node& root() { return root_; }

 private:
  Node2D root_;
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<ShaderMaterial> material_;
};

TEST(CollectChunks, ABusyFrameComesOutAsTheGameThreadAloneMakesIt) {
  BusyTree tree;
  const Frame serial = collect(tree.root(), 1 << 30);
  ASSERT_GT(serial.indices.size(), 30000u);  // large enough to be shared out
  // Different thresholds put the chunks' borders at different steps.
  for (const int min_work : {0, 1500, 6000, 20000}) {
    SCOPED_TRACE("min_work " + std::to_string(min_work));
    expect_same(serial, collect(tree.root(), min_work));
  }
}

// Frame after frame the pool is reused: the results stay the same.
TEST(CollectChunks, TheWorkersServeFrameAfterFrame) {
  BusyTree tree;
  const Frame serial = collect(tree.root(), 1 << 30);
  for (int frame = 0; frame < 20; ++frame) expect_same(serial, collect(tree.root(), 0));
}

// Runs back to back, most smaller than the pool: a worker that wakes late for one run must
// never take the next run's jobs as well, so every job runs once and every run returns.
TEST(CollectChunks, EveryJobOfRunsBackToBackRunsOnce) {
  CollectWorkers& workers = CollectWorkers::instance();
  for (int round = 0; round < 3000; ++round) {
    const std::size_t count = 1 + round % 7;
    std::vector<std::atomic<int>> runs(count);
    workers.run(count, [&](std::size_t i) { runs[i].fetch_add(1); });
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << round << " " << i;
  }
}

}  // namespace
}  // namespace engine
