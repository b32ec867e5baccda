/*
 * Builds the list of piece shapes with stable ids and supplies the rules for dealing from it.
 * build_shape_catalog registers the seeds in table order, then expands them: missing orientations
 * are appended, and the orientations of one piece are grouped into a family with a shared
 * representative and weight. Ids are vector positions, so inserting or moving a seed renumbers
 * others. The free functions further down read a finished catalog or turn board room, moves and
 * combo into weights and difficulty.
 */
#include "board/shape_catalog.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace board {
namespace {

struct Seed {
  std::string_view picture;
  int tier;
};

// Ids 0 to 29 in order; ids 18 to 21 come from the rotations of the first corner.
constexpr std::array<Seed, 18> kSeedsBeforeCorners = {{
    {"#", 0},            // 0 single cell
    {"###", 0},          // 1 three-cell line, lying (reserved)
    {"#/#/#", 0},        // 2 three-cell line, standing (reserved)
    {"####", 1},         // 3
    {"#/#/#/#", 1},      // 4
    {"#####", 2},        // 5
    {"#/#/#/#/#", 2},    // 6
    {"##/##", 0},        // 7 2 by 2 square
    {"###/###/###", 3},  // 8 3 by 3 square
    {".#/##/.#", 1},     // 9 T, stem to the left
    {"##./.##", 1},      // 10 Z, lying
    {"#../.#./..#", 2},  // 11 falling diagonal
    {"#../###", 1},      // 12 L, foot up at the left
    {".#./###", 1},      // 13 T, stem up
    {".#/##/#.", 1},     // 14 S, standing
    {"#./#./##", 1},     // 15 L, upright
    {"##", 0},           // 16
    {"#/#", 0},          // 17
}};
constexpr Seed kCornerSeed = {"#./##", 0};  // 18, turned into 19, 20, 21
constexpr std::array<Seed, 8> kSeedsAfterCorners = {{
    {"##/##/##", 1},     // 22
    {"###/###", 1},      // 23
    {"#./#./#./##", 2},  // 24 long L (reserved)
    {"####/#...", 2},    // 25 long L, lying (reserved)
    {".#./###/.#.", 2},  // 26 cross (reserved)
    {"#.#/###", 2},      // 27 U (reserved)
    {"###/#../#..", 2},  // 28 large corner, top left
    {"..#/..#/###", 2},  // 29 large corner, bottom right
}};

}  // namespace

bool is_removed_shape(int id) {
  return std::find(REMOVED_SHAPES.begin(), REMOVED_SHAPES.end(), id) != REMOVED_SHAPES.end();
}

// The key set tells quickly whether the shape is known, and its id is then found by comparing keys
// along the list. A known shape keeps its first id and tier; the tier passed in is ignored.
int ShapeCatalog::register_shape(const Shape& raw, int tier) {
  std::vector<int> key = shape_key(raw);
  if (catalog_keys.contains(key)) {
    for (int id = 0; id < size(); ++id) {
      if (shape_key(shape_catalog[id]) == key) return id;
    }
  }
  Shape shape;
  for (int code : key) shape.push_back({code % 8, code / 8});
  catalog_keys.insert(std::move(key));
  shape_catalog.push_back(std::move(shape));
  catalog_tiers.push_back(tier);
  return size() - 1;
}

void ShapeCatalog::register_rotations(const Shape& raw, int tier) {
  Shape turned = raw;
  for (int turn = 0; turn < 4; ++turn) {
    register_shape(turned, tier);
    turned = rotated_quarter(turned);
  }
}

void ShapeCatalog::build_shape_catalog() {
  shape_catalog.clear();
  catalog_tiers.clear();
  catalog_keys.clear();
  for (const Seed& seed : kSeedsBeforeCorners)
    register_shape(shape_from_picture(seed.picture), seed.tier);
  // The four turns of the corner take ids 18 to 21, so this call has to stand between the two
  // tables.
  register_rotations(shape_from_picture(kCornerSeed.picture), kCornerSeed.tier);
  for (const Seed& seed : kSeedsAfterCorners)
    register_shape(shape_from_picture(seed.picture), seed.tier);
  expand_shape_orientations();
}

void ShapeCatalog::expand_shape_orientations() {
  // Fixed before the expansion appends anything, so the loops bounded by it run over the seeds and
  // not over the orientations added.
  const int seed_count = size();
  std::set<Shape> forbidden;
  for (int id : REMOVED_SHAPES) {
    if (id >= seed_count) continue;
    // Turns and mirrors of reserved shapes are collected here so that none of them enters the
    // catalog under a new id.
    for (Shape& turn : shape_orientations(shape_catalog[id])) forbidden.insert(std::move(turn));
  }
  catalog_orbits.clear();
  for (int id = 0; id < seed_count; ++id) {
    if (is_removed_shape(id)) continue;
    const Shape seed = shape_catalog[id];
    for (const Shape& turn : shape_orientations(seed)) {
      if (!forbidden.contains(turn)) register_shape(turn, catalog_tiers[id]);
    }
  }
  catalog_representatives.assign(shape_catalog.size(), 0);
  for (int id = 0; id < size(); ++id) catalog_representatives[id] = id;
  catalog_orientation_weights.assign(shape_catalog.size(), 1.0);
  for (int s = 0; s < seed_count; ++s) {
    // A seed whose representative already owns an orbit was claimed by a lower seed: 15 belongs to
    // the L family that 12 opened.
    if (is_removed_shape(s) || catalog_orbits.contains(catalog_representatives[s])) continue;
    const std::vector<Shape> turns = shape_orientations(shape_catalog[s]);
    std::vector<int> family;
    int seeds_in_family = 0;
    for (int id = 0; id < size(); ++id) {
      if (is_removed_shape(id)) continue;
      if (std::find(turns.begin(), turns.end(), shape_catalog[id]) == turns.end()) continue;
      family.push_back(id);
      if (id < CATALOG_SEED_COUNT) ++seeds_in_family;
    }
    // The L family has seeds 12 and 15 among eight orientations, so its members weigh 2/8 = 0.25
    // each; the four small corners are all seeds and weigh 1.
    const double weight = static_cast<double>(seeds_in_family) / static_cast<double>(family.size());
    for (int id : family) {
      catalog_representatives[id] = s;
      catalog_orientation_weights[id] = weight;
    }
    catalog_orbits[s] = std::move(family);
  }
}

