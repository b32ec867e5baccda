// Toybox blocks on the software rasteriser: the tile face declares an opaque core, under which
// the renderer draws nothing, so each block's face at the board's size and at tray sizes must
// show the same pixels over magenta and over green everywhere in that core; and the drop
// projection draws its marks in runs across its boxes, which must paint what drawing the boxes
// one after another would.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "material_canvas.hpp"
#include "themes/graphit/toybox/toybox_art.hpp"
#include "themes/graphit/toybox/toybox_tiles.hpp"
#include "themes/graphit/toybox_rules.hpp"

namespace themes::toybox {
namespace {

using engine::Color;

TEST(ToyboxTileFace, NothingUnderItsOpaqueCoreShows) {
  plinvor_test::MaterialCanvas canvas(8, 8);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  const std::shared_ptr<engine::ShaderMaterial>& material = ToyboxArt::tile_material();
  ASSERT_TRUE(material->opaque_inset().has_value());
  const engine::Vector2 margin = material->opaque_inset()->margin;
  // 78: a board cell's art; 46 and 30: pieces in the tray, read from blurrier mip levels.
  for (const float side : {78.0f, 46.0f, 30.0f}) {
    for (const std::string_view key : COLORS) {
      SCOPED_TRACE(testing::Message() << side << " " << key);
      const auto draw = [&](Color under) {
        engine::Control root;
        auto* face = root.add_child(std::make_unique<engine::TextureRect>());
        face->set_expand_mode(engine::ExpandMode::IgnoreSize);
        face->set_stretch_mode(engine::StretchMode::KeepAspectCentered);
        face->set_texture(ToyboxArt::texture(key));
        face->set_material(material);
        face->set_size({side, side});
        return plinvor_test::render_offscreen(root, int(side), int(side), under);
      };
      const engine::Image over_magenta = draw(Color(1, 0, 1, 1));
      const engine::Image over_green = draw(Color(0, 1, 0, 1));
      int showing = 0;
      for (int y = int(std::floor(side * margin.y)); y < int(std::ceil(side - side * margin.y)); ++y) {
        for (int x = int(std::floor(side * margin.x)); x < int(std::ceil(side - side * margin.x)); ++x) {
          const Color a = plinvor_test::pixel_at(over_magenta, x, y);
          const Color b = plinvor_test::pixel_at(over_green, x, y);
          if (a != b) ++showing;
        }
      }
      EXPECT_EQ(showing, 0);
    }
  }
}

class Painter final : public engine::Node2D {
 public:
  explicit Painter(std::function<void(engine::CanvasItem&)> paint) : paint_(std::move(paint)) {}

 protected:
  void _draw() override { paint_(*this); }

 private:
  std::function<void(engine::CanvasItem&)> paint_;
};

TEST(ToyboxProjection, ItsBoxesPaintAsIfDrawnOneAfterAnother) {
  plinvor_test::MaterialCanvas canvas(8, 8);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  // An L of four cells (72 square, 74 apart), a little off the pixel grid as a ghost may be.
  std::vector<engine::Rect2> boxes;
  for (const engine::Vector2 cell : {engine::Vector2{0, 0}, {1, 0}, {0, 1}, {0, 2}}) {
    boxes.emplace_back(engine::Vector2{6.3f, 5.6f} + cell * 74.0f, engine::Vector2{72, 72});
  }
  const Color tint = Color::hex_rgb(0x8E34D9);
  const auto draw = [&](bool one_by_one) {
    engine::Control root;
    root.add_child(std::make_unique<Painter>([&](engine::CanvasItem& item) {
      if (!one_by_one) {
        ToyboxTiles::draw_projection(item, boxes, tint);
        return;
      }
      for (const engine::Rect2& box : boxes) ToyboxTiles::draw_projection(item, {&box, 1}, tint);
    }));
    return plinvor_test::render_offscreen(root, 170, 244, Color(0.55f, 0.36f, 0.2f, 1));
  };
  const engine::Image together = draw(false), apart = draw(true);
  int differing = 0;
  for (std::size_t i = 0; i < together.pixels.size(); ++i) {
    if (together.pixels[i] != apart.pixels[i]) ++differing;
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace themes::toybox
