#pragma once
// The heads-up display in the current look's dress, the HUD seam's component: the refresh that
// restyles the score, the best record with its crown and the gear on every heads-up update and
// every step of a look blend; the Retro switch to the LCD bitmap font and back; and the pencil
// look's drawn display (hand lettering, ink materials, the drawn crown and gear), which it puts
// on entering Bleistift and takes off again on leaving.

#include <memory>
#include <optional>

#include "engine/render/bitmap_font.hpp"
#include "play/hud_presentation.hpp"
#include "play/play_context.hpp"

namespace themes {

class LookHudStyling final : public play::HudPresentation {
 public:
  explicit LookHudStyling(const play::PlayContext& context);

  // `_theme_refresh_hud_colors`.
  void restyle(const play::HudNodes& nodes) override;
  // `_sync_pencil_hud` for the display as it stands.
  void resync_pencil_hud() override;
  // `_apply_paper_lettering`.
  void apply_paper_lettering(engine::Control& control) override;

  // The toybox stage's dress answers these.
  void score_gain(int combo, bool from_clear) override;
  bool animate_points(engine::Tween& flight, engine::Label& label, engine::Vector2 start,
                      engine::Vector2 arrival, bool plastic) override;
  void release_points(engine::Label& label) override;
  void restyle_points(engine::Label& label) override;
  // In Retro the LCD score keeps to its 8-pixel grid.
  float fitted_score_size(const engine::Font& font, std::string_view text, float width,
                          float maximum, float plain) override;

  // Whether the pencil kit has been prepared in this run (before that, leaving a look touches
  // nothing of it).
  bool pencil_kit_prepared() const { return pencil_prepared_; }
  // The LCD font, loaded on first need; null when it could not be loaded (reported once).
  const std::shared_ptr<engine::BitmapFont>& lcd_font();

 private:
  void sync_pencil_hud(const play::HudNodes& nodes);
  void sync_retro_hud(const play::HudNodes& nodes);
  void prepare_paper_lettering();
  void refit(const play::HudNodes& nodes);

  const play::PlayView& view_;
  play::Components& components_;
  bool pencil_prepared_ = false;
  std::optional<std::shared_ptr<engine::BitmapFont>> lcd_;
};

}  // namespace themes
