// The relief clear's lifted tiles: one per line where the tables put them, and the second,
// weaker wave from seven lines on with its own colours, lifetimes and rolls.

#include <gtest/gtest.h>

#include "feedback/line_clears/relief/relief_lift.hpp"

namespace line_clears::relief {
namespace {

constexpr float kEdge = 180.0f;

// The tiles that show at some point of the effect, by index.
std::vector<LiftCall> calls_at(int tier, double time) { return lift_calls(tier, time, 1.0f); }

TEST(ReliefLift, TierOneLiftsOneTileToTheLowerLeftAndTierEightEight) {
  const std::vector<LiftCall> one = calls_at(1, 0.6);
  ASSERT_EQ(one.size(), 1u);
  const LiftedTile tile = lifted_tile(1, one[0], kEdge);
  ASSERT_TRUE(tile.visible);
  EXPECT_LT(tile.centre.x, 0.0f) << "left of the word";
  EXPECT_GT(tile.centre.y, 0.0f) << "below it";
  EXPECT_EQ(tile.face.to_html(), TILE[0].to_html()) << "the first tile is white";

  const std::vector<LiftCall> eight = calls_at(8, 0.6);
  int first_wave = 0;
  for (const LiftCall& c : eight) first_wave += c.index < 8 ? 1 : 0;
  EXPECT_EQ(first_wave, 8);
  for (int tier = 1; tier <= 6; ++tier) EXPECT_EQ(int(calls_at(tier, 0.6).size()), tier) << tier;
}

TEST(ReliefLift, FromTierSevenASecondWaveFollowsLaterWeakerAndCountedOn) {
  for (const int tier : {7, 8}) {
    const std::vector<LiftCall> calls = calls_at(tier, 1.0);
    ASSERT_EQ(int(calls.size()), 2 * tier);
    for (int i = 0; i < tier; ++i) {
      const LiftCall& first = calls[std::size_t(2 * i)];
      const LiftCall& second = calls[std::size_t(2 * i + 1)];
      EXPECT_EQ(first.index, i);
      EXPECT_EQ(second.index, i + tier) << "its colours count from index " << tier;
      EXPECT_NEAR(first.elapsed - second.elapsed, 0.58, 1e-9);
      EXPECT_FLOAT_EQ(second.fade, 0.79f);
      EXPECT_FLOAT_EQ(second.slot.x, first.slot.x * 0.76f);
      EXPECT_FLOAT_EQ(second.slot.y, first.slot.y * 1.08f);
    }
    // Slot 0's second tile wears another face than its first (white, orange, light orange).
    const LiftedTile a = lifted_tile(tier, {0, slots(tier)[0], 0.4, 1.0f}, kEdge);
    const LiftedTile b = lifted_tile(tier, {tier, slots(tier)[0], 0.4, 0.79f}, kEdge);
    EXPECT_NE(a.face.to_html(), b.face.to_html()) << tier;
    EXPECT_FLOAT_EQ(b.presence, a.presence * 0.79f) << tier;
  }
  // At tier 7 the second wave's first tile (index 7, odd) rolls the other way.
  const LiftedTile first = lifted_tile(7, {0, slots(7)[0], 0.3, 1.0f}, kEdge);
  const LiftedTile second = lifted_tile(7, {7, slots(7)[0], 0.3, 1.0f}, kEdge);
  EXPECT_GT(first.roll * second.roll * -1.0f, 0.0f);
}

TEST(ReliefLift, ATileLivesOnlyWithinItsLifetimeAndThePaletteFollowsTheOrange) {
  EXPECT_FALSE(lifted_tile(3, {0, slots(3)[0], 0.0, 1.0f}, kEdge).visible);
  EXPECT_TRUE(lifted_tile(3, {0, slots(3)[0], 0.5, 1.0f}, kEdge).visible);
  EXPECT_FALSE(lifted_tile(3, {0, slots(3)[0], 0.81 + 0.083 * 3 + 0.001, 1.0f}, kEdge).visible);

  const std::vector<Color> palette = relief_palette(4);
  ASSERT_EQ(palette.size(), 6u);
  EXPECT_EQ(palette[0].to_html(), "#fffcf2");
  EXPECT_EQ(palette[1].to_html(), "#de642b");
  EXPECT_EQ(palette[5].to_html(), "#eae1d3");
}

LiftedTile tile_at(float x, float y) {
  LiftedTile tile;
  tile.visible = true;
  tile.centre = {x, y};
  tile.width = 20.0f;
  tile.height = 14.0f;
  tile.presence = 1.0f;
  return tile;
}

// The runs of one kind (one draw call each) an order of parts makes.
int runs(const std::vector<LiftPart>& order) {
  int count = 0;
  for (std::size_t i = 0; i < order.size(); ++i)
    count += i == 0 || order[i].shadow != order[i - 1].shadow ? 1 : 0;
  return count;
}

TEST(ReliefLift, ShadowsAndFacesGatherIntoRunsWhereTheyDoNotOverlap) {
  struct Case {
    const char* name;
    std::vector<LiftedTile> tiles;
    std::vector<LiftPart> order;
  };
  const std::vector<Case> cases = {
      {"apart: every shadow, then every face",
       {tile_at(0, 0), tile_at(200, 0), tile_at(400, 0)},
       {{0, true}, {1, true}, {2, true}, {0, false}, {1, false}, {2, false}}},
      {"the second shadow falls on the first tile's faces: it waits for them",
       {tile_at(0, 0), tile_at(10, 10), tile_at(400, 0)},
       {{0, true}, {2, true}, {0, false}, {2, false}, {1, true}, {1, false}}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(lift_draw_order(c.tiles), c.order) << c.name;
}

// Over the whole tier-8 effect the order draws every part once, keeps every two overlapping
// parts as they were (each pixel blends the same) and needs far fewer runs than tile by tile.
TEST(ReliefLift, TheDrawOrderKeepsOverlappingPartsInTurn) {
  int tile_by_tile = 0;
  int gathered = 0;
  for (double time = 0.0; time < 2.4; time += 0.05) {
    std::vector<LiftedTile> tiles;
    for (const LiftCall& call : calls_at(8, time)) {
      const LiftedTile tile = lifted_tile(8, call, kEdge);
      if (tile.visible && tile.presence > 0.0f) tiles.push_back(tile);
    }
    const std::vector<LiftPart> order = lift_draw_order(tiles);
    ASSERT_EQ(order.size(), 2 * tiles.size()) << time;
    const auto rank = [](const LiftPart& p) { return 2 * p.tile + (p.shadow ? 0 : 1); };
    const auto rect = [&](const LiftPart& p) {
      const LiftedTile& t = tiles[std::size_t(p.tile)];
      return p.shadow ? lifted_shadow_rect(t) : lifted_body_bound(t);
    };
    std::vector<int> seen(order.size(), 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
      ++seen[std::size_t(rank(order[i]))];
      for (std::size_t j = i + 1; j < order.size(); ++j) {
        if (rank(order[j]) >= rank(order[i])) continue;
        EXPECT_FALSE(rect(order[i]).intersects(rect(order[j]), true)) << time << " part " << i;
      }
    }
    for (int n : seen) EXPECT_EQ(n, 1) << time;
    tile_by_tile += tiles.empty() ? 0 : int(order.size());
    gathered += runs(order);
  }
  EXPECT_LT(gathered * 2, tile_by_tile);
}

}  // namespace
}  // namespace line_clears::relief
