// A board picture under the empty-cell wells leaves out what they paint: on the GPU (Mesa's
// software rasteriser) the cut picture under the wells, on a scaled and offset board as the
// layout puts it, draws what the whole picture does; a well that does not paint opaque (a
// fading look wave colour) keeps the picture under it, and hidden wells leave no hole. At rest
// the wells are drawn from a picture of themselves, with the pixels they draw directly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/texture.hpp"
#include "material_canvas.hpp"
#include "themes/art/cut_out_picture.hpp"
#include "themes/stage/empty_cell_wells.hpp"

namespace themes {
namespace {

// A picture of varied colours, so a texel out of place shows.
std::shared_ptr<engine::Texture> picture(int side) {
  return engine::Texture::from_image(plinvor_test::varied_colours(side, side));
}

struct Board {
  engine::SceneTree tree;
  CutOutPicture* back = nullptr;
  EmptyCellWells* wells = nullptr;

  // The plush board: the picture 50 units beyond the board, the wells on it, both scaled.
  Board(const std::shared_ptr<engine::Texture>& texture, engine::Color translucent_well) {
    tree.set_headless(true);
    auto* layout = tree.get_root()->add_child(std::make_unique<engine::Control>());
    layout->set_scale({0.55f, 0.55f});
    layout->set_position({3.5f, -1.25f});
    back = layout->add_child(std::make_unique<CutOutPicture>());
    back->set_texture(texture);
    back->set_expand_mode(engine::ExpandMode::IgnoreSize);
    back->set_stretch_mode(engine::StretchMode::Scale);
    back->set_texture_filter(engine::TextureFilter::Linear);
    back->set_position({0, 0});
    back->set_size({692, 692});
    auto* board = layout->add_child(std::make_unique<engine::Control>());
    board->set_position({50, 50});
    wells = board->add_child(std::make_unique<EmptyCellWells>());
    game::TileLook look;
    look.plush = true;
    game::CellShading cells;
    cells.empty_color = engine::Color::hex_rgb(0xFBEAF3);
    // Early in a look wave towards a colour that fades: the wells near the top left blend.
    cells.look_wave_from = cells.empty_color;
    cells.look_wave_to = translucent_well;
    cells.look_wave_progress = 0.1f;
    wells->sync(look, cells);
    back->add_cover(wells, [w = wells] { return w->opaque_rects(); });
  }
};

TEST(WellsCutOut, ThePictureUnderTheWellsDrawsWhatTheWholeOneDraws) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const auto texture = picture(173);
  const engine::Color fading(0.2f, 0.9f, 0.4f, 0.0f);
  Board whole(texture, fading), cut(texture, fading);
  cut.back->update_holes();
  const std::size_t opaque_wells = std::size_t(std::count_if(
      cut.wells->well_colors().begin(), cut.wells->well_colors().end(),
      [](engine::Color c) { return c.a >= 1.0f; }));
  ASSERT_GT(opaque_wells, 0u);
  ASSERT_LT(opaque_wells, 64u);
  EXPECT_EQ(cut.back->holes().size(), opaque_wells);
  const engine::Image a = plinvor_test::render_offscreen(*whole.tree.get_root(), 390, 390,
                                                         engine::Color(0, 0, 0, 1));
  const engine::Image b = plinvor_test::render_offscreen(*cut.tree.get_root(), 390, 390,
                                                         engine::Color(0, 0, 0, 1));
  ASSERT_EQ(a.pixels.size(), b.pixels.size());
  EXPECT_LE(plinvor_test::largest_difference(a, b), 1);

