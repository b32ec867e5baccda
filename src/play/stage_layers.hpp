#pragma once
// The look's stage and glass layers: the backdrop behind the board, each look's own stage, the
// glass and material layers, the light streaks and blooms of the small theme effects and the
// background clarity that calms the stretch above the tray. The game syncs them every frame,
// hands them each step of a look switch and each colour step of its blend, and tells them when
// the board cells have been recoloured; they follow placements, clears and board clears as game
// events (a rewarded board clear switches the look here). The drop feedback starts their
// effects through the calls below.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "board/board_model.hpp"
#include "engine/core/math.hpp"
#include "play/game_events.hpp"
#include "themes/catalog/board_frame_style.hpp"
#include "themes/catalog/look_switch_target.hpp"
#include "themes/shared/board_look.hpp"

namespace engine {
class CanvasItem;
class Material;
class ShaderMaterial;
class Tween;
}  // namespace engine
namespace themes::lumen {
class LumenLighting;
}
namespace game {
class BoardTile;
class ScoreAccents;
struct CellShading;
struct TileLook;
}  // namespace game

namespace play {

// The clarity band (normalised screen heights where background detail begins to give way and
// where it is gone) and the look's quiet colours, as every backdrop and background effect
// material receives them.
struct BackgroundClarity {
  engine::Vector2 band{0.72f, 0.85f};
  engine::Color quiet_top;
  engine::Color quiet_bottom;
};

// The combo atmosphere as the Chrome floor mirrors it, from the component that owns it. Every
// call does nothing once the atmosphere is gone.
struct AtmosphereMirror {
  // Draws the live motifs of one depth (0 far, 1 middle, 2 near) into `canvas`, in the
  // atmosphere's (the game node's logical) coordinates.
  std::function<void(engine::CanvasItem& canvas, int depth)> draw;
  // The material of that depth's layer (its blur and the look's motif treatment); null without.
  std::function<std::shared_ptr<engine::Material>(int depth)> material;
  // Boxes round every live motif of every depth, in the atmosphere's coordinates, grown by as
  // far as a motif may move in the next `ahead` seconds.
  std::function<std::vector<engine::Rect2>(double ahead)> motifs;
};

class StageLayers : public GameEvents {
 public:
  // Every frame, after the result deadline check (the glass, lux and stage sync); with 0 from
  // the combo lights and the heads-up refresh.
  virtual void sync(double delta) = 0;
  // After every full recolour of the board cells, with the shading the cells were painted in.
  virtual void board_recolored(const game::TileLook& look, const game::CellShading& cells) = 0;
  // One step of a look switch's colour blend (backdrop tints, frame, accent).
  virtual void apply_look_colors(const themes::ScreenColors& colors,
                                 const themes::FrameStyle& frame, const themes::BoardLook& target,
                                 float wave_progress) = 0;
  // The steps of a look switch that belong to the looks' layers.
  virtual void reset_lumen() = 0;
  // After a Lumen landing, once the placed cells are on the board: their light passes from the
  // landed piece to the board's lamps.
  virtual void begin_light_handoff(const std::vector<int>& cells) = 0;
  // The line-clear animation of a Lumen line clear stores it for the sweep of its clear sound.
  virtual void store_lumen_clear(const board::ClearResult& /*clear*/) {}
  // A legal drop in the Lumen look once its lines are cleared: the placement's light impulse and
  // the fade-in of the placed cells.
  virtual void lumen_placement(const std::vector<int>& /*cells*/) {}
  // The clear sound of a Lumen line clear, before it starts: `notes` of `beat` seconds each time
  // the sweep; `reward` when the board is empty after the clear.
  virtual void play_lumen_clear(bool /*reward*/, int /*notes*/, double /*beat*/) {}
  // The Lumen light stage, whose lamps the Lumen line-clear effect borrows; null until the look
  // has first been in play.
  virtual themes::lumen::LumenLighting* lumen_lighting() { return nullptr; }
  virtual void clear_surface_impulses(int look_id) = 0;
  virtual void set_pencil_style(int style) = 0;
  virtual void reset_pencil_view() = 0;
  // The pencil look answers a drop itself: its eraser clear (animated unless motion is reduced)
  // and a placement's sketched outlines and graphite grains. The stroke of the last clear (1
  // the straight stroke, 2 the arc) picks the clear sound's eraser recording.
  virtual void pencil_clear(const board::ClearResult& /*result*/, bool /*board_clear*/) {}
  virtual void pencil_placement(const std::vector<int>& /*placed*/) {}
  // The Retro look answers a drop on its LCD: a clear's cells blink and sweep away, a placement
  // without a clear gets corner sparks.
  virtual void retro_animate(const board::ClearResult& /*result*/, bool /*clearing*/) {}
  // A Retro clear starts: the pixel overload flashes at the cleared cells' centre (layout
  // units) with the combo level the clear reaches and its line count.
  virtual void retro_clear_burst(engine::Vector2 /*origin*/, int /*combo*/, int /*lines*/) {}
  virtual int pencil_last_clear_style() const { return 1; }
  virtual void prepare_glass_materials() = 0;
  // Once the combo atmosphere exists: the Chrome floor mirrors its motifs.
  virtual void mirror_combo_atmosphere(AtmosphereMirror /*atmosphere*/) {}

