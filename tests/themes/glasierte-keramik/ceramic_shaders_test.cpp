// The glaze and tray shader files on the GPU (Mesa's software rasteriser): both compile; a
// glazed tile is opaque in its tint in the middle, clear in the margin's corners; the tray
// darkens the wells of occupied cells and is clear outside its rounded corners; a fully
// fractured ghost has lost most of its glaze; only the board cells' glaze mirrors the held piece;
// the board glaze and the tray hide what lies under the opaque cores they declare; board cells of
// every variation share a draw, each showing its own glaze as it does alone; the pieces' program,
// built without the fracture, draws what the breaking one draws whole; the held piece's mirror
// bounds cut nothing it shows; the programs without the clear's light draw what the lit ones
// draw once it is out.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/canvas_renderer.hpp"
#include "engine/render/simple_controls.hpp"
#include "log_counter.hpp"
#include "board/shape.hpp"
#include "material_canvas.hpp"
#include "themes/glasierte-keramik/renderer/ceramic_renderer.hpp"

namespace themes {
namespace {

using engine::Color;

// The material over a face of `variation` as a tile's face shows it, or over the whole
// texture (-1, as the tray is drawn).
constexpr int kWhole = -1;
engine::Image draw(const std::shared_ptr<engine::ShaderMaterial>& material, int variation,
                   Color tint, int width, int height, Color under = Color(0, 0, 0, 0)) {
  engine::Control root;
  auto* rect = root.add_child(std::make_unique<engine::TextureRect>());
  rect->set_texture(CeramicRenderer::variant_texture());
  if (variation != kWhole) rect->set_region(CeramicRenderer::variant_region(variation));
  rect->set_stretch_mode(engine::StretchMode::Scale);
  rect->set_self_modulate(tint);
  rect->set_size({float(width), float(height)});
  rect->set_material(material);
  return plinvor_test::render_offscreen(root, width, height, under);
}

float luma(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

TEST(CeramicShadersOnGpu, GlazeAndTrayDrawWhatTheirParametersSay) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  CeramicRenderer::prepare();
  const Color tint{0.07f, 0.22f, 0.51f, 1.0f};
  auto glaze = CeramicRenderer::ghost_glaze();
  const engine::Image tile = draw(glaze, 21, tint, 82, 82);
  const Color middle = plinvor_test::pixel_at(tile, 41, 41);
  EXPECT_EQ(middle.a, 1.0f);
  EXPECT_GT(middle.b, middle.r);  // the tint's own blue shows
  EXPECT_EQ(plinvor_test::pixel_at(tile, 0, 0).a, 0.0f);

  glaze->set_shader_parameter("breakable", 1);
  glaze->set_shader_parameter("fracture", 1.0f);
  const engine::Image broken = draw(glaze, 21, tint, 82, 82);
  int covered = 0, left = 0;
  for (int y = 6; y < 76; y += 2) {
    for (int x = 6; x < 76; x += 2) {
      covered += plinvor_test::pixel_at(tile, x, y).a > 0.5f;
      left += plinvor_test::pixel_at(broken, x, y).a > 0.5f;
    }
  }
  EXPECT_LT(left, covered * 3 / 4);

  // The tray darkens the well of every occupied cell and no other: the first and last cells of
  // each half of the board (the mask's top bit among them) and one cell between.
  CeramicRenderer renderer;
  const auto tray_of = [&renderer](board::BoardMask mask) {
    renderer.sync_tray(mask);
    return draw(CeramicRenderer::well(), kWhole, Color(1, 1, 1, 1), 614, 620);
  };
  const board::BoardMask mask = board::BoardMask{0x8000000180000001u} | (board::BoardMask{1} << 45);
  const engine::Image empty_tray = tray_of(0);
  const engine::Image tray = tray_of(mask);
  for (int cell = 0; cell < 64; ++cell) {
    // The cell's middle, 12 units in from the tray's edge.
    const int x = 12 + 74 * (cell % 8) + 36, y = 12 + 74 * (cell / 8) + 36;
    const Color empty = plinvor_test::pixel_at(empty_tray, x, y);
    EXPECT_EQ(empty.a, 1.0f);
    if ((mask >> cell) & 1u)
      EXPECT_LT(luma(plinvor_test::pixel_at(tray, x, y)), luma(empty) - 0.05f) << "cell " << cell;
    else
      EXPECT_EQ(plinvor_test::pixel_at(tray, x, y), empty) << "cell " << cell;
  }
  EXPECT_EQ(plinvor_test::pixel_at(tray, 1, 1).a, 0.0f);
  EXPECT_EQ(errors.shader_errors(), 0);
}

// The renderer draws nothing under a declared core, so each must be opaque in every pixel of
// it: over magenta and over green it shows the same, at the play screen's sizes and smaller.
TEST(CeramicShadersOnGpu, NothingUnderTheBoardGlazeOrTheTrayCoreShows) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  CeramicRenderer::prepare();
  CeramicRenderer renderer;
  renderer.sync_tray(board::BoardMask{0x8100000000000081u});
  struct Case {
    const char* name;
    const std::shared_ptr<engine::ShaderMaterial>& material;
    int variant, width, height;
  };
  const Case cases[] = {{"board glaze", CeramicRenderer::board_glaze(), 21, 82, 82},
                        {"board glaze", CeramicRenderer::board_glaze(), 63, 53, 53},
                        {"board glaze", CeramicRenderer::board_glaze(), 0, 31, 31},
                        {"tray", CeramicRenderer::well(), kWhole, 614, 620},
                        {"tray", CeramicRenderer::well(), kWhole, 301, 304}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.width << "x" << c.height);
    ASSERT_TRUE(c.material->opaque_inset().has_value());
    const engine::Vector2 margin = c.material->opaque_inset()->margin;
    const Color tint{0.93f, 0.90f, 0.83f, 1.0f};
    const auto over = [&](Color under) {
      return draw(c.material, c.variant, tint, c.width, c.height, under);
    };
    const engine::Image magenta = over(Color(1, 0, 1, 1)), green = over(Color(0, 1, 0, 1));
    const float w = float(c.width), h = float(c.height);
    int showing = 0;
    for (int y = int(std::floor(h * margin.y)); y < int(std::ceil(h - h * margin.y)); ++y) {
      for (int x = int(std::floor(w * margin.x)); x < int(std::ceil(w - w * margin.x)); ++x) {
        showing += plinvor_test::pixel_at(magenta, x, y) != plinvor_test::pixel_at(green, x, y);
      }
    }
    EXPECT_EQ(showing, 0);
  }
}