std::vector<int> ShapeCatalog::dealable_ids() const {
  std::vector<int> ids;
  for (int id = 0; id < size(); ++id) {
    if (!is_removed_shape(id)) ids.push_back(id);
  }
  return ids;
}

std::vector<ShapeData> ShapeCatalog::shape_data_by_id() const {
  std::vector<ShapeData> data;
  data.reserve(shape_catalog.size());
  for (const Shape& shape : shape_catalog) data.push_back(compute_shape_data(shape));
  return data;
}

const ShapeCatalog& default_shape_catalog() {
  static const ShapeCatalog catalog = [] {
    ShapeCatalog built;
    built.build_shape_catalog();
    return built;
  }();
  return catalog;
}

bool shape_is_allowed(const ShapeCatalog& catalog, int id, int free_cells, bool /*emergency*/) {
  if (!catalog.is_dealable(id)) return false;
  // The single cell and the diagonals are held back until 12 or fewer cells are free.
  return free_cells <= SPECIAL_SHAPES_MAX_FREE || !is_special_shape(catalog.shape(id));
}

int same_shape_count(std::span<const int> picked, int id) {
  return static_cast<int>(std::count(picked.begin(), picked.end(), id));
}

double shape_size_weight(int shape_size, int free_cells, int director_moves) {
  const double room = std::clamp(static_cast<double>(free_cells - SPACE_BIAS_START_FREE) /
                                     static_cast<double>(CELL_COUNT - SPACE_BIAS_START_FREE),
                                 0.0, 1.0);
  const double desired =
      BIG_SHAPE_TARGET_MIN + (BIG_SHAPE_TARGET_MAX - BIG_SHAPE_TARGET_MIN) * room;
  // With 14 free cells the desired size is 3.8, so a shape of four cells weighs exp(-0.08), about
  // 0.92, and a single cell exp(-1.12), about 0.33.
  double weight = std::exp(-std::abs(shape_size - desired) * BIG_SHAPE_SIZE_FALLOFF);
  if (free_cells >= 44 && shape_size <= 3) weight *= 0.12;
  const double progress = std::clamp((director_moves - 12) / 48.0, 0.0, 1.0);
  if (director_moves >= 12 && free_cells >= 24) {
    // From move 12 to move 60 this factor slides from 0.35 to 0.08. It multiplies the 0.12 above,
    // so with 44 free cells at move 60 small shapes keep 0.0096 of their size weight.
    if (shape_size <= 3) weight *= 0.35 + (0.08 - 0.35) * progress;
    if (shape_size >= 5) weight *= 1.12 + (1.45 - 1.12) * progress;
  }
  return weight;
}

std::vector<int> shape_orientation_choices(const ShapeCatalog& catalog, int id) {
  if (!catalog.contains(id)) return {id};
  auto it = catalog.catalog_orbits.find(catalog.catalog_representatives[id]);
  if (it == catalog.catalog_orbits.end()) return {id};
  return it->second;
}

int random_shape_orientation(const ShapeCatalog& catalog, int id, engine::Rng& generator_rng) {
  const std::vector<int> family = shape_orientation_choices(catalog, id);
  // The family holds at least one id, so the upper bound is never negative.
  const auto last = static_cast<std::int64_t>(family.size()) - 1;
  return family[static_cast<std::size_t>(generator_rng.randi_range(0, last))];
}

double raw_challenge(int director_moves, int combo_level) {
  // 100 moves at combo 5 give 0.9 + 0.035 * 4^1.6, about 1.22; combos 0 and 1 add nothing.
  return director_moves * MOVE_DIFFICULTY_PER_MOVE +
         COMBO_DIFFICULTY_WEIGHT *
             std::pow(static_cast<double>(std::max(combo_level - 1, 0)), COMBO_DIFFICULTY_EXPONENT);
}

int generator_difficulty(double raw, DirectorPhase phase) {
  // Converting NaN to int is undefined and clamp would let it through, so non-finite input counts
  // as 0.
  if (!std::isfinite(raw)) raw = 0.0;
  const int base = static_cast<int>(std::clamp(std::round(raw), 0.0, 4.0));
  switch (phase) {
    case DirectorPhase::WarmUp:
      return std::min(base, 1);
    case DirectorPhase::Pressure:
      // Tests the unrounded value: 1.3 rounds to 1 and is raised to 2, while 1.2 stays at 1.
      return std::clamp(raw >= 1.3 ? base + 1 : base, 0, 4);
    case DirectorPhase::Recovery:
      return std::max(base - 1, 0);
    case DirectorPhase::Build:
      break;
  }
  return base;
}

}  // namespace board
