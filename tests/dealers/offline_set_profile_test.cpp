// The observed-tray table keeps its authored form, and its draw weighs and consumes the
// generator exactly as documented.

#include "dealers/offline_set_profile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "board/shape_catalog.hpp"

namespace {

using dealers::OfflineObservation;
using dealers::OfflineSetProfile;

// A reference, so the tests read the table itself and not a copy.
const auto& rows = OfflineSetProfile::OBSERVATIONS;

// The parameter is a plain function pointer, so a lambda passed here must not capture anything.
int count_rows(bool (*pred)(const OfflineObservation&)) {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), pred));
}

int occurrences(const OfflineObservation& row, int id) {
  return static_cast<int>(std::count(row.ids.begin(), row.ids.end(), id));
}

TEST(OfflineSetProfile, TableHasItsAuthoredForm) {
  ASSERT_EQ(rows.size(), 83u);
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                             [](const auto& a, const auto& b) { return a.occupied < b.occupied; }));
  EXPECT_EQ(count_rows([](const auto& r) { return r.count == 1; }), 83);
  // The three square-space counts, 50, 14 and 19, add up to all 83 rows, so no row holds another
  // value.
  EXPECT_EQ(count_rows([](const auto& r) { return r.square_space == 2; }), 50);
  EXPECT_EQ(count_rows([](const auto& r) { return r.square_space == 1; }), 14);
  EXPECT_EQ(count_rows([](const auto& r) { return r.square_space == 0; }), 19);
  EXPECT_EQ(count_rows([](const auto& r) { return r.one_hole_line == 1; }), 42);
  // Comparing neighbours finds each pair only because the ids of a row are sorted, which the loop
  // below checks.
  EXPECT_EQ(count_rows([](const auto& r) { return r.ids[0] == r.ids[1] || r.ids[1] == r.ids[2]; }),
            25);
  // Twelve rows hold id 8 twice and 22 hold it at all, so ten hold it once.
  EXPECT_EQ(count_rows([](const auto& r) { return occurrences(r, 8) == 2; }), 12);
  EXPECT_EQ(count_rows([](const auto& r) { return occurrences(r, 8) > 0; }), 22);

  const board::ShapeCatalog& catalog = board::default_shape_catalog();
  int special_rows = 0;
  for (const OfflineObservation& row : rows) {
    EXPECT_GE(row.occupied, 0);
    EXPECT_LE(row.occupied, 39);
    EXPECT_TRUE(row.one_hole_line == 0 || row.one_hole_line == 1);
    EXPECT_TRUE(std::is_sorted(row.ids.begin(), row.ids.end()));
    EXPECT_FALSE(row.ids[0] == row.ids[2]) << "one id three times";
    bool special = false;
    for (int id : row.ids) {
      ASSERT_TRUE(catalog.is_dealable(id)) << id;
      if (board::is_special_shape(catalog.shape(id))) {
        // The one special shape allowed is id 11, and the final count limits it to a single row.
        EXPECT_EQ(id, 11);
        special = true;
      }
    }
    special_rows += special ? 1 : 0;
  }
  EXPECT_EQ(special_rows, 1);
}

TEST(OfflineSetProfile, TellingRowsStandInTheTable) {
  // The order is occupied, square space, one-hole flag, the three ids, count; the literals below
  // follow it.
  auto as_tuple = [](const OfflineObservation& r) {
    return std::array<int, 7>{r.occupied, r.square_space, r.one_hole_line, r.ids[0],
                              r.ids[1],   r.ids[2],       r.count};
  };
  EXPECT_EQ(as_tuple(rows.front()), (std::array<int, 7>{0, 2, 0, 7, 10, 30, 1}));
  EXPECT_EQ(as_tuple(rows.back()), (std::array<int, 7>{39, 0, 1, 7, 32, 42, 1}));
  const std::array<std::array<int, 7>, 3> inner = {{
      {2, 2, 0, 7, 8, 8, 1},
      {0, 2, 0, 11, 18, 20, 1},
      {21, 0, 1, 4, 22, 23, 1},
  }};
  for (const auto& wanted : inner) {
    EXPECT_TRUE(
        std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return as_tuple(r) == wanted; }))
        << wanted[0] << " " << wanted[3];
  }
}