  // --- effects the drop feedback starts (placement centres and cells in logical units) ---
  // A placement's disturbance through the Neon and Apricot backdrops.
  virtual void queue_surface_impulse(engine::Vector2 point, float strength) = 0;
  // Glitch light streaks; `impact` is a placement's flash.
  virtual void neon_streak(engine::Vector2 origin, engine::Color tint, float length,
                           bool vertical, int slices) = 0;
  virtual void neon_impact(engine::Vector2 origin, engine::Color tint) = 0;
  // Porzellan flowers at a placement.
  virtual void floral_bloom(engine::Vector2 point, engine::Color tint, int lines) = 0;
  // Clay crumbs from the placed cells (the clay look only).
  virtual void clay_spray(const std::vector<int>& cells, engine::Color tint) = 0;
  // A placed cell that the placement did not clear presses its clay in (the clay look's settle).
  virtual void clay_press(int cell) = 0;
  // The board-clear spectacle's crumbs at the board's centre on a clay look.
  virtual void clay_board_clear_stamp() = 0;
  // The board-clear spectacle's wave at the board's centre on a water look, in its accent: the
  // spectacle runs after the reward's look switch, so this is the look the board switched to
  // (never under reduced motion).
  virtual void water_board_clear_wave(engine::Vector2 /*center*/, engine::Color /*accent*/) {}
  // The held piece's clay tiles lift off the wall (and land again once it is let go); on every
  // drag update, and every sync ends with it.
  virtual void sync_clay_height() = 0;
  // Live 2D clay crumbs, for the diagnostics snapshot.
  virtual int clay_crumb_count() const = 0;
  // The clay game node's 3D board shows from now on: the 2D pebbles go for good.
  virtual void retire_clay_ground() {}
  // The stage's 2D layers that a 3D board replaces while it shows.
  virtual std::vector<engine::CanvasItem*> layers_under_3d() const { return {}; }
  // The end of every completion-preview update: the relief look's completion marks follow it.
  virtual void completion_preview_updated() = 0;
  // A placement's impact light on the glass and on the lux materials: the mean centre of the
  // placed cells and the lines it cleared (every look outside Lumen, Retro, toybox and pencil).
  virtual void glass_impulse(engine::Vector2 /*center*/, int /*lines*/) {}
  virtual void lux_impulse(engine::Vector2 /*center*/, int /*lines*/) {}
  // One cleared cell breaks into shards after its clear delay: glass in Opal, the lux kind's
  // fragments in Chrome and Holo.
  virtual void glass_shatter(engine::Vector2 /*center*/, engine::Color /*tint*/,
                             double /*delay*/) {}
  virtual void lux_shatter(engine::Vector2 /*center*/, engine::Color /*tint*/, double /*delay*/,
                           int /*kind*/) {}
  // A cleared relief tile presses into the floor where it stood, after its clear delay (0
  // under reduced motion), in the tile's render colour (the relief look only).
  virtual void relief_press(engine::Vector2 /*center*/, engine::Color /*tint*/, double /*delay*/) {}
  // Right before the water look's line-clear effect starts: its stage's bubble streams go.
  virtual void empty_water_jets() {}
  // The water look's answers: a placement's ripple, ring and bubble stream (the mean centre of
  // the placed cells, their tint, the lines cleared); a line clear's two ripples, pops and
  // streams (each cleared cell's delay, in the order of the result's indices). A board clear's
  // ripple and wave come through `water_board_clear_wave`.
  virtual void water_placement(engine::Vector2 /*center*/, engine::Color /*tint*/, int /*lines*/) {}
  virtual void water_line_clear(const board::ClearResult& /*result*/,
                                const std::vector<double>& /*delays*/) {}
  // The glazed ceramic look: a line clear's light running out from `center`, and a clear
  // ghost's own copy of the tile glaze, whose `fracture` the clear animation runs from 0 to 1
  // (null while the look's materials are not prepared).
  virtual void ceramic_clear_light(engine::Vector2 /*center*/, float /*strength*/) {}
  virtual std::shared_ptr<engine::ShaderMaterial> ceramic_ghost_glaze() { return nullptr; }

