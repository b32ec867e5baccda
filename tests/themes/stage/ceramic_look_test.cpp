// The glazed ceramic renderer on a play screen of its own: glaze variations from the tile marks,
// the tray's occupancy sent only on change, the clear light's animation, and the held piece's
// mirror image from the stage sync, counted and cleared once.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "fake_play.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/glasierte-keramik/renderer/ceramic_renderer.hpp"
#include "themes/stage/look_stage_layers.hpp"
#include "themes/stage/look_tile_stylers.hpp"

namespace themes::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

template <class T>
T parameter(const engine::ShaderMaterial& m, std::string_view name) {
  const engine::ShaderValue* value = m.get_shader_parameter(name);
  return value != nullptr && std::holds_alternative<T>(*value) ? std::get<T>(*value) : T{};
}

TEST(CeramicRenderer, GlazeVariationFollowsTheTileMarks) {
  struct Case {
    int variant, seed, variation;
  };
  // 7 and 22: (133 + 506) mod 64 = 63, red 1; a negative sum stays in range.
  for (const Case& c : {Case{0, 0, 0}, Case{7, 22, 63}, Case{1, 0, 19}, Case{0, 1, 23},
                        Case{-1, 0, 45}}) {
    EXPECT_EQ(CeramicRenderer::variation(c.variant, c.seed), c.variation)
        << c.variant << ", " << c.seed;
  }
  // A face shows the texel column of its variation.
  CeramicRenderer::prepare();
  EXPECT_EQ(CeramicRenderer::variant_texture()->image().width, 64);
  EXPECT_EQ(CeramicRenderer::variant_texture()->image().height, 1);
  for (const int v : {0, 63}) {
    EXPECT_EQ(CeramicRenderer::variant_region(v), engine::Rect2(float(v), 0, 1, 1));
  }
}

TEST(CeramicRenderer, BoardCellsWearTheMirroringGlazeTrayTilesThePlainOne) {
  install_look_tile_stylers();
  const game::TileLook look = game::TileLook::from(CeramicTheme::LOOK, CeramicTheme::ID);
  const engine::Color tint = CeramicTheme::LOOK.palette[4];
  auto tray_tile = game::make_square(tint, true, look);
  tray_tile->material_variant = 7;
  tray_tile->clay_seed = 22;
  tray_tile->visual_key.reset();
  game::set_square_visual(*tray_tile, tint, true, look);
  EXPECT_EQ(tray_tile->gradient_face()->get_material(), CeramicRenderer::glaze());
  EXPECT_EQ(tray_tile->gradient_face()->get_texture(), CeramicRenderer::variant_texture());
  EXPECT_EQ(tray_tile->gradient_face()->get_region(), CeramicRenderer::variant_region(63));
  // 5 units beyond the 72-unit tile on every side.
  const engine::Vector2 face = tray_tile->face()->get_position();
  EXPECT_EQ(face + tray_tile->gradient_face()->get_position(), engine::Vector2(-5, -5));
  EXPECT_EQ(tray_tile->gradient_face()->get_size(), engine::Vector2(82, 82));

  // The landed block keeps its variation on the board cell, now in the board glaze.
  auto cell = game::make_square(CeramicTheme::LOOK.empty, false, look);
  cell->board_index = 9;
  game::set_square_visual(*cell, CeramicTheme::LOOK.empty, false, look);
  EXPECT_FALSE(cell->face()->is_visible());
  game::transfer_material_variant(*tray_tile, *cell, look);
  game::set_square_visual(*cell, tint, true, look);
  EXPECT_EQ(cell->gradient_face()->get_material(), CeramicRenderer::board_glaze());
  EXPECT_EQ(cell->gradient_face()->get_texture(), CeramicRenderer::variant_texture());
  EXPECT_EQ(cell->gradient_face()->get_region(), CeramicRenderer::variant_region(63));
  // At rest the board cells wear the pieces' program, which reads nothing of the screen.
  EXPECT_EQ(CeramicRenderer::board_glaze()->get_shader(), CeramicRenderer::glaze()->get_shader());
}

TEST(CeramicRenderer, TheTrayMaskIsWrittenOnlyWhenItChanges) {
  CeramicRenderer renderer;
  engine::ShaderMaterial& well = (CeramicRenderer::prepare(), *CeramicRenderer::well());
  const board::BoardMask mask = board::BoardMask{1} | (board::BoardMask{0b1010} << 24) |
                                (board::BoardMask{1} << 63);
  renderer.sync_tray(mask);
  EXPECT_EQ(parameter<std::vector<int>>(well, "occupied_rows"),
            (std::vector<int>{1, 0, 0, 0b1010, 0, 0, 0, 128}));
  // A second sync of the same board leaves what the tray holds alone.
  well.set_shader_parameter("occupied_rows", std::vector<int>(8, -1));
  renderer.sync_tray(mask);
  EXPECT_EQ(parameter<std::vector<int>>(well, "occupied_rows"), std::vector<int>(8, -1));
  renderer.sync_tray(0);
  EXPECT_EQ(parameter<std::vector<int>>(well, "occupied_rows"), std::vector<int>(8, 0));
  // A renderer of its own starts unsynced.
  CeramicRenderer fresh;
  EXPECT_FALSE(fresh.shadow_ready());
}

