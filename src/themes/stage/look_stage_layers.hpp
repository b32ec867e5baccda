#pragma once
// The stage layers of the play screen, the stage seam's component: the full-screen stage
// backdrop behind the board and the material it wears in each look, the board backdrop that
// holds the blended backdrop colours, the Glitch streaks and Porzellan blooms, the background
// clarity band and its shared fade, the Neon and Apricot surface impulses, the ambient clock,
// the play-only visibility of the board and the heads-up display, and the board-clear reward.
// Every frame's sync shows, hides, places and feeds each layer for the current look; a look
// change needs no step of its own. The looks' own stages (toybox, plush, Retro, pencil, water,
// relief, Lumen, clay) join here, and the empty-cell wells under the plush and Retro boards. The
// clay look's 2D layers (`ClayStage`) are made here at every start, whatever the look.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "play/play_context.hpp"
#include "play/stage_layers.hpp"
#include "themes/holo/theme.hpp"
#include "themes/shared/board_look.hpp"
#include "themes/shared/surface_impulses.hpp"
#include "themes/stage/board_clear_reward_flow.hpp"

namespace themes {

class BoardFloorUnderlay;
class CeramicRenderer;
class ChromeReflection;
class ClayStage;
class GlassLuxLayers;
class FloralBloomFX;
class EmptyCellWells;
class NeonStreaks;
class PencilView;
class ReliefStage;
class StageBackdropRect;
class StillBackdropPicture;
class StillFloorPicture;
class WaterStage;
class VelvetBackdrop;
namespace plush {
class PlushStage;
}
namespace retro {
class RetroStage;
}  // namespace retro
namespace toybox {
class ToyboxStage;
}
namespace lumen {
class LumenHooks;
}

class LookStageLayers final : public play::StageLayers {
 public:
  static constexpr int BACKDROP_Z = -20;
  static constexpr int STAGE_Z = -19;
  static constexpr int STREAKS_Z = 11;  // Z_CLEAR_GHOST + 1
  static constexpr int BLOOMS_Z = 12;   // Z_CLEAR_GHOST + 2

  // `seed` fixes the water layers' random draws (a seeded run); without it they are random.
  explicit LookStageLayers(const play::PlayContext& context,
                           std::optional<std::uint64_t> seed = std::nullopt);
  ~LookStageLayers() override;

  // --- the stage seam ---
  void sync(double delta) override;
  void board_recolored(const game::TileLook& look, const game::CellShading& cells) override;
  void apply_look_colors(const themes::ScreenColors& colors, const themes::FrameStyle& frame,
                         const themes::BoardLook& target, float wave_progress) override;
  void reset_lumen() override;
  void begin_light_handoff(const std::vector<int>& cells) override;
  void store_lumen_clear(const board::ClearResult& clear) override;
  void lumen_placement(const std::vector<int>& cells) override;
  void play_lumen_clear(bool reward, int notes, double beat) override;
  lumen::LumenLighting* lumen_lighting() override;
  void clear_surface_impulses(int look_id) override;
  void set_pencil_style(int style) override;
  void reset_pencil_view() override;
  void pencil_clear(const board::ClearResult& result, bool board_clear) override;
  void pencil_placement(const std::vector<int>& placed) override;
  int pencil_last_clear_style() const override;
  void prepare_glass_materials() override;
  void mirror_combo_atmosphere(play::AtmosphereMirror atmosphere) override;
  void glass_impulse(engine::Vector2 center, int lines) override;
  void lux_impulse(engine::Vector2 center, int lines) override;
  void glass_shatter(engine::Vector2 center, engine::Color tint, double delay) override;
  void lux_shatter(engine::Vector2 center, engine::Color tint, double delay, int kind) override;
  void queue_surface_impulse(engine::Vector2 point, float strength) override;
  void neon_streak(engine::Vector2 origin, engine::Color tint, float length, bool vertical,
                   int slices) override;
  void neon_impact(engine::Vector2 origin, engine::Color tint) override;
  void floral_bloom(engine::Vector2 point, engine::Color tint, int lines) override;
  void ceramic_clear_light(engine::Vector2 center, float strength) override;
  std::shared_ptr<engine::ShaderMaterial> ceramic_ghost_glaze() override;
  void clay_spray(const std::vector<int>& cells, engine::Color tint) override;
  void clay_press(int cell) override;
  void clay_board_clear_stamp() override;
  void sync_clay_height() override;
  int clay_crumb_count() const override;
  void retire_clay_ground() override;
  std::vector<engine::CanvasItem*> layers_under_3d() const override;
  void completion_preview_updated() override;
  void relief_press(engine::Vector2 center, engine::Color tint, double delay) override;
  void empty_water_jets() override;
  void water_placement(engine::Vector2 center, engine::Color tint, int lines) override;
  void water_line_clear(const board::ClearResult& result,
                        const std::vector<double>& delays) override;
  void water_board_clear_wave(engine::Vector2 center, engine::Color accent) override;
  void toybox_line_clear(const board::ClearResult& result) override;
  void retro_animate(const board::ClearResult& result, bool clearing) override;
  void retro_clear_burst(engine::Vector2 origin, int combo, int lines) override;
  void toybox_placement_chips(const std::vector<int>& cells, engine::Color tint) override;
  std::shared_ptr<engine::Tween> toybox_settle(game::BoardTile& tile) override;
  game::ScoreAccents* toybox_score_accents() override;
  void draw_toybox_projection(engine::CanvasItem& canvas, std::span<const engine::Rect2> boxes,
                              engine::Color tint) override;
  std::shared_ptr<engine::ShaderMaterial> background_fade_material() override;
  play::BackgroundClarity background_clarity() const override;
  void add_clarity_paint(std::weak_ptr<engine::ShaderMaterial> paint) override;
  std::optional<engine::Rect2> opaque_board_cover() const override;
  void set_force_board_clear_reward(bool forced) override { forced_reward_ = forced; }
  bool forces_board_clear_reward() const override { return forced_reward_; }

