#pragma once
// The drop feedback, the drop feedback seam's component: what the player sees right after a
// piece lands and at the round's ends. It builds the juice scene once (the shared juice layer,
// the landing and lane layer, the pool of clear ghosts, the clear sound's players) and then, in
// the drop's order: the landing marks or line lanes from the impact point, the cleared cells
// vanishing in the look's way or as pooled ghosts, the flash and ring shock through the board,
// the look's accents, sparks and rings with the settle squash and the clear sound, the tray
// entry of a new trio; at a run's end the grey of the pieces left and the game-over fill.
//
// Every node a tween or timer may outlive is held by a weak handle and tested before use; a
// round reset stops what still runs.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.hpp"
#include "feedback/placement_impact_plan.hpp"
#include "feedback/drop/clear_ghost_pool.hpp"
#include "play/cell_commands.hpp"
#include "play/drop_feedback.hpp"
#include "play/play_context.hpp"

namespace engine {
class Control;
class Texture;
class Tween;
}  // namespace engine

namespace feedback {

class JuiceLayer;
class PlacementFeedback;

class DropFeedbackComponent final : public play::DropFeedback {
 public:
  static constexpr engine::Vector2 FIRST_CLEAR_ORIGIN{360, 520};

  // `seed` seeds the juice layer's sparks, so a seeded run draws the same sparks every time.
  DropFeedbackComponent(const play::PlayContext& context, play::CellCommands& cells,
                        std::uint64_t seed);
  ~DropFeedbackComponent() override;

  // --- the drop feedback seam ---
  void contact(const std::vector<int>& placed, board::ClearResult& result,
               engine::Color tint) override;
  void animate_line_clear(const board::ClearResult& result) override;
  void placement_impact(const std::vector<int>& placed, const std::vector<int>& cleared,
                        bool shock) override;
  void placement_juice(const play::PlacementJuice& juice) override;
  void set_particle_flags(bool plush, bool rounded, bool glass) override;
  void animate_tray_entry() override;
  void stop_tray_entry(int slot) override;
  void finish_tray_feedback() override;
  engine::Task<> animate_gameover_fill() override;
  void clear_gameover_fill() override;
  void home_shown() override;
  void reset_settles() override;
  JuiceSink* juice() override;
  engine::Vector2 last_clear_origin() const override { return last_clear_origin_; }
  engine::Vector2 shock_offset(int cell) const override {
    return cell >= 0 && cell < board::CELL_COUNT ? shock_offsets_[std::size_t(cell)]
                                                 : engine::Vector2{};
  }
  void note_clear_origin(engine::Vector2 origin) override { last_clear_origin_ = origin; }

  // --- game events ---
  void round_reset() override;
  void viewport_changed() override;

  // --- what it keeps, for tests and tools ---
  JuiceLayer* juice_layer() const;
  PlacementFeedback* placement_feedback() const;
  const ClearGhostPool& ghost_pool() const { return ghosts_; }
  const std::vector<engine::WeakRef<game::BoardTile>>& fill_tiles() const { return fill_; }
  // The clear the cells last vanished for, with its impact cell and lane onsets.
  const board::ClearResult& last_clear() const { return last_clear_; }
  // The running flash and shock; nullopt once the last one ended or was replaced by nothing.
  const std::optional<PlacementImpactPlan>& impact_plan() const { return impact_plan_; }
  bool settling(int cell) const;
  // The texture of the plush line edges (loaded on first use).
  const std::shared_ptr<engine::Texture>& plush_star();

 private:
  // line clear
  void ghost_clear(const board::ClearResult& result, int index, engine::Color tint, bool dense);
  void stop_settle(int cell);
  // impact
  void apply_impact(double time);
  void stop_impact();
  // juice
  void juice_steps(const play::PlacementJuice& juice);
  void settle(int cell);
  // The toybox stage's settle of one placed cell, kept in the settle table.
  void toybox_settle(int cell);
  void sound_clear(const play::PlacementJuice& juice);
  // round end
  void place_fill_tiles();

  const play::PlayView& view_;
  play::Components& components_;
  engine::Node& host_;
  play::CellCommands& cells_;

  engine::WeakRef<JuiceLayer> juice_;
  engine::WeakRef<PlacementFeedback> lanes_;
  ClearGhostPool ghosts_;
  std::shared_ptr<engine::Texture> plush_star_;

  engine::Vector2 last_clear_origin_ = FIRST_CLEAR_ORIGIN;
  board::ClearResult last_clear_;

  std::optional<PlacementImpactPlan> impact_plan_;
  std::array<engine::Vector2, board::CELL_COUNT> shock_offsets_{};
  std::shared_ptr<engine::Tween> impact_tween_;
  std::array<std::shared_ptr<engine::Tween>, board::CELL_COUNT> settle_tweens_;

  std::array<std::shared_ptr<engine::Tween>, 3> entry_tweens_;
  std::array<float, 3> entry_scales_{};

  std::vector<engine::WeakRef<game::BoardTile>> fill_;
  std::shared_ptr<engine::Tween> fill_tween_;
};

}  // namespace feedback