TEST(CeramicRenderer, AClearLightFadesOverItsTimeAndANewClearRestartsIt) {
  FakePlay play;
  CeramicRenderer renderer;
  CeramicRenderer::prepare();
  const engine::ShaderMaterial& glaze = *CeramicRenderer::board_glaze();
  const engine::ShaderMaterial& well = *CeramicRenderer::well();
  // At combo 0 the light's strength is 0.09.
  renderer.clear_light({0.3f, 0.4f}, 0.09f, engine::create_tween(*play.host));
  play.frames(20, 0.33 / 20);
  engine::Vector2 light = parameter<engine::Vector2>(glaze, "clear_light");
  EXPECT_NEAR(light.x, 0.5f, 0.03f);
  EXPECT_NEAR(light.y, 0.045f, 0.003f);
  EXPECT_EQ(parameter<engine::Vector2>(well, "clear_light"), light);
  EXPECT_EQ(parameter<engine::Vector2>(well, "clear_light_origin"), engine::Vector2(0.3f, 0.4f));
  EXPECT_EQ(parameter<int>(glaze, "lit"), 1);
  EXPECT_EQ(parameter<int>(well, "lit"), 1);
  // The cells the mirror does not reach light up with the others.
  const engine::ShaderMaterial& resting = *CeramicRenderer::resting_board_glaze();
  EXPECT_EQ(parameter<engine::Vector2>(resting, "clear_light"), light);
  for (const engine::ShaderMaterial* m : {&glaze, &resting})
    EXPECT_EQ(m->get_shader(), engine::Shader::load(CeramicRenderer::BOARD_TILE));
  // A second clear within the light's time starts again from its own origin, at combo 16.
  renderer.clear_light({0.7f, 0.6f}, 0.242f, engine::create_tween(*play.host));
  play.frames(1, 0.001);
  light = parameter<engine::Vector2>(glaze, "clear_light");
  EXPECT_LT(light.x, 0.01f);
  EXPECT_NEAR(light.y, 0.242f, 0.003f);
  EXPECT_EQ(parameter<engine::Vector2>(glaze, "clear_light_origin"), engine::Vector2(0.7f, 0.6f));
  play.frames(60);
  EXPECT_EQ(parameter<engine::Vector2>(glaze, "clear_light"), engine::Vector2(1.0f, 0.0f));
  // Out: all back in their programs without the light.
  EXPECT_EQ(parameter<int>(glaze, "lit"), 0);
  EXPECT_EQ(parameter<int>(well, "lit"), 0);
  for (const engine::ShaderMaterial* m : {&glaze, &resting})
    EXPECT_EQ(m->get_shader(), engine::Shader::load(CeramicRenderer::TILE));
}

