/*
 * Compares the default shape catalog with a full expected table, then tests the shape helpers and
 * the dealing rules built on it. A shape's id is its position in the catalog, and the parallel
 * lists for tier, family and weight are read with the same id, so a changed order breaks them
 * together. Families group the turned and mirrored forms of one shape under their lowest id. The
 * later tests use these ids to check which shapes may be dealt, how size is weighted and how an
 * orientation is picked.
 */
#include "board/shape_catalog.hpp"

#include <gtest/gtest.h>

#include <set>

namespace board {
namespace {

// One expected catalog entry. In the picture a slash starts a new row, # is a cell and a dot is a
// gap. The family is the lowest id among the shape's orientations; reserved shapes such as 1 and 2
// stand alone even though one is the other turned. The weight does not follow from family size
// alone: the eight ids of family 12 have 0.25 each, while the four of family 18 keep 1.
struct CatalogRow {
  int id;
  std::string_view picture;
  int tier;
  int family;
  double weight;
  bool special;
  bool reserved;
};

// The catalog id by id.
constexpr CatalogRow kCatalog[] = {
    {0, "#", 0, 0, 1, true, false},
    {1, "###", 0, 1, 1, false, true},
    {2, "#/#/#", 0, 2, 1, false, true},
    {3, "####", 1, 3, 1, false, false},
    {4, "#/#/#/#", 1, 3, 1, false, false},
    {5, "#####", 2, 5, 1, false, false},
    {6, "#/#/#/#/#", 2, 5, 1, false, false},
    {7, "##/##", 0, 7, 1, false, false},
    {8, "###/###/###", 3, 8, 1, false, false},
    {9, ".#/##/.#", 1, 9, 0.5, false, false},
    {10, "##./.##", 1, 10, 0.5, false, false},
    {11, "#../.#./..#", 2, 11, 0.5, true, false},
    {12, "#../###", 1, 12, 0.25, false, false},
    {13, ".#./###", 1, 9, 0.5, false, false},
    {14, ".#/##/#.", 1, 10, 0.5, false, false},
    {15, "#./#./##", 1, 12, 0.25, false, false},
    {16, "##", 0, 16, 1, false, false},
    {17, "#/#", 0, 16, 1, false, false},
    {18, "#./##", 0, 18, 1, false, false},
    {19, "##/#.", 0, 18, 1, false, false},
    {20, "##/.#", 0, 18, 1, false, false},
    {21, ".#/##", 0, 18, 1, false, false},
    {22, "##/##/##", 1, 22, 1, false, false},
    {23, "###/###", 1, 22, 1, false, false},
    {24, "#./#./#./##", 2, 24, 1, false, true},
    {25, "####/#...", 2, 25, 1, false, true},
    {26, ".#./###/.#.", 2, 26, 1, false, true},
    {27, "#.#/###", 2, 27, 1, false, true},
    {28, "###/#../#..", 2, 28, 0.5, false, false},
    {29, "..#/..#/###", 2, 28, 0.5, false, false},
    {30, "#./##/#.", 1, 9, 0.5, false, false},
    {31, "###/.#.", 1, 9, 0.5, false, false},
    {32, ".##/##.", 1, 10, 0.5, false, false},
    {33, "#./##/.#", 1, 10, 0.5, false, false},
    {34, "..#/.#./#..", 2, 11, 0.5, true, false},
    {35, "##/#./#.", 1, 12, 0.25, false, false},
    {36, "###/..#", 1, 12, 0.25, false, false},
    {37, ".#/.#/##", 1, 12, 0.25, false, false},
    {38, "..#/###", 1, 12, 0.25, false, false},
    {39, "###/#..", 1, 12, 0.25, false, false},
    {40, "##/.#/.#", 1, 12, 0.25, false, false},
    {41, "###/..#/..#", 2, 28, 0.5, false, false},
    {42, "#../#../###", 2, 28, 0.5, false, false},
};

class ShapeCatalogTest : public testing::Test {
 protected:
  const ShapeCatalog& catalog = default_shape_catalog();
};

TEST_F(ShapeCatalogTest, MatchesTheTableIdById) {
  // The loop reads the catalog lists by id without a range check, so a wrong size has to stop the
  // test here.
  ASSERT_EQ(catalog.size(), 43);
  for (const CatalogRow& row : kCatalog) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(catalog.shape(row.id), shape_from_picture(row.picture));
    EXPECT_EQ(catalog.catalog_tiers[row.id], row.tier);
    EXPECT_EQ(catalog.catalog_representatives[row.id], row.family);
    EXPECT_DOUBLE_EQ(catalog.catalog_orientation_weights[row.id], row.weight);
    EXPECT_EQ(is_special_shape(catalog.shape(row.id)), row.special);
    EXPECT_EQ(is_removed_shape(row.id), row.reserved);
  }
}

TEST_F(ShapeCatalogTest, DealableIdsFormThirteenClosedFamilies) {
  // Of the 43 ids, six are reserved: 1, 2 and 24 to 27.
  EXPECT_EQ(catalog.dealable_ids().size(), 37u);
  // The set drops equal shapes, so a size of 43 proves that no two ids hold the same shape.
  std::set<Shape> distinct(catalog.shape_catalog.begin(), catalog.shape_catalog.end());
  EXPECT_EQ(distinct.size(), 43u);

  const std::map<int, std::vector<int>> families = {
      {0, {0}},
      {3, {3, 4}},
      {5, {5, 6}},
      {7, {7}},
      {8, {8}},
      {9, {9, 13, 30, 31}},
      {10, {10, 14, 32, 33}},
      {11, {11, 34}},
      {12, {12, 15, 35, 36, 37, 38, 39, 40}},
      {16, {16, 17}},
      {18, {18, 19, 20, 21}},
      {22, {22, 23}},
      {28, {28, 29, 41, 42}},
  };
  // Reserved ids appear in no family here, although the catalog still gives each of them a
  // representative.
  EXPECT_EQ(catalog.catalog_orbits, families);

  // Every orientation of a dealable shape is in the catalog, in the same family.
  for (int id : catalog.dealable_ids()) {
    for (const Shape& turn : shape_orientations(catalog.shape(id))) {
      auto it = std::find(catalog.shape_catalog.begin(), catalog.shape_catalog.end(), turn);
      // Stops before a missing orientation would turn the end iterator into an id past the last
      // entry.
      ASSERT_NE(it, catalog.shape_catalog.end()) << id;
      const int other = static_cast<int>(it - catalog.shape_catalog.begin());
      EXPECT_EQ(catalog.catalog_representatives[other], catalog.catalog_representatives[id]);
    }
  }
}

TEST_F(ShapeCatalogTest, RebuildGivesTheSameIds) {
  ShapeCatalog again;
  again.build_shape_catalog();
  // A second build on the same object must replace or reuse the entries, not append 43 more.
  again.build_shape_catalog();
  EXPECT_EQ(again.shape_catalog, catalog.shape_catalog);
  EXPECT_EQ(again.catalog_representatives, catalog.catalog_representatives);
  // The cells are moved to the origin before the lookup, so this pair at (5, 5) matches the lying
  // pair "##", id 16.
  EXPECT_EQ(again.register_shape({{5, 5}, {6, 5}}, 3), 16);  // a known shape keeps its id
  EXPECT_EQ(again.size(), 43);
}

TEST(ShapeTest, NormalisationAndOrientations) {
  // The smallest x (2) and smallest y (4) are subtracted, then the cells are sorted by row and by
  // column within it. Equal shapes therefore compare equal whatever order their cells were given
  // in.
  EXPECT_EQ(normalized_shape({{3, 4}, {2, 5}, {2, 4}}), (Shape{{0, 0}, {1, 0}, {0, 1}}));
  EXPECT_EQ(shape_orientations(shape_from_picture("#")).size(), 1u);
  EXPECT_EQ(shape_orientations(shape_from_picture("####")).size(), 2u);
  EXPECT_EQ(shape_orientations(shape_from_picture("#./##")).size(), 4u);
  // Mirror images count as orientations, so this shape has four turns and four mirrored turns. In
  // the corner shape above, each mirror image equals one of the turns, which leaves four.
  EXPECT_EQ(shape_orientations(shape_from_picture("#../###")).size(), 8u);
  // A quarter turn is clockwise on screen: a lying line stands up.
  EXPECT_EQ(normalized_shape(rotated_quarter(shape_from_picture("#./##"))),
            shape_from_picture("##/#."));
  EXPECT_FALSE(is_special_shape(shape_from_picture("##")));
  EXPECT_FALSE(is_special_shape(shape_from_picture("#./##")));
}

TEST_F(ShapeCatalogTest, ShapeIsAllowed) {
  struct Case {
    int id, free_cells;
    bool allowed;
  };
  // The single cell is refused at 13 free cells and allowed at 12, while the diagonal 34 is
  // refused at 40. Reserved ids are refused even on a crowded board, and -1 and 43 lie just
  // outside the catalog. The last argument changes none of these answers.
  const Case cases[] = {{0, 13, false}, {0, 12, true},  {34, 40, false}, {3, 64, true},
                        {1, 0, false},  {2, 0, false},  {24, 5, false},  {25, 5, false},
                        {26, 5, false}, {27, 5, false}, {-1, 5, false},  {43, 5, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(shape_is_allowed(catalog, c.id, c.free_cells, false), c.allowed) << c.id;
    EXPECT_EQ(shape_is_allowed(catalog, c.id, c.free_cells, true), c.allowed) << c.id;
  }
}

TEST(DirectorShapeTest, SizeWeight) {
  struct Case {
    int size, free_cells, moves;
    double weight;
  };
  // With all 64 cells free, weight grows with size: 0.0079 for one cell, 0.3263 for five, 0.6188
  // for nine. With 14 free, the single cell climbs to 0.3263.
  const Case cases[] = {{5, 64, 0, 0.3263},
                        {9, 64, 0, 0.6188},
                        {1, 64, 0, 0.0079},
                        {4, 14, 0, 0.9231},
                        {1, 14, 0, 0.3263}};
  for (const Case& c : cases) {
    EXPECT_NEAR(shape_size_weight(c.size, c.free_cells, c.moves), c.weight, 5e-5) << c.size;
  }
  // Late in a round, small shapes lose weight and large ones gain it; four cells keep theirs.
  EXPECT_NEAR(shape_size_weight(4, 30, 60), shape_size_weight(4, 30, 0), 1e-12);
  EXPECT_LT(shape_size_weight(3, 30, 60), shape_size_weight(3, 30, 0));
  EXPECT_GT(shape_size_weight(5, 30, 60), shape_size_weight(5, 30, 0));
}

TEST_F(ShapeCatalogTest, DirectorHelpers) {
  EXPECT_EQ(shape_orientation_choices(catalog, 4), (std::vector<int>{3, 4}));
  EXPECT_EQ(shape_orientation_choices(catalog, 8), (std::vector<int>{8}));
  // A reserved shape belongs to no family list, so its only choice is itself.
  EXPECT_EQ(shape_orientation_choices(catalog, 1), (std::vector<int>{1}));
  engine::Rng rng;
  rng.seed(3);
  std::set<int> seen;
  // The seed is fixed, so the result repeats from run to run; over 50 draws both members of the
  // family must turn up.
  for (int i = 0; i < 50; ++i) {
    seen.insert(random_shape_orientation(catalog, 4, rng));
    EXPECT_EQ(random_shape_orientation(catalog, 8, rng), 8);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4}));
  const int picked[] = {3, 4, 3};
  // Counts equal ids, not families: 4 is the same line turned, yet the answer is 2 and not 3.
  EXPECT_EQ(same_shape_count(picked, 3), 2);
  EXPECT_NEAR(raw_challenge(100, 1), 0.9, 1e-12);
  struct Case {
    double raw;
    DirectorPhase phase;
    int difficulty;
  };
  // The phase changes what a raw value yields: 2.5 gives 3 in Build but 1 in WarmUp, and 3.0 gives
  // 2 in Recovery. In Pressure the step from 1 to 2 lies between 1.2 and 1.3, and even 9.0 gives
  // no more than 4.
  const Case cases[] = {{2.5, DirectorPhase::Build, 3},    {2.5, DirectorPhase::WarmUp, 1},
                        {1.3, DirectorPhase::Pressure, 2}, {1.2, DirectorPhase::Pressure, 1},
                        {9.0, DirectorPhase::Pressure, 4}, {0.4, DirectorPhase::Recovery, 0},
                        {3.0, DirectorPhase::Recovery, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(generator_difficulty(c.raw, c.phase), c.difficulty) << c.raw;
}

}  // namespace
}  // namespace board