  cut.wells->hide();
  cut.back->update_holes();
  EXPECT_TRUE(cut.back->holes().empty());
}

TEST(WellsCutOut, WellsAtRestAreDrawnFromOnePictureOfThemselvesWithTheSamePixels) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const engine::Color fading(0.2f, 0.9f, 0.4f, 0.0f);
  Board board(picture(173), fading);
  board.back->update_holes();
  engine::CanvasRenderer& renderer = *plinvor_test::shared_canvas_renderer();
  const auto frame = [&] {
    return plinvor_test::render_offscreen(*board.tree.get_root(), 390, 390,
                                          engine::Color(0, 0, 0, 1));
  };
  const engine::Image direct = frame();
  const int direct_triangles = renderer.stats().triangles;
  engine::Image rested;
  // Resting frames: the picture is made, then drawn alone.
  const auto drawn_from_picture = [&] {
    return renderer.stats().pictures_drawn > 0 && renderer.stats().pictures_made == 0;
  };
  for (int i = 0; i < 6 && !drawn_from_picture(); ++i) rested = frame();
  ASSERT_TRUE(drawn_from_picture());
  // The rounded wells' thousands of triangles are two now.
  EXPECT_LT(renderer.stats().triangles * 10, direct_triangles);
  ASSERT_EQ(direct.pixels.size(), rested.pixels.size());
  EXPECT_LE(plinvor_test::largest_difference(direct, rested), 1);
}

// The plush board's copy on the pixels handed to the wells as their underlay: the board picture
// then leaves out all that the wells stand on, and the wells' picture (made once they rest)
// shows what the copy under the wells shows; without the underlay, all is as before.
TEST(WellsCutOut, AnUnderlayInTheWellsPictureShowsTheBoardUnderThem) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const auto copy = picture(330);  // opaque, drawn texel for pixel
  struct Scene {
    engine::SceneTree tree;
    CutOutPicture* back = nullptr;
    EmptyCellWells* wells = nullptr;
    explicit Scene(const std::shared_ptr<engine::Texture>& texture) {
      tree.set_headless(true);
      back = tree.get_root()->add_child(std::make_unique<CutOutPicture>());
      back->set_texture(texture);
      back->set_expand_mode(engine::ExpandMode::IgnoreSize);
      back->set_stretch_mode(engine::StretchMode::Scale);
      back->set_texture_filter(engine::TextureFilter::Nearest);
      back->set_position({2, 3});
      back->set_size({330, 330});
      // The wells at half size, off the pixel grid, as the layout scale leaves them.
      auto* board = tree.get_root()->add_child(std::make_unique<engine::Control>());
      board->set_position({27.3f, 25.6f});
      board->set_scale({0.5f, 0.5f});
      wells = board->add_child(std::make_unique<EmptyCellWells>());
      game::TileLook look;
      look.plush = true;
      game::CellShading cells;
      cells.empty_color = engine::Color::hex_rgb(0xFBEAF3);
      wells->sync(look, cells);
      back->add_cover(wells, [w = wells] { return w->opaque_rects(); });
    }
  };
  Scene plain(copy), laid(copy);
  // The whole pixels round the wells, in the wells' units, and the copy's texels there.
  const engine::Rect2 pixels{{27, 25}, {296, 296}};
  const engine::Transform2D to_wells =
      laid.wells->get_global_transform_with_canvas().affine_inverse();
  laid.wells->set_underlay(copy, to_wells.xform(pixels), {{25, 22}, {296, 296}});
  plain.back->update_holes();
  laid.back->update_holes();
  ASSERT_EQ(laid.back->holes().size(), 1u);
  EXPECT_EQ(plain.back->holes().size(), 64u);
  engine::CanvasRenderer& renderer = *plinvor_test::shared_canvas_renderer();
  const auto frame = [](Scene& scene) {
    return plinvor_test::render_offscreen(*scene.tree.get_root(), 340, 340, engine::Color(0, 0, 0, 1));
  };
  const engine::Image before = frame(plain);
  engine::Image rested;
  for (int i = 0; i < 6 && !(renderer.stats().pictures_drawn > 0 && renderer.stats().pictures_made == 0); ++i)
    rested = frame(laid);
  ASSERT_GT(renderer.stats().pictures_drawn, 0);
  ASSERT_EQ(before.pixels.size(), rested.pixels.size());
  EXPECT_LE(plinvor_test::largest_difference(before, rested), 1);
  laid.wells->set_underlay(nullptr, {}, {});
  laid.back->update_holes();
  EXPECT_EQ(laid.back->holes().size(), 64u);
}

}  // namespace
}  // namespace themes
