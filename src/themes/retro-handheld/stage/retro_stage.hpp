#pragma once
// The Retro handheld stage: the console case in three slices over the whole screen, the LCD
// panel round the board with its seam grid between the cells, and the tray bed. The look layers
// own it and sync it every frame; it shows exactly while the Retro look is current, its panel,
// grid and tray only while playing. The LCD strength follows the combo (eased, or at once under
// reduced motion or outside play) and darkens the seams.
//
// The panel and tray bed wear the panel mask (the LCD's dot matrix inside a rounded inset), and
// the board cells the LCD tile material; both follow the LCD strength and pitch. From combo 5
// on the pixel overload flickers LCD pixels over the board, and a clear flashes it. While
// playing, the score heart is three pixel-art diamonds and the settings button a pixel gear.
//
// A clear or a placement plays the LCD animation (`RetroLcdEffects`) over the board in place of
// the clear ghosts and landing marks.

#include <array>
#include <functional>
#include <span>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/particle_pool.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "board/board_model.hpp"
#include "play/play_context.hpp"
#include "themes/art/cut_out_picture.hpp"
#include "themes/retro-handheld/lcd_effects_model.hpp"
#include "themes/retro-handheld/retro_rules.hpp"

namespace themes::retro {

inline constexpr const char* OVERLOAD_SHADER = "themes/retro-handheld/pixel_overload";

// The seams between the cells, over the 2-unit gaps, in the LCD's current ink.
class LcdGrid : public engine::Node2D {
 public:
  LcdGrid();
  void set_strength(double strength);

 protected:
  void _draw() override;

 private:
  double strength_ = -1.0;
};

// The LCD animation: redraws once per LCD tick and stops after its last.
class LcdEffectsNode : public engine::Node2D {
 public:
  LcdEffectsNode();
  void begin(std::span<const int> indices, std::span<const engine::Color> colors,
             std::span<const int> rows, bool clearing, bool combo_pixels, double strength);
  void finish();
  const LcdEffects& model() const { return model_; }
  void _process(double delta) override;

 protected:
  void _draw() override;

 private:
  LcdEffects model_;
};

// The pixel overload: LCD pixels drifting over the 590-unit board on the CPU particle pool at
// a fixed 60 Hz, as many of them alive as the model's share says, lit by `pixel_overload`.
class PixelOverloadNode : public engine::ParticlePool {
 public:
  PixelOverloadNode();
  void reset();
  void flash(engine::Vector2 origin, int combo, int lines);
  void set_lcd_pitch(double pitch);
  void update_energy(double delta, int combo, double strength);
  const PixelOverload& model() const { return model_; }
  engine::ShaderMaterial& paint() const { return *paint_; }
  void _process(double delta) override;

 private:
  void write_uniforms();
  PixelOverload model_;
  std::shared_ptr<engine::ShaderMaterial> paint_;
};

// The score heart as three "red" pixel-art diamonds.
class RetroHeart : public engine::Node2D {
 public:
  RetroHeart();

 protected:
  void _draw() override;
};

class RetroStage : public engine::Node2D {
 public:
  static constexpr int Z_INDEX = -18;

  explicit RetroStage(const play::PlayContext& context);

  // Every frame: `bounds` is the play area's backdrop rectangle in layout units.
  void sync(engine::Rect2 bounds, double delta);

  // A clear (`clearing`) or a placement without one: the LCD animation of its cells.
  void animate(const board::ClearResult& result, bool clearing);
  // A clear starts: from combo 5 on (the level it reaches), motion allowed, the overload
  // flashes at `origin`, the cleared cells' centre in layout units.
  void clear_burst(engine::Vector2 origin, int combo, int lines);

  // `cover` (the board's wells) is drawn over the LCD panel and paints what `opaque` gives
  // fully opaque: the panel leaves that out. Before the stage first shows.
  void add_board_cover(const engine::CanvasItem& cover,
                       std::function<std::vector<engine::Rect2>()> opaque);
  // The board cover changed since this frame's sync: the panel follows at once.
  void update_board_holes();

  // The texture of an art or tile key, loaded once from the art folder (empty when missing).
  static std::shared_ptr<engine::Texture> texture(std::string_view key);
  // Loads every art picture and then every tile picture into the cache (the idle theme
  // preload, before it draws the look's samples).
  static void warm();

  // --- for tests and tools ---
  bool prepared() const { return case_top_ != nullptr; }
  double lcd_strength() const { return lcd_strength_; }
  CutOutPicture* board_art() const { return board_art_; }
  engine::TextureRect* tray_art() const { return tray_; }
  LcdEffectsNode* effects() const { return effects_; }
  PixelOverloadNode* overload() const { return overload_; }
  engine::ShaderMaterial* board_mask() const { return board_mask_.get(); }
  engine::ShaderMaterial* tray_mask() const { return tray_mask_.get(); }
  RetroHeart* heart() const { return heart_; }
  engine::TextureRect* gear() const { return gear_; }
  CutOutPicture* case_middle() const { return case_middle_; }
  const std::array<engine::TextureRect*, 3> case_slices() const {
    return {case_top_, case_middle_, case_bottom_};
  }

 private:
  void prepare();
  void dress_hud();
  void leave_look();
  void update_lcd(double delta);
  void update_overload(double delta);
  void set_lcd_resolution(int dots_per_block);
  engine::TextureRect* sprite(std::string_view key,
                              std::unique_ptr<engine::TextureRect> picture = nullptr);

  const play::PlayView& view_;
  engine::TextureRect* case_top_ = nullptr;
  // Leaves out what the LCD panel and the tray bed hide: the largest picture of the look.
  CutOutPicture* case_middle_ = nullptr;
  engine::TextureRect* case_bottom_ = nullptr;
  // Which of the three slices has no transparent texel, and so need not blend.
  std::array<bool, 3> opaque_slices_{};
  // Leaves out what the board's wells paint over.
  CutOutPicture* board_art_ = nullptr;
  const engine::CanvasItem* board_cover_ = nullptr;
  std::function<std::vector<engine::Rect2>()> board_cover_opaque_;
  engine::TextureRect* tray_ = nullptr;
  LcdGrid* grid_ = nullptr;
  LcdEffectsNode* effects_ = nullptr;
  PixelOverloadNode* overload_ = nullptr;
  std::shared_ptr<engine::ShaderMaterial> board_mask_;
  std::shared_ptr<engine::ShaderMaterial> tray_mask_;
  engine::Vector2 lcd_extent_;
  RetroHeart* heart_ = nullptr;
  engine::TextureRect* gear_ = nullptr;
  play::Components& components_;
  double lcd_strength_ = 0.0;
  bool was_active_ = false;
};

}  // namespace themes::retro
