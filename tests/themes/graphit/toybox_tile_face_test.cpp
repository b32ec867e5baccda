// Toybox blocks on the software rasteriser: the tile face declares an opaque core, under which
// the renderer draws nothing, so each block's face at the board's size and at tray sizes must
// show the same pixels over magenta and over green everywhere in that core; a block leaves out
// its contact shadow's core, which its art must hide at every size and press; and the drop
// projection draws its marks in runs across its boxes, which must paint what drawing the boxes
// one after another would.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "game/tiles/board_tile.hpp"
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

// A block styled as the look styles a solid cell.
std::unique_ptr<game::BoardTile> toybox_block(Color tint) {
  auto tile = std::make_unique<game::BoardTile>();
  game::TileVisualKey key;
  key.visual_color = tint;
  key.visual_solid = true;
  key.visual_toybox = true;
  tile->visual_key = key;
  ToyboxTiles::style_geometry(*tile);
  ToyboxTiles::style_tile(*tile, tint);
  return tile;
}

TEST(ToyboxBlockShadow, ItsCoreIsLeftOutOnlyWhileTheOpaqueArtLiesOverTheCell) {
  const Color tint = toybox_palette()[0];
  EXPECT_FALSE(toybox_block(tint.with_alpha(0.6f))->plate_style().shadow_core_covered);
  std::unique_ptr<game::BoardTile> block = toybox_block(tint);
  EXPECT_TRUE(block->plate_style().shadow_core_covered);
  ToyboxTiles::contact_press(1.0f, *block);
  EXPECT_TRUE(block->plate_style().shadow_core_covered);
  // The cell's geometry laid out again, the art to the cell: it gets its overhang back (it
  // stood 6 px smaller than its neighbours), and the core stays out.
  block->gradient_face()->set_position({0, 0});
  block->gradient_face()->set_size({72, 72});
  ToyboxTiles::style_geometry(*block);
  EXPECT_EQ(block->gradient_face()->get_position(), engine::Vector2(-3, -3));
  EXPECT_EQ(block->gradient_face()->get_size(), engine::Vector2(78, 78));
  EXPECT_TRUE(block->plate_style().shadow_core_covered);
  // Art left smaller than the cell: the core is drawn, until the art lies over it again.
  block->gradient_face()->set_size({60, 60});
  ToyboxTiles::contact_press(0.5f, *block);
  EXPECT_FALSE(block->plate_style().shadow_core_covered);
  ToyboxTiles::style_tile(*block, tint);
  EXPECT_TRUE(block->plate_style().shadow_core_covered);
}

TEST(ToyboxBlockShadow, ABlockShowsTheSamePixelsWithoutItsShadowCore) {
  plinvor_test::MaterialCanvas canvas(8, 8);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  // On whole pixels and off them, at the board's size, squashed and stretched as a landing
  // leaves it with its shadow pressed, and at the tray's sizes.
  struct Case {
    engine::Vector2 at, scale;
    float press = 0;
  };
  const Case cases[] = {{{12, 10}, {1, 1}},
                        {{12.4f, 10.7f}, {1, 1}},
                        {{12, 10}, {1.055f, 0.88f}, 1.0f},
                        {{12.3f, 10.2f}, {0.982f, 1.061f}, 0.5f},
                        {{12.5f, 10}, {1, 1}, 0.2f},
                        {{12, 10}, {0.62f, 0.62f}},
                        {{12.6f, 10.5f}, {0.5f, 0.5f}},
                        {{12, 10}, {0.41f, 0.41f}}};
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < COLORS.size(); ++i) {
      SCOPED_TRACE(testing::Message() << COLORS[i] << " at " << c.at.x << ", " << c.at.y
                                      << " scaled " << c.scale.x << " x " << c.scale.y);
      const auto draw = [&](bool core_left_out) {
        engine::Control root;
        auto* holder = root.add_child(std::make_unique<engine::Control>());
        holder->set_position(c.at);
        holder->set_scale(c.scale);
        game::BoardTile* block = holder->add_child(toybox_block(toybox_palette()[i]));
        ToyboxTiles::contact_press(c.press, *block);
        EXPECT_TRUE(block->plate_style().shadow_core_covered);
        block->plate_style().shadow_core_covered = core_left_out;
        return plinvor_test::render_offscreen(root, 104, 104, Color(0.55f, 0.36f, 0.2f, 1));
      };
      const engine::Image without = draw(true), with = draw(false);
      int differing = 0;
      for (std::size_t p = 0; p < with.pixels.size(); ++p) {
        if (with.pixels[p] != without.pixels[p]) ++differing;
      }
      EXPECT_EQ(differing, 0);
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