// Faces of `variations` side by side in the board glaze (none where a variation is -1).
constexpr int kFace = 82;
engine::Image draw_cells(const std::vector<int>& variations, int* draws = nullptr) {
  engine::Control root;
  for (std::size_t i = 0; i < variations.size(); ++i) {
    if (variations[i] < 0) continue;
    auto* face = root.add_child(std::make_unique<engine::TextureRect>());
    face->set_texture(CeramicRenderer::variant_texture());
    face->set_region(CeramicRenderer::variant_region(variations[i]));
    face->set_expand_mode(engine::ExpandMode::IgnoreSize);
    face->set_material(CeramicRenderer::board_glaze());
    face->set_modulate_color(Color(0.93f, 0.90f, 0.83f, 1.0f));
    face->set_position({float(i) * kFace, 0});
    face->set_size({kFace, kFace});
  }
  engine::Image image =
      plinvor_test::render_offscreen(root, kFace * int(variations.size()), kFace, Color(0, 0, 0, 1));
  if (draws) *draws = plinvor_test::shared_canvas_renderer()->stats().draw_calls;
  return image;
}

int differing(const engine::Image& one, int a, const engine::Image& other, int b) {
  int n = 0;
  for (int y = 0; y < kFace; ++y) {
    for (int x = 0; x < kFace; ++x) {
      n += plinvor_test::pixel_at(one, a * kFace + x, y) != plinvor_test::pixel_at(other, b * kFace + x, y);
    }
  }
  return n;
}