TEST(CeramicRenderer, TheHeldPieceIsMirroredForTwelveCellsAndClearedOnce) {
  FakePlay play;
  LookStageLayers stage(play.context());
  play.view.mode = "play";
  play.view.show_look(CeramicTheme::ID);
  stage.sync(kFrame);
  engine::ShaderMaterial& glaze = *CeramicRenderer::board_glaze();
  // A 13-cell piece held at double scale about its pivot.
  board::Shape shape;
  for (int i = 0; i < 13; ++i) shape.push_back({i % 5, i / 5});
  engine::Control* piece = play.view.pieces[0];
  piece->set_position({100, 800});
  piece->set_size({370, 222});
  piece->set_pivot_offset({185, 111});
  piece->set_scale({0.5f, 0.5f});
  play.view.held = {0, shape, engine::Color(0.2f, 0.3f, 0.8f, 1.0f), 1.0, {285, 911}};
  stage.sync(kFrame);
  EXPECT_EQ(parameter<int>(glaze, "piece_count"), 12);
  EXPECT_EQ(parameter<int>(glaze, "mirrors"), 1);
  EXPECT_EQ(glaze.get_shader(), engine::Shader::load(CeramicRenderer::BOARD_TILE));
  EXPECT_EQ(stage.ceramic().reflection_count(), 12);
  EXPECT_FLOAT_EQ(parameter<float>(glaze, "piece_height"), 0.62f);
  EXPECT_FLOAT_EQ(parameter<float>(glaze, "piece_half"), 0.24f);
  // One cell is 72 units of the 664 by 1230 screen; the first cell's centre is the piece's
  // corner, corrected for the pivot, plus half a cell at half scale.
  const engine::Vector2 cell_uv = parameter<engine::Vector2>(glaze, "cell_uv");
  EXPECT_NEAR(cell_uv.x, 72.0f / 664.0f, 1e-6f);
  EXPECT_NEAR(cell_uv.y, 72.0f / 1230.0f, 1e-6f);
  const engine::Vector2 first = engine::Vector2(100 + 92.5f + 18, 800 + 55.5f + 18) / 72.0f;
  EXPECT_NEAR(stage.ceramic().reflection_centers()[0].x, first.x, 1e-4f);
  EXPECT_NEAR(stage.ceramic().reflection_centers()[0].y, first.y, 1e-4f);

  // Released: the count goes to 0 once, and later frames send nothing.
  play.view.held = {};
  stage.sync(kFrame);
  EXPECT_EQ(parameter<int>(glaze, "piece_count"), 0);
  EXPECT_EQ(parameter<int>(glaze, "mirrors"), 0);
  EXPECT_EQ(glaze.get_shader(), engine::Shader::load(CeramicRenderer::TILE));
  glaze.set_shader_parameter("piece_count", 99);
  stage.sync(kFrame);
  EXPECT_EQ(parameter<int>(glaze, "piece_count"), 99);
  glaze.set_shader_parameter("piece_count", 0);
}

// Under a held piece only the cells its mirror can reach wear the moving board glaze; the others,
// and all of them once it is put down, wear a copy that never mirrors. The board lies away from
// the game node's origin and the game node is scaled on its canvas, as in play: the cells are
// placed in the game node's coordinates, where the screen points are taken.
TEST(CeramicRenderer, OnlyTheCellsTheMirrorReachesWearTheMovingGlaze) {
  install_look_tile_stylers();
  CeramicRenderer::prepare();
  CeramicRenderer renderer;
  const game::TileLook look = game::TileLook::from(CeramicTheme::LOOK, CeramicTheme::ID);
  const engine::Color tint = CeramicTheme::LOOK.palette[2];
  const CeramicRenderer::ScreenPoint to_screen =
      [](engine::Vector2 p) -> std::optional<engine::Vector2> { return p / 740.0f; };
  engine::Control game_node;
  game_node.set_position({10, 20});
  game_node.set_scale({1.5f, 1.5f});
  engine::Control& board = *game_node.add_child(std::make_unique<engine::Control>());
  board.set_position({65, 300});
  std::vector<game::BoardTile*> cells;
  // Cells 0, 1 and 63 of the board.
  for (const engine::Vector2 at :
       {engine::Vector2(0, 0), engine::Vector2(74, 0), engine::Vector2(518, 518)}) {
    game::BoardTile* cell = board.add_child(game::make_square(tint, true, look));
    cell->board_index = int(cells.size()) + 1;
    cell->set_position(at);
    cell->visual_key.reset();
    game::set_square_visual(*cell, tint, true, look);
    cells.push_back(cell);
  }
  const auto worn = [&](int i) { return cells[std::size_t(i)]->gradient_face()->get_material(); };
  const auto& moving = CeramicRenderer::board_glaze();
  const auto& resting = CeramicRenderer::resting_board_glaze();

  // A single cell held over the first cell.
  engine::Control piece;
  piece.set_size({72, 72});
  piece.set_position(board.get_position());
  const board::Shape one{{0, 0}};
  renderer.sync_reflection({&piece, &one, tint, 0.0, 72.0f, 74.0f, {101, 336}}, to_screen);
  renderer.dress_board_cells(board, cells, to_screen);
  EXPECT_EQ(worn(0), moving);
  EXPECT_EQ(worn(1), moving) << "its neighbour lies within the softened mirror's reach";
  EXPECT_EQ(worn(2), resting);

  // Moved over the last cell.
  piece.set_position(board.get_position() + engine::Vector2(518, 518));
  renderer.sync_reflection({&piece, &one, tint, 0.0, 72.0f, 74.0f, {619, 854}}, to_screen);
  renderer.dress_board_cells(board, cells, to_screen);
  EXPECT_EQ(worn(0), resting);
  EXPECT_EQ(worn(2), moving);

  renderer.sync_reflection({}, to_screen);
  renderer.dress_board_cells(board, cells, to_screen);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(worn(i), resting) << i;
  EXPECT_EQ(resting->get_shader(), engine::Shader::load(CeramicRenderer::TILE));
}

}  // namespace
}  // namespace themes::testing
