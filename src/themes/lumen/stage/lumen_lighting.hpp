#pragma once
// The Lumen light stage: while it runs it darkens the whole canvas with a grey modulation and
// lights the board with 2D point lights (up to three board lights for clusters of lamp blocks,
// the light a held lamp carries, a short impulse at each placement, the clear sweep's light and
// a distant cloud light), fades newly placed tiles in, glows around lamp pieces in the tray,
// flashes the board after a board clear and lays a mist over a wet board. Every node is made
// once (fixed pools; the rest on first need) and from then on only shown, hidden, moved or
// retuned; every time is on the stage's own clock, which runs only while the stage is enabled
// and starts again from 0 at every reset. The cues only store times, masks and a position that
// the next sync consumes. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/light_2d.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/sprite.hpp"
#include "themes/lumen/board_lamps.hpp"
#include "themes/lumen/stage/clear_preview.hpp"
#include "themes/lumen/stage/falling_rain.hpp"
#include "themes/lumen/stage/raised_shadows.hpp"
#include "themes/lumen/stage/light_factory.hpp"
#include "themes/lumen/stage/lumen_play.hpp"
#include "themes/lumen/stage/thunder.hpp"
#include "themes/lumen/stage/weather.hpp"

namespace themes::lumen {

class LumenLighting : public engine::Node2D {
 public:
  static constexpr int BOARD_LIGHT_LIMIT = 3;
  static constexpr int HELD_CELL_LIMIT = 9;
  static constexpr int TRAY_SLOTS = 3;
  static constexpr int GRID_SIZE = 8;
  static constexpr float STEP = 74.0f;
  static constexpr float CELL_SIZE = 72.0f;
  static constexpr float SHADOW_SEAM_OVERLAP = 2.0f;
  static constexpr engine::Color HELD_LIGHT_COLOR{1.0f, 0.914f, 0.804f, 1.0f};  // #ffe9cd
  static constexpr float BOARD_LIGHT_HEIGHT = 68.0f;   // a block's height + 27
  static constexpr float HELD_LIGHT_HEIGHT = 158.0f;
  static constexpr float CLEAR_LIGHT_HEIGHT = 152.0f;
  static constexpr int FLASH_Z = 28;
  static constexpr int HALO_Z = 19;
  static constexpr int CONTACT_Z = 17;
  static constexpr int MIST_Z = 12;
  static constexpr int RAISED_SHADOWS_Z = 8;
  static constexpr float HALO_ALPHA = 0.18f;
  // The falling rain shows above this much shown rain.
  static constexpr float FALLING_RAIN_THRESHOLD = 0.02f;

  static constexpr int EDGE_FILL_Z = 7;

  // One clearing cell's window on the stage clock.
  struct ClearWindow {
    double start = 0.0;
    double end = 0.0;
  };

  // The stage's lights that are on this frame, and of those the shadowed ones: the platform
  // lights an item with at most `kMaxLightsPerItem` of them and shadows at most
  // `kMaxShadowLights`, the line-clear effect's borrowed lamps included.
  struct LightCount {
    int lit = 0;
    int shadowed = 0;
  };

  LumenLighting();

  bool active = false;
  bool pcf5_enabled = true;
  bool falling_rain_enabled = true;

  // The frame's work in its fixed order; `enabled` while the look is to be lit. A disabled call
  // resets an active stage once and otherwise changes nothing, not even the clock.
  void sync(const LumenPlay& game, double delta, bool enabled);
  // Back to idle: hidden, every light off, every schedule dropped, the clock at 0.
  void reset();
  float weather_wetness() const;

  // --- cues, consumed by the next sync ---
  void placement_pulse(engine::Vector2 center);
  void mark_landed(const LumenPlay& game, const std::vector<int>& indices);
  void begin_light_handoff(const LumenPlay& game, const std::vector<int>& indices);
  void begin_clear(const std::vector<int>& indices, const std::map<int, double>& cell_delays,
                   double hold_time);
  void board_flash(double delay);

