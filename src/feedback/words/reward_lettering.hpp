#pragma once
// The words of in-game feedback dressed in the current look: the feedback font of each look
// family (one cached variation of the interface typeface per family), the caption style of the
// combo number, the subtitle and the score flights, and the popup's eight stacked faces.

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/render/font.hpp"
#include "engine/render/label.hpp"
#include "play/play_context.hpp"
#include "themes/shared/reward_colors.hpp"

namespace feedback::words {

inline constexpr int RETRO_LOOK = 15;
inline constexpr int PENCIL_LOOK = 14;

// Embolden and slant of a look family's feedback font.
struct FontFamilyStyle {
  float embolden = 1.4f;
  float slant = -0.05f;
};
// The family of a look: "mineral", "optical", "plush", "clay" or another name.
std::string feedback_family(int look_id, const themes::BoardLook& look);
FontFamilyStyle family_style(std::string_view family);

class RewardLettering {
 public:
  explicit RewardLettering(const play::PlayContext& context);

  // The feedback font of the current look (the LCD font in Retro; the pencil look's hand
  // lettering comes with its paper lettering).
  std::shared_ptr<engine::Font> feedback_font();
  // Fonts built so far, one per family.
  int built_fonts() const { return int(fonts_.size()); }
  // The Retro LCD font (null when its file is missing), loaded once.
  std::shared_ptr<engine::Font> lcd_font();

  // `_style_feedback_caption`.
  void style_caption(engine::Label& label, float outline);
  // `_style_reward_letters`, back to front.
  void style_letters(const std::array<engine::Label*, 8>& faces);

  themes::RewardColors reward_colors() const;

 private:
  const play::PlayView& view_;
  play::Components& components_;
  std::map<std::string, std::shared_ptr<engine::Font>, std::less<>> fonts_;
  std::shared_ptr<engine::Font> lcd_;
  bool lcd_tried_ = false;
};

}  // namespace feedback::words