TEST(OfflineSetProfile, WeightsFollowBoardCloseness) {
  OfflineSetProfile profile;
  // The arguments stand for an empty board: no occupied cells, square space 2, no one-hole line,
  // and a catalog of 43 shapes. The first row has the same three values, hence its full weight of
  // 1.
  profile.configure(0, 2, 0, 43);
  ASSERT_EQ(profile.tray_weights.size(), 83u);
  ASSERT_EQ(profile.shape_weights.size(), 43u);
  EXPECT_FLOAT_EQ(profile.tray_weights.front(), 1.0F);
  // The last row differs in all three features. Its 39 cells give 1 + 4.875 squared, about 24.77,
  // and the other two differences together give 0.14112, so the weight is about 0.0057.
  const double last = 0.42 * 0.42 * 0.8 / (1.0 + std::pow(39.0 / 8.0, 2.0));
  EXPECT_FLOAT_EQ(profile.tray_weights.back(), static_cast<float>(last));

  // Each row adds its weight to each of its ids, twice to a paired id.
  std::array<double, 43> sums{};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (int id : rows[r].ids) sums[static_cast<std::size_t>(id)] += profile.tray_weights[r];
  }
  for (std::size_t id = 0; id < sums.size(); ++id) {
    // The sums here are doubles and the profile stores floats, so a small rounding gap is allowed.
    EXPECT_NEAR(profile.shape_weights[id], sums[id], 1e-4) << id;
  }
  EXPECT_EQ(profile.shape_weights[1], 0.0F);  // reserved ids never gain weight
  EXPECT_EQ(profile.shape_weights[0], 0.0F);
}

// A draw takes one real and one index (observed) or three (novel): two or four outputs.
TEST(OfflineSetProfile, DrawsConsumeTheGeneratorInOrderAndNeverTriple) {
  OfflineSetProfile profile;
  profile.configure(20, 1, 1, 43);
  engine::Rng rng;
  rng.seed(15);
  int novel = 0;
  std::set<std::array<int, 3>> table;
  for (const auto& r : rows) table.insert(r.ids);
  for (int i = 0; i < 2000; ++i) {
    // The probe starts from the same state and reads the first real ahead of the draw, which tells
    // the test which branch the draw will take.
    engine::Rng probe;
    probe.set_state(rng.get_state());
    const bool is_novel = probe.randf() < OfflineSetProfile::NOVEL_TRAY_CHANCE;
    const std::array<int, 3> ids = profile.draw(rng);
    // Any call that takes one output will do for catching up, so a real stands in for an index.
    // Equal states afterwards prove that the draw used exactly two or four outputs.
    for (int step = 0; step < (is_novel ? 3 : 1); ++step) probe.randf();
    ASSERT_EQ(probe.get_state(), rng.get_state());
    ASSERT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // With sorted ids, a first that differs from the last is enough to rule out three alike.
    ASSERT_NE(ids[0], ids[2]);
    for (int id : ids) ASSERT_GT(profile.shape_weights[static_cast<std::size_t>(id)], 0.0F);
    if (is_novel) {
      ++novel;
    } else {
      ASSERT_EQ(table.count(ids), 1u);
    }
  }
  // The expected count is 300, and the wide bounds leave room for chance while still catching a
  // wrong rate.
  EXPECT_GT(novel, 200);  // about 15 percent of 2000
  EXPECT_LT(novel, 400);
}

TEST(OfflineSetProfile, WeightedIndexSkipsZeroWeights) {
  engine::Rng rng;
  rng.seed(3);
  // Zeros stand at the front, in the middle and at the end, so a pick that stops too early or runs
  // past the last positive weight would show. The weights sum to 3, so they need not be
  // normalised.
  const std::vector<float> weights = {0.0F, 2.0F, 0.0F, 1.0F, 0.0F};
  for (int i = 0; i < 200; ++i) {
    const std::size_t k = dealers::offline_weighted_index(weights, rng);
    ASSERT_TRUE(k == 1 || k == 3) << k;
  }
}

}  // namespace