  // --- the factory, also for the Lumen line-clear effect ---
  engine::PointLight2D* _create_light(bool shadows) { return create_light(*this, shadows); }
  // A shadowed light also settles the casters' form (see `merged_shadows`).
  void _configure_light(engine::PointLight2D& light, engine::Vector2 point, float radius,
                        float energy);
  engine::LightOccluder2D* _create_caster() { return create_caster(*this); }
  static engine::Color _ambient_color(float level) { return {level, level, level, 1.0f}; }
  // The canvas modulation and the unshaded edge fills' copy of it.
  void _set_ambient(const engine::Color& ambient);

  // --- what a sync leaves, for the game, tests and tools ---
  double clock() const { return clock_; }
  float combo_power() const { return combo_power_; }
  // The combo power the board lights and the held light were last lit with.
  float lamp_power() const { return lamp_power_; }
  double landing_light_age() const { return landing_light_age_; }
  std::uint64_t landed_lamps() const { return landed_lamps_; }
  const std::map<int, ClearWindow>& clearing() const { return clearing_; }
  const std::map<int, double>& new_tiles() const { return new_tiles_; }
  double place_started() const { return place_started_; }
  double flash_started() const { return flash_started_; }
  engine::CanvasModulate* ambient() const { return ambient_; }
  engine::ColorRect* flash_overlay() const { return flash_overlay_; }
  const std::vector<engine::PointLight2D*>& board_lights() const { return board_lights_; }
  engine::PointLight2D* held_light() const { return held_light_; }
  engine::PointLight2D* place_light() const { return place_light_; }
  engine::PointLight2D* clear_light() const { return clear_light_; }
  engine::PointLight2D* cloud_light() const { return cloud_light_; }
  std::vector<engine::PointLight2D*>& _reflection_lights() { return reflection_lights_; }
  // Board lights 1 to 3, the held light (or the clear effect's lamp in its slot) and the distant
  // cloud light, read from `_reflection_lights` as they stand now.
  std::array<LampSample, Weather::LAMP_SAMPLES> lamp_samples() const;
  LightCount count_lights() const;
  // One per cell, on every dark cell. While `merged_shadows` the first cell of each rectangle of
  // dark cells casts the whole rectangle's outline and the others cast nothing: the same shadow
  // from far fewer edges for every lit pixel to test. A shadowed light over a dark cell (or
  // within its soft edge of one) would see the inner edges a merged outline drops, so then
  // every cell casts its own square again.
  const std::vector<engine::LightOccluder2D*>& board_casters() const { return board_casters_; }
  bool merged_shadows() const { return merged_shadows_; }
  // Chooses the casters' form for the shadowed lights on now and the board's dark cells.
  void _sync_shadow_form();
  const std::vector<engine::LightOccluder2D*>& held_casters() const { return held_casters_; }
  const std::vector<engine::Sprite*>& held_contacts() const { return held_contacts_; }
  const std::vector<engine::Sprite*>& tray_halos() const { return tray_halos_; }
  RaisedShadows* raised_shadows() const { return raised_shadows_; }
  const std::vector<LumenCluster>& clusters() const { return clusters_; }
  const std::vector<engine::ColorRect*>& edge_fills() const { return edge_fills_; }
  const std::map<int, std::shared_ptr<engine::ShaderMaterial>>& edge_materials() const {
    return edge_materials_;
  }
  engine::Control* lifted_piece() const { return lifted_piece_.get(); }
  float landing_hand_share() const { return landing_hand_share_; }
  // Board passes that rebuilt the clusters, and that laid out casters, shadows and fills again.
  int cluster_builds() const { return cluster_builds_; }
  int layout_builds() const { return layout_builds_; }
  engine::ColorRect* rain_mist() const { return rain_mist_; }
  const std::shared_ptr<engine::ShaderMaterial>& mist_material() const { return mist_paint_; }
  Weather& weather() { return weather_; }
  const Weather& weather() const { return weather_; }
  // Null until the stage has entered the tree.
  Thunder* thunder() const { return thunder_.get(); }
  // Null until first needed.
  ClearPreview* clear_preview() const { return clear_preview_; }
  FallingRain* falling_rain() const { return falling_rain_; }
  // The thunder draws from the system's entropy; tools and tests that need the same flashes
  // every run give it a seed of their own.
  void seed_thunder(std::uint64_t seed);