TEST(CeramicShadersOnGpu, BoardCellsOfEveryVariationShareADrawYetEachShowsItsOwnGlaze) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  CeramicRenderer::prepare();
  const std::vector<int> variations{0, 21, 42, 63};
  int draws = 0;
  const engine::Image all = draw_cells(variations, &draws);
  EXPECT_EQ(draws, 1);
  for (int i = 0; i < int(variations.size()); ++i) {
    std::vector<int> alone(variations.size(), -1);
    alone[std::size_t(i)] = variations[std::size_t(i)];
    EXPECT_EQ(differing(all, i, draw_cells(alone), i), 0) << variations[std::size_t(i)];
    for (int j = 0; j < i; ++j) EXPECT_GT(differing(all, i, all, j), kFace * kFace / 20) << i << j;
  }
  EXPECT_EQ(errors.shader_errors(), 0);
}

// The tray and held pieces, and a ghost until its fracture begins, wear a program that leaves
// the fracture out: at the sizes they are shown at, and in every variation, it must draw what
// the program that can break draws whole.
TEST(CeramicShadersOnGpu, ThePiecesProgramDrawsWhatTheBreakingOneDrawsWhole) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  CeramicRenderer::prepare();
  const Color tints[] = {{0.07f, 0.22f, 0.51f, 1.0f}, {0.93f, 0.90f, 0.83f, 0.6f}};
  for (const int size : {82, 47}) {
    for (const int variation : {0, 17, 63}) {
      for (const Color tint : tints) {
        SCOPED_TRACE(testing::Message() << size << " px, variation " << variation);
        const engine::Image piece = draw(CeramicRenderer::glaze(), variation, tint, size, size);
        const auto breaking = CeramicRenderer::ghost_glaze();
        breaking->set_shader_parameter("breakable", 1);
        const engine::Image whole = draw(breaking, variation, tint, size, size);
        EXPECT_EQ(plinvor_test::largest_difference(piece, whole), 0);
      }
    }
  }
  EXPECT_EQ(errors.shader_errors(), 0);
}

// The board cells and the tray rest in programs without the clear's light: they must draw what
// the lit ones draw once the light has faded, and the lit ones must show a running light.
TEST(CeramicShadersOnGpu, TheUnlitProgramsDrawWhatTheLitOnesDrawOnceTheLightIsOut) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  CeramicRenderer::prepare();
  struct Case {
    const char* name;
    std::shared_ptr<engine::ShaderMaterial> material;
    int variant, width, height;
  };
  const Case cases[] = {{"board glaze", CeramicRenderer::board_glaze()->duplicate(), 21, 82, 82},
                        {"board glaze", CeramicRenderer::board_glaze()->duplicate(), 63, 47, 47},
                        {"tray", CeramicRenderer::well()->duplicate(), kWhole, 301, 304}};
  const Color tint{0.93f, 0.90f, 0.83f, 1.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.width << "x" << c.height);
    engine::ShaderMaterial& m = *c.material;
    m.set_shader_parameter("cell_uv", engine::Vector2(1.0f, 1.0f));
    m.set_shader_parameter("clear_light_origin", engine::Vector2(0.5f, 0.5f));
    const auto drawn = [&](int lit, engine::Vector2 light) {
      m.set_shader_parameter("lit", lit);
      // The board cells light up in a program of their own.
      if (!m.get_shader()->has_uniform("occupied_rows")) CeramicRenderer::choose_board_program(m);
      m.set_shader_parameter("clear_light", light);
      return draw(c.material, c.variant, tint, c.width, c.height);
    };
    const engine::Image resting = drawn(0, {1.0f, 0.0f});
    EXPECT_EQ(plinvor_test::largest_difference(resting, drawn(1, {1.0f, 0.0f})), 0);
    EXPECT_GT(plinvor_test::largest_difference(resting, drawn(1, {0.1f, 0.24f})), 10);
  }
  EXPECT_EQ(errors.shader_errors(), 0);
}

