#pragma once
// The catalog of every piece shape under a stable id: 30 seeds in a fixed order, then the
// further orientations the expansion adds (ids 30 to 42). Reserved ids keep their place but
// are never dealt. Built once at start-up; every deal payload carries a copy.

#include <array>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "board/shape.hpp"
#include "board/shape_data.hpp"
#include "engine/os/rng.hpp"

namespace board {

inline constexpr std::array<int, 6> REMOVED_SHAPES = {1, 2, 24, 25, 26, 27};
inline constexpr int CATALOG_SEED_COUNT = 30;

bool is_removed_shape(int id);

struct ShapeCatalog {
  std::vector<Shape> shape_catalog;
  std::vector<int> catalog_tiers;
  // Lowest seed id of the id's orientation family; a reserved id is its own.
  std::vector<int> catalog_representatives;
  // Seeds in the family divided by its size, so a family's weights add up to its seeds.
  std::vector<double> catalog_orientation_weights;
  std::map<int, std::vector<int>> catalog_orbits;
  std::set<std::vector<int>> catalog_keys;

  void build_shape_catalog();
  // Returns the id of the shape, new or already registered.
  int register_shape(const Shape& raw, int tier);
  void register_rotations(const Shape& raw, int tier);
  void expand_shape_orientations();

  int size() const { return static_cast<int>(shape_catalog.size()); }
  bool contains(int id) const { return id >= 0 && id < size(); }
  bool is_dealable(int id) const { return contains(id) && !is_removed_shape(id); }
  std::vector<int> dealable_ids() const;
  const Shape& shape(int id) const { return shape_catalog.at(static_cast<std::size_t>(id)); }
  // Placement data of every id, in id order, for deal payloads and the hot paths.
  std::vector<ShapeData> shape_data_by_id() const;
};

// A catalog built once and shared read-only.
const ShapeCatalog& default_shape_catalog();

// Director tuning.
inline constexpr int SPECIAL_SHAPES_MAX_FREE = 12;
inline constexpr int SPACE_BIAS_START_FREE = 14;
inline constexpr double BIG_SHAPE_TARGET_MIN = 3.8;
inline constexpr double BIG_SHAPE_TARGET_MAX = 7.8;
inline constexpr double BIG_SHAPE_SIZE_FALLOFF = 0.40;
inline constexpr double MOVE_DIFFICULTY_PER_MOVE = 0.009;
inline constexpr double COMBO_DIFFICULTY_WEIGHT = 0.035;
inline constexpr double COMBO_DIFFICULTY_EXPONENT = 1.6;

enum class DirectorPhase { WarmUp, Build, Pressure, Recovery };

// The emergency flag is accepted and ignored.
bool shape_is_allowed(const ShapeCatalog& catalog, int id, int free_cells, bool emergency);
int same_shape_count(std::span<const int> picked, int id);
double shape_size_weight(int shape_size, int free_cells, int director_moves);
// Ids of the family of the id's representative, or just the id when it owns no family.
std::vector<int> shape_orientation_choices(const ShapeCatalog& catalog, int id);
// One member of the id's family, drawn uniformly with the dealing generator.
int random_shape_orientation(const ShapeCatalog& catalog, int id, engine::Rng& generator_rng);
double raw_challenge(int director_moves, int combo_level);
int generator_difficulty(double raw_challenge, DirectorPhase phase);

}  // namespace board