  // --- the toybox look answers a drop itself ---
  // Shows a clear whose cells the model has already emptied: the wipe, the board bump, chips.
  virtual void toybox_line_clear(const board::ClearResult& result) = 0;
  // Chips off the open edges of a placement that cleared nothing.
  virtual void toybox_placement_chips(const std::vector<int>& cells, engine::Color tint) = 0;
  // Starts the settle of one placed cell and returns it for the caller to keep; null when
  // nothing settles.
  virtual std::shared_ptr<engine::Tween> toybox_settle(game::BoardTile& tile) = 0;
  // The toybox stage's heads-up dress, which the HUD styling hands the score display's accents
  // to; null without one.
  virtual game::ScoreAccents* toybox_score_accents() = 0;
  // The held piece's drop projection, drawn from the ghost's draw handler.
  virtual void draw_toybox_projection(engine::CanvasItem& canvas,
                                      std::span<const engine::Rect2> boxes,
                                      engine::Color tint) = 0;

  // --- background clarity ---
  // The material the board's effect layers wear to give way near the tray; null when there is
  // none.
  virtual std::shared_ptr<engine::ShaderMaterial> background_fade_material() = 0;
  virtual BackgroundClarity background_clarity() const = 0;
  // A material that takes the clarity parameters every frame while it lives.
  virtual void add_clarity_paint(std::weak_ptr<engine::ShaderMaterial> paint) = 0;
  // The screen rectangle (pixels) the board's frame surely paints over opaquely right now:
  // nothing drawn below the frame shows inside it. None while the board shows what lies
  // behind it.
  virtual std::optional<engine::Rect2> opaque_board_cover() const { return std::nullopt; }

  // --- the board-clear reward ---
  // The developer's fill-and-clear sets this around its clear: a board clear is then rewarded
  // at any placement.
  virtual void set_force_board_clear_reward(bool forced) = 0;
  virtual bool forces_board_clear_reward() const = 0;
};

// The seam's null form, held until the game installs the look layers: no stage, nothing to
// sync. Tests derive from it to watch single calls.
class NullStageLayers : public StageLayers {
 public:
  void sync(double) override {}
  void board_recolored(const game::TileLook&, const game::CellShading&) override {}
  void apply_look_colors(const themes::ScreenColors&, const themes::FrameStyle&,
                         const themes::BoardLook&, float) override {}
  void reset_lumen() override {}
  void begin_light_handoff(const std::vector<int>&) override {}
  void clear_surface_impulses(int) override {}
  void set_pencil_style(int) override {}
  void reset_pencil_view() override {}
  void prepare_glass_materials() override {}
  void queue_surface_impulse(engine::Vector2, float) override {}
  void neon_streak(engine::Vector2, engine::Color, float, bool, int) override {}
  void neon_impact(engine::Vector2, engine::Color) override {}
  void floral_bloom(engine::Vector2, engine::Color, int) override {}
  void clay_spray(const std::vector<int>&, engine::Color) override {}
  void clay_press(int) override {}
  void clay_board_clear_stamp() override {}
  void sync_clay_height() override {}
  int clay_crumb_count() const override { return 0; }
  void completion_preview_updated() override {}
  void toybox_line_clear(const board::ClearResult&) override {}
  void toybox_placement_chips(const std::vector<int>&, engine::Color) override {}
  std::shared_ptr<engine::Tween> toybox_settle(game::BoardTile&) override { return nullptr; }
  game::ScoreAccents* toybox_score_accents() override { return nullptr; }
  void draw_toybox_projection(engine::CanvasItem&, std::span<const engine::Rect2>,
                              engine::Color) override {}
  std::shared_ptr<engine::ShaderMaterial> background_fade_material() override { return nullptr; }
  BackgroundClarity background_clarity() const override { return {}; }
  void add_clarity_paint(std::weak_ptr<engine::ShaderMaterial>) override {}
  void set_force_board_clear_reward(bool forced) override { forced_ = forced; }
  bool forces_board_clear_reward() const override { return forced_; }

 private:
  bool forced_ = false;
};

}  // namespace play