// The board cells' program and the tray's are built apart: a red piece held over the tile shows
// in the board glaze, while the tray glaze given the same mirror stays as it was.
TEST(CeramicShadersOnGpu, OnlyTheBoardGlazeMirrorsTheHeldPiece) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  CeramicRenderer::prepare();
  const Color tint{0.07f, 0.22f, 0.51f, 1.0f};
  const auto mirrored = [&](std::shared_ptr<engine::ShaderMaterial> glaze, bool held,
                            bool board_cell) {
    // One 82-pixel cell: the held cell's mirror (lifted by the height's shift) over its middle.
    glaze->set_shader_parameter("cell_uv", engine::Vector2(1.0f, 1.0f));
    glaze->set_shader_parameter("piece_height", 0.26f);
    glaze->set_shader_parameter("piece_tint", Color(1.0f, 0.0f, 0.0f, 1.0f));
    glaze->set_shader_parameter(
        "piece_cells", std::vector<engine::Vector2>(12, engine::Vector2(0.48f, 0.214f)));
    glaze->set_shader_parameter("piece_count", held ? 1 : 0);
    glaze->set_shader_parameter("mirrors", held ? 1 : 0);
    if (board_cell) CeramicRenderer::choose_board_program(*glaze);
    return plinvor_test::pixel_at(draw(glaze, 21, tint, 82, 82), 41, 41);
  };
  const Color board_free = mirrored(CeramicRenderer::board_glaze()->duplicate(), false, true);
  const Color board_held = mirrored(CeramicRenderer::board_glaze()->duplicate(), true, true);
  EXPECT_GT(board_held.r, board_free.r + 0.2f);
  const Color tray_free = mirrored(CeramicRenderer::glaze()->duplicate(), false, false);
  const Color tray_held = mirrored(CeramicRenderer::glaze()->duplicate(), true, false);
  EXPECT_EQ(tray_held, tray_free);
  EXPECT_EQ(errors.shader_errors(), 0);
}

// Board cells at the board's pitch under a held L as the renderer sends its mirror: the bounds
// it sends leave out only pixels the mirror does not reach.
TEST(CeramicShadersOnGpu, TheMirrorsBoundsLeaveOutNothingItShows) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  CeramicRenderer::prepare();
  CeramicRenderer renderer;
  constexpr int kColumns = 6, kRows = 4, kPitch = 74;
  const engine::Vector2 screen{kColumns * kPitch + 8, kRows * kPitch + 8};
  const CeramicRenderer::ScreenPoint to_screen =
      [screen](engine::Vector2 p) -> std::optional<engine::Vector2> { return p / screen; };
  engine::Control piece;
  piece.set_position({90, 30});
  piece.set_size({146, 146});
  piece.set_pivot_offset({73, 73});
  piece.set_scale({0.9f, 0.9f});
  const board::Shape shape{{0, 0}, {1, 0}, {0, 1}};
  const CeramicRenderer::Reflection held{&piece, &shape, Color(0.8f, 0.1f, 0.1f, 1.0f), 0.6,
                                         72.0f, 74.0f, {163, 103}};
  renderer.sync_reflection(held, to_screen);
  const auto draw_board = [&](const std::shared_ptr<engine::ShaderMaterial>& material) {
    engine::Control root;
    for (int i = 0; i < kColumns * kRows; ++i) {
      auto* face = root.add_child(std::make_unique<engine::TextureRect>());
      face->set_texture(CeramicRenderer::variant_texture());
      face->set_region(CeramicRenderer::variant_region(i * 7));
      face->set_expand_mode(engine::ExpandMode::IgnoreSize);
      face->set_material(material);
      face->set_modulate_color(Color(0.93f, 0.90f, 0.83f, 1.0f));
      face->set_position({float(i % kColumns * kPitch), float(i / kColumns * kPitch)});
      face->set_size({82, 82});
    }
    return plinvor_test::render_offscreen(root, int(screen.x), int(screen.y), Color(0, 0, 0, 1));
  };
  const engine::Image bounded = draw_board(CeramicRenderer::board_glaze());
  auto everywhere = CeramicRenderer::board_glaze()->duplicate();
  everywhere->set_shader_parameter("mirror_bounds", engine::ShaderVec4{-1e6f, -1e6f, 1e6f, 1e6f});
  EXPECT_EQ(plinvor_test::largest_difference(bounded, draw_board(everywhere)), 0);
  renderer.sync_reflection({}, to_screen);
  const engine::Image free = draw_board(CeramicRenderer::board_glaze());
  EXPECT_GT(plinvor_test::largest_difference(bounded, free), 40) << "the mirror shows";
  EXPECT_EQ(errors.shader_errors(), 0);
}

}  // namespace
}  // namespace themes
