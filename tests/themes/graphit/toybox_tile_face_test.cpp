// The toybox tile face declares an opaque core, under which the renderer draws nothing: on the
// software rasteriser, each block's face at the board's size and at tray sizes must show the
// same pixels over magenta and over green everywhere in that core.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "material_canvas.hpp"
#include "themes/graphit/toybox/toybox_art.hpp"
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

}  // namespace
}  // namespace themes::toybox
