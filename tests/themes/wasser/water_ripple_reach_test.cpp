// Where the water's ripples reach: the parts of the board the rippled floor covers hold every
// point where a ring's wave could show, each with every ring that shows there, and leave out
// what no ring reaches.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "themes/wasser/water_ripples.hpp"

namespace themes::water {
namespace {

// A tall screen's board, in screen coordinates.
const engine::Rect2 kBoard{0.05f, 0.24f, 0.9f, 0.506f};
constexpr float kAspect = 1280.0f / 720.0f;

// The wave of the entries of the `mask` bits as the floor and tile shaders work it out at
// screen point `s`.
float wave_at(const std::array<RippleEntry, 4>& entries, unsigned mask, engine::Vector2 s) {
  float sum = 0.0f;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!((mask >> i) & 1u)) continue;
    const RippleEntry& e = entries[i];
    const float x = std::hypot((s.x - e.x) / RIPPLE_WIDTH, (s.y - e.y) * kAspect / RIPPLE_WIDTH) - e.front;
    sum += std::exp(-x * x) * std::sin(x * 4.2f) * e.strength;
  }
  return sum;
}

// The entries the parts holding `s` read (on a part's edge, every part there).
unsigned read_at(const std::vector<RipplePart>& parts, engine::Vector2 s) {
  unsigned mask = 0;
  for (const RipplePart& part : parts) {
    const engine::Rect2 r = part.rect.grow(1e-5f);  // the board's own edge, to a rounding step
    if (s.x >= r.position.x && s.x <= r.end().x && s.y >= r.position.y && s.y <= r.end().y)
      mask |= part.entries;
  }
  return mask;
}

std::array<RippleEntry, 4> entries_of(std::vector<RippleEvent> events) {
  std::array<RippleEvent, 4> four{};
  for (std::size_t i = 0; i < events.size(); ++i) four[i] = events[i];
  return ripple_entries(four);
}

TEST(WaterRippleReach, StartedEventsComeFirstAndWaitingOnesDrawNothing) {
  const auto entries = entries_of({{0.2f, 0.3f, -0.1f, 1.0f}, {0.6f, 0.4f, 0.5f, 1.0f}, {}, {0.1f, 0.9f, 0.0f, 0.85f}});
  EXPECT_FLOAT_EQ(entries[0].x, 0.6f);
  EXPECT_FLOAT_EQ(entries[0].front, (0.05f + 0.5f * 0.34f) / RIPPLE_WIDTH);
  EXPECT_FLOAT_EQ(entries[0].strength, std::exp(-0.5f * 1.3f));
  EXPECT_FLOAT_EQ(entries[1].y, 0.9f);
  EXPECT_EQ(entries[2], RippleEntry{});
  EXPECT_EQ(entries[3], RippleEntry{});
  EXPECT_TRUE(ripple_reach(entries_of({{0.5f, 0.5f, -0.2f, 1.65f}}), kBoard, kAspect).empty());
}

struct ReachCase {
  const char* name;
  std::vector<RippleEvent> events;
  float most_share;  // of the board the parts may cover
};

TEST(WaterRippleReach, PartsHoldEveryVisibleWaveAndLeaveTheRestOut) {
  const ReachCase cases[] = {
      {"a young placement ripple in a corner", {{0.12f, 0.3f, 0.1f, 0.85f}}, 0.2f},
      {"a board clear's ripple at its strongest", {{0.5f, 0.5f, 0.05f, 1.65f}}, 0.3f},
      {"an old ring leaves its middle out", {{0.5f, 0.5f, 1.2f, 1.0f}}, 0.8f},
      {"a clear's two ripples and a placement's, far apart",
       {{0.1f, 0.26f, 0.2f, 0.9f}, {0.9f, 0.72f, 0.1f, 1.05f}, {0.45f, 0.7f, 0.0f, 1.14f}},
       0.5f},
      {"four rings of every age",
       {{0.3f, 0.4f, 2.0f, 0.85f}, {0.7f, 0.6f, 1.0f, 1.2f}, {0.5f, 0.3f, 0.4f, 1.5f}, {0.2f, 0.7f, 0.0f, 0.9f}},
       1.0f},
  };
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto entries = entries_of(c.events);
    const std::vector<RipplePart> parts = ripple_reach(entries, kBoard, kAspect);
    ASSERT_FALSE(parts.empty());
    EXPECT_LE(parts.size(), REACH_PARTS);
    float area = 0.0f;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      area += parts[i].rect.get_area();
      EXPECT_NE(parts[i].entries, 0u);
      EXPECT_TRUE(kBoard.grow(1e-5f).encloses(parts[i].rect));
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        EXPECT_LT(parts[i].rect.intersection(parts[j].rect).get_area(), 1e-8f) << "a pixel drawn twice";
      }
    }
    EXPECT_LE(area, c.most_share * kBoard.get_area() + 1e-5f);
    // The rings a point's part leaves out (all of them outside every part) move no pixel by a
    // tenth of a level (a wave of 1e-3 moves the tiles by about half of one).
    float left_out = 0.0f;
    for (int j = 0; j <= 120; ++j) {
      for (int i = 0; i <= 120; ++i) {
        const engine::Vector2 s = kBoard.position + kBoard.size * engine::Vector2(float(i), float(j)) / 120.0f;
        left_out = std::max(left_out, std::abs(wave_at(entries, ~read_at(parts, s), s)));
      }
    }
    EXPECT_LT(left_out, 1e-3f);
  }
}

}  // namespace
}  // namespace themes::water
