// The celebration's three drawing parts without a window: the lettering's fit and its passes,
// the confetti's pieces, and the edge motifs' placement over a screen that changes size.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <variant>

#include "engine/render/font.hpp"
#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "feedback/line_clears/ambient_edges.hpp"
#include "feedback/line_clears/celebration_lettering.hpp"
#include "feedback/line_clears/confetti.hpp"

namespace line_clears {
namespace {

using engine::Color;

const std::array<Color, 5> kPalette{Color::hex_rgb(0xFF0000), Color::hex_rgb(0x00FF00),
                                    Color::hex_rgb(0x0000FF), Color::hex_rgb(0xFFFF00),
                                    Color::hex_rgb(0x00FFFF)};

TEST(CelebrationLettering, FitSetsTooWideNumbersAndWordsSmaller) {
  Lettering lettering;
  lettering.face = engine::game_font();
  const std::string number = "88888888";
  // The number has to be too wide at 88 to begin with; otherwise fit could return 88 unchanged and
  // the checks below would prove nothing about shrinking.
  ASSERT_GT(lettering.measure(number, 88.0f), 126.0f);
  const float np = lettering.fit(number, 88.0f, 126.0f);
  EXPECT_LT(np, 88.0f);
  // Half a pixel of slack is allowed over the 126 asked for.
  EXPECT_LE(lettering.measure(number, np), 126.5f);
  const std::string word = "KOMBINATIONEN";
  ASSERT_GT(lettering.measure(word, 52.0f), 178.0f);
  EXPECT_LT(lettering.fit(word, 52.0f, 178.0f), 52.0f);
  // Text that already fits keeps the wished size exactly; it is not enlarged to fill the width.
  EXPECT_FLOAT_EQ(lettering.fit("5", 88.0f, 126.0f), 88.0f);
}

TEST(CelebrationLettering, PixelLetteringDrawsAHardEdgeAndNoSoftShadow) {
  // Lays out and draws one lettering, then counts its text commands as a pair: those with an
  // outline, and those without. Only the pixel flag differs between the two calls, so any
  // difference in the counts comes from it.
  auto passes = [](bool pixel) {
    Lettering lettering;
    lettering.face = engine::game_font();
    lettering.word = "COMBO";
    lettering.number = "10";
    lettering.subtitle = "Perfekt!";
    lettering.pixel = pixel;
    lettering.age = 0.5f;
    engine::Node2D canvas;
    const std::vector<Lettering::Item> items = lettering.layout();
    EXPECT_EQ(items.size(), 3u);
    for (const Lettering::Item& item : items) lettering.draw_passes(canvas, item);
    int outlined = 0, filled = 0;
    // The canvas records what is drawn as commands, which is why no window is needed. Commands
    // other than text are passed over.
    for (const engine::DrawCommand& command : canvas.draw_commands()) {
      if (const auto* text = std::get_if<engine::TextCommand>(&command.body))
        (text->outline > 0.0f ? outlined : filled)++;
    }
    return std::pair{outlined, filled};
  };
  // Each item: soft shadow twice, edge and contour outlined, then the fill.
  EXPECT_EQ(passes(false), std::pair(12, 3));
  // Pixel: the edge is an offset copy of the text, the fill over it.
  EXPECT_EQ(passes(true), std::pair(0, 6));
}

TEST(Confetti, ABurstWithoutASideMotifDrawsItsCentrePiecesOnlyEveryFifthADot) {
  Confetti confetti;
  confetti.seed(3);
  confetti.set_screen({{0, 0}, {720, 1280}});
  confetti.emit_burst({360, 500}, kPalette, 1.0f);
  confetti.set_burst_age(0.2f);
  std::set<int> dots, flakes;
  // Sets of indices are used so that a piece counts once. Without a motif only the centre pieces
  // may appear: of the 36 specs the first 22 belong to the sides, which leaves indices 22 to 35.
  // The multiples of five among them are the 3 dots, and the other 11 are flakes.
  for (const Confetti::Piece& piece : confetti.pieces()) {
    ASSERT_GE(piece.index, Confetti::SIDE_COUNT);
    (piece.kind == Confetti::Piece::Kind::Dot ? dots : flakes).insert(piece.index);
  }
  EXPECT_EQ(dots, (std::set<int>{25, 30, 35}));
  EXPECT_EQ(flakes.size(), 11u);
  // With a motif the side pieces come in from both screen edges.
  confetti.emit_burst({360, 500}, kPalette, 1.0f, engine::Texture::from_image(engine::Image::filled(4, 4, 0xFFFFFFFFu)));
  confetti.set_burst_age(0.2f);
  // The screen is 720 wide, so 360 splits it in half. The 22 side pieces must divide evenly, 11 to
  // each half.
  int left = 0, right = 0;
  for (const Confetti::Piece& piece : confetti.pieces())
    if (piece.kind == Confetti::Piece::Kind::Motif) (piece.position.x < 360 ? left : right)++;
  EXPECT_EQ(left, 11);
  EXPECT_EQ(right, 11);
  // END itself already counts as over, so no piece is left at exactly that age.
  confetti.set_burst_age(Confetti::END);
  EXPECT_TRUE(confetti.pieces().empty());
}

TEST(Confetti, ASecondBurstStartsOverWithNewPiecesFromItsOwnOrigin) {
  Confetti a, b;
  a.seed(11);
  b.seed(11);
  a.emit_burst({100, 100}, kPalette, 1.0f);
  // Burst b is the control for a: the same seed and the same arguments must give the same specs.
  // The comparison has to happen before a emits again and moves its generator on.
  b.emit_burst({100, 100}, kPalette, 1.0f);
  EXPECT_EQ(a.specs().size(), 36u);
  for (std::size_t i = 0; i < a.specs().size(); ++i) {
    EXPECT_EQ(a.specs()[i].r, b.specs()[i].r);  // a seeded generator repeats itself
    EXPECT_GE(a.specs()[i].speed, 105.0f);
    EXPECT_LE(a.specs()[i].life, 0.72f);
  }
  a.set_burst_age(0.3f);
  // Index 22 is the first centre piece, and it exists in both bursts, so its value can be compared
  // across them.
  const float first_r = a.specs()[22].r;
  a.emit_burst({500, 900}, kPalette, 0.7f, nullptr, 8);
  EXPECT_EQ(a.burst_age(), 0.0f);
  EXPECT_EQ(a.origin(), engine::Vector2(500, 900));
  // The last argument sets the number of centre pieces: 22 side specs + 8 = 30, against 22 + 14 =
  // 36 by default.
  EXPECT_EQ(a.specs().size(), 30u);
  // The generator runs on from the first burst instead of returning to its seed, so the same index
  // draws a new value.
  EXPECT_NE(a.specs()[22].r, first_r);
  a.set_burst_age(0.03f);  // only the first of each five has started: near the new origin
  for (const Confetti::Piece& piece : a.pieces())
    EXPECT_LT((piece.position - engine::Vector2(500, 900)).length(), 40.0f);
}

TEST(AmbientEdges, FourteenMotifsASideOnePerBandResizedWithTheScreen) {
  AmbientEdges edges;
  EXPECT_EQ(edges.get_instance_count(), AmbientEdges::COUNT);
  EXPECT_FALSE(edges.is_visible());
  std::array<int, 14> left{}, right{};
  for (int i = 0; i < AmbientEdges::COUNT; ++i) {
    const Color data = AmbientEdges::instance_data(i);
    // The band is packed into the green channel as a fraction of 14, and blue tells the side,
    // below 0.5 being left. Instances 2 and 3 therefore both belong to band 1. With one motif per
    // side in 14 bands, there are 28 instances.
    const int band = int(data.g * 14.0f);
    EXPECT_EQ(band, i / 2);
    (data.b < 0.5f ? left : right)[std::size_t(band)]++;
  }
  for (int band = 0; band < 14; ++band) {
    EXPECT_EQ(left[std::size_t(band)], 1);
    EXPECT_EQ(right[std::size_t(band)], 1);
  }
  // The rectangle's origin becomes the node's position and its size becomes the extent; this first
  // call also makes the hidden node visible.
  edges.animate({{-20, 0}, {720, 1280}}, 1.0f, 0.8f, Color::hex_rgb(0xFFAA00));
  EXPECT_TRUE(edges.is_visible());
  EXPECT_EQ(edges.extent(), engine::Vector2(720, 1280));
  EXPECT_EQ(edges.get_position(), engine::Vector2(-20, 0));
  edges.animate({{0, 0}, {1080, 1920}}, 1.1f, 0.8f, Color::hex_rgb(0xFFAA00));
  EXPECT_EQ(edges.extent(), engine::Vector2(1080, 1920));
  // The optional must hold a value before it is read. The rectangle goes 10 pixels past the screen
  // on the left and right and 24 at the top and bottom: 1080 + 20 = 1100 and 1920 + 48 = 1968.
  ASSERT_TRUE(edges.get_custom_cull_rect().has_value());
  EXPECT_EQ(*edges.get_custom_cull_rect(), (engine::Rect2{{-10, -24}, {1100, 1968}}));
  // Right-hand motifs sit near the new right edge.
  const AmbientEdges::Pose pose = AmbientEdges::pose(AmbientEdges::instance_data(1), 1.1f,
                                                     edges.extent());
  // The centre must lie in the last 6 percent of the width, beyond x = 1015.2. A pose still worked
  // out from the earlier 720-pixel screen would fall short of that.
  EXPECT_GT(pose.center.x, 1080.0f * (1.0f - 0.06f));
}

}  // namespace
}  // namespace line_clears
