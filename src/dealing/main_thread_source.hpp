#pragma once
// The game as a dealer source, for the deal that runs on the main thread after a worker
// failed. It reads the live counters, draws from the game's own dealing generator (or from a
// generator of the deal's own), answers flags as the game does (no worker-only dealer flags,
// never cancelled) and gives its checkpoints to a hook that yields a frame once the slice is
// used up.

#include <functional>
#include <vector>

#include "board/shape_catalog.hpp"
#include "deal_model/dealer_source.hpp"
#include "dealing/deal_game.hpp"

namespace dealing {

class MainThreadSource : public DealerSource {
 public:
  MainThreadSource(DealGame& game, const board::ShapeCatalog& catalog);

  void set_checkpoint(std::function<void()> hook) { checkpoint_ = std::move(hook); }
  // Draws from `rng` instead of the game's generator; the caller keeps it alive.
  void set_generator(engine::Rng* rng) { generator_ = rng; }

  const std::vector<int>& REMOVED_SHAPES() const override { return removed_; }
  const std::vector<board::Shape>& shape_catalog() const override { return catalog_.shape_catalog; }
  const std::vector<int>& catalog_representatives() const override {
    return catalog_.catalog_representatives;
  }
  const LineMasks& simulation_line_masks() const override { return board::simulation_line_masks; }
  const Popcounts& simulation_popcounts() const override { return board::simulation_popcounts; }
  board::ShapeDataCache& simulation_shape_cache() override { return cache_; }
  engine::Rng& generator_rng() override {
    return generator_ != nullptr ? *generator_ : game_.generator_rng();
  }
  int director_moves() const override { return game_.director_moves(); }
  int combo_level() const override { return game_.combo_level(); }
  int moves_without_clear() const override { return game_.moves_without_clear(); }
  const WorkerFlags& flags() const override;
  bool cancelled() const override { return false; }
  // "cancelled", "puzzle", "rhythm", "stack" and unknown keys: false; flow flags: their value.
  bool _flow_enabled(std::string_view key) const override;
  void _generator_checkpoint() override;

 private:
  DealGame& game_;
  const board::ShapeCatalog& catalog_;
  std::vector<int> removed_;
  board::ShapeDataCache cache_;
  mutable WorkerFlags flags_;
  std::function<void()> checkpoint_;
  engine::Rng* generator_ = nullptr;
};

}  // namespace dealing