  // --- game events ---
  void round_reset() override;
  void board_cleared(const play::BoardCleared& clear) override;
  void viewport_changed() override;

  // --- what the sync keeps, for tests and tools ---
  double ambient_clock() const { return ambient_clock_; }
  GlassLuxLayers& glass_layers() const { return *glass_; }
  const SurfaceImpulses& surface_impulses() const { return impulses_; }
  engine::Rect2 backdrop_rect() const { return backdrop_rect_; }
  engine::ColorRect* stage_backdrop() const { return stage_backdrop_; }
  VelvetBackdrop* board_backdrop() const { return board_backdrop_; }
  NeonStreaks* neon_fx() const { return neon_fx_; }
  FloralBloomFX* floral_blooms() const { return floral_blooms_; }
  EmptyCellWells* wells() const { return wells_; }
  BoardFloorUnderlay* board_floor() const { return board_floor_; }
  toybox::ToyboxStage& toybox() const { return *toybox_; }
  plush::PlushStage& plush() const { return *plush_; }
  retro::RetroStage& retro() const { return *retro_; }
  BoardClearRewardFlow& reward_flow() { return reward_; }
  // The stage backdrop's current material.
  const std::shared_ptr<engine::ShaderMaterial>& stage_material() const { return stage_material_; }
  ClayStage& clay() const { return *clay_; }
  CeramicRenderer& ceramic() const { return *ceramic_; }
  ChromeReflection& chrome() const { return *chrome_; }
  ReliefStage& relief() const { return *relief_; }
  WaterStage& water() const { return *water_; }
  lumen::LumenHooks& lumen() const { return *lumen_; }
  // The pencil view, made the first time the pencil look shows (null before).
  PencilView* pencil_view() const { return pencil_; }

 private:
  void sync_frontend_gameplay_visibility();
  bool playing() const;
  bool moving() const;
  bool home_page_covers_stage(const BoardLook& look) const;
  void sync_stage(double delta, bool moving);
  void sync_backdrop_rows(int look_id);
  void sync_glass_light_flags(const BoardLook& look);
  engine::Rect2 compute_backdrop_rect() const;
  void wear(const std::shared_ptr<engine::ShaderMaterial>& material);
  void feed_living_material(engine::ShaderMaterial& material, int look_id, bool moving,
                            float heat, double delta);
  void sync_board_frame(int look_id, const BoardLook& look);
  void sync_still_floor(int look_id, const BoardLook& look);
  void sync_ceramic_silhouette(engine::ShaderMaterial& material);
  void sync_board_cover(engine::ShaderMaterial& material, const BoardLook& look, int look_id);
  void sync_background_clarity();
  void sync_ceramic_reflection();
  PencilView& ensure_pencil_view();
  void sync_pencil_view(double delta);

  const play::PlayView& view_;
  play::Components& components_;
  engine::Node& host_;
  BoardClearRewardFlow reward_;

  VelvetBackdrop* board_backdrop_ = nullptr;
  engine::ColorRect* stage_backdrop_ = nullptr;
  StageBackdropRect* stage_rect_ = nullptr;  // the same item, with its hole under the board
  // The ceramic wall, which never moves, drawn once and copied.
  std::unique_ptr<StillBackdropPicture> still_backdrop_;
  NeonStreaks* neon_fx_ = nullptr;
  FloralBloomFX* floral_blooms_ = nullptr;
  EmptyCellWells* wells_ = nullptr;
  BoardFloorUnderlay* board_floor_ = nullptr;
  // The Vezodarer floor, which never changes, shown from a picture inside its opaque core.
  std::unique_ptr<StillFloorPicture> still_floor_;
  toybox::ToyboxStage* toybox_ = nullptr;
  plush::PlushStage* plush_ = nullptr;
  retro::RetroStage* retro_ = nullptr;
  PencilView* pencil_ = nullptr;
  std::unique_ptr<ClayStage> clay_;
  std::unique_ptr<GlassLuxLayers> glass_;
  std::unique_ptr<CeramicRenderer> ceramic_;
  std::unique_ptr<ChromeReflection> chrome_;
  std::unique_ptr<ReliefStage> relief_;
  std::unique_ptr<WaterStage> water_;
  engine::Vector2 water_offset_;
  std::unique_ptr<lumen::LumenHooks> lumen_;
  std::shared_ptr<engine::ShaderMaterial> stage_material_;
  std::shared_ptr<engine::ShaderMaterial> fade_;
  std::vector<std::weak_ptr<engine::ShaderMaterial>> paints_;

  double ambient_clock_ = 0.0;
  SurfaceImpulses impulses_;
  engine::Rect2 backdrop_rect_;
  engine::Vector2 background_fade_{0.72f, 0.85f};
  bool forced_reward_ = false;
};

}  // namespace themes