  // The board: lamps, clusters and their lights, casters, edge fills, the clear sweep light.
  void _sync_board(const LumenPlay& game, double delta);
  std::vector<LumenCluster> _build_clusters(const LumenPlay& game, std::uint64_t available,
                                            std::uint64_t dim_lamp_mask) const;
  void _sync_edge_fill(const LumenPlay& game, std::uint64_t opaque_mask, std::uint64_t lamp_mask,
                       std::uint64_t dim_lamp_mask);
  // The held piece: a lamp's light, a dark piece's casters, everyone's contact shadows.
  void _sync_held(const LumenPlay& game, int held_index);
  void _set_lifted_piece(engine::Control* piece);
  void _update_held_casters(int visible_count);
  void _update_held_contacts(int visible_count);
  void _sync_tray_halos(const LumenPlay& game, int held_index);
  void _sync_impulses(bool reduced_motion);
  void _sync_new_tiles(const LumenPlay& game);
  void _sync_mist(engine::Rect2 board_area);
  void _sync_clear_preview(const LumenPlay& game);
  void _sync_falling_rain();

 protected:
  void _enter_tree() override;

 private:
  void build_children();
  void build_board_casters();
  void sync_board_lights(std::uint64_t previous_lamps);
  void sync_sweep_light(const LumenPlay& game, engine::Vector2 sweep_sum, float sweep_weight,
                        double delta);
  void check_light_budget() const;
  bool shadow_light_over_dark_cells() const;
  void shape_board_casters(bool merged);

  // Children, made on entering the tree.
  bool built_ = false;
  engine::CanvasModulate* ambient_ = nullptr;
  engine::ColorRect* flash_overlay_ = nullptr;
  std::vector<engine::PointLight2D*> board_lights_;
  engine::PointLight2D* held_light_ = nullptr;
  std::vector<engine::PointLight2D*> reflection_lights_;
  engine::PointLight2D* cloud_light_ = nullptr;
  engine::PointLight2D* place_light_ = nullptr;
  engine::PointLight2D* clear_light_ = nullptr;
  std::vector<engine::LightOccluder2D*> held_casters_;
  std::vector<engine::Sprite*> held_contacts_;
  std::vector<engine::Sprite*> tray_halos_;
  std::shared_ptr<engine::ShaderMaterial> contact_paint_;
  std::shared_ptr<engine::ShaderMaterial> halo_paint_;
  std::shared_ptr<engine::ShaderMaterial> overlay_paint_;
  // Made on the first enabled sync.
  std::vector<engine::LightOccluder2D*> board_casters_;
  RaisedShadows* raised_shadows_ = nullptr;
  // Made on first need.
  std::vector<engine::ColorRect*> edge_fills_;
  std::map<int, std::shared_ptr<engine::ShaderMaterial>> edge_materials_;
  engine::ColorRect* rain_mist_ = nullptr;
  std::shared_ptr<engine::ShaderMaterial> mist_paint_;
  ClearPreview* clear_preview_ = nullptr;
  FallingRain* falling_rain_ = nullptr;

  Weather weather_;
  std::unique_ptr<Thunder> thunder_;

  // State on the stage clock.
  double clock_ = 0.0;
  float combo_power_ = 0.0f;
  float lamp_power_ = 0.0f;  // lamp_combo_power of it
  double place_started_ = -PLACE_DURATION;
  double flash_started_ = -FLASH_DURATION;
  std::map<int, ClearWindow> clearing_;
  std::map<int, double> new_tiles_;
  std::uint64_t landed_lamps_ = 0;
  double landing_light_age_ = LIGHT_HANDOFF_DURATION;
  float landing_light_energy_ = 0.0f;
  float landing_hand_share_ = 0.0f;
  bool has_layout_ = false;
  engine::Vector2 last_board_position_;
  std::uint64_t last_lamp_mask_ = 0;
  std::uint64_t last_dim_lamp_mask_ = 0;
  std::uint64_t last_opaque_mask_ = 0;
  // The dark cells the casters were last laid out on, as rectangles, and the form they cast.
  std::vector<CellBlock> shadow_blocks_;
  bool merged_shadows_ = false;
  std::vector<LumenCluster> clusters_;
  engine::WeakRef<engine::Control> lifted_piece_;
  int cluster_builds_ = 0;
  int layout_builds_ = 0;
};

}  // namespace themes::lumen
