#pragma once
// The clear word of the combo popup in capitals: its letters fly in one after the other from
// alternating sides over a soft drop shadow and a keyline, then rest, drawn, until the owner
// hides it. A pixel style (the retro LCD look) shows each letter hard, without motion.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/font.hpp"
#include "themes/shared/reward_colors.hpp"

namespace line_clears {

class LineTitle : public engine::Node2D {
 public:
  // The owner sets the face before start().
  void set_face(std::shared_ptr<engine::Font> face) { face_ = std::move(face); }
  const std::shared_ptr<engine::Font>& face() const { return face_; }

  // Shows `caption` in capitals at `size_px`, centred on the node's origin: ink the palette's
  // rim, keyline its edge (or a legible stand-in), the glitch style's shadow its bottom.
  // `reduced` shows it at rest at once; `lcd` the pixel style; `delay` seconds before the first
  // letter; `lines` the clear's line count.
  void start(std::string_view caption, int size_px, const themes::RewardColors& palette,
             bool reduced, bool lcd = false, double delay = 0.0, int lines = 1);
  // Each letter's advance (its width at its own size plus 2) and their sum.
  void measure();
  int glyph_size(int index) const;

  const std::vector<std::string>& letters() const { return letters_; }
  int point_size() const { return point_size_; }
  const std::vector<float>& advances() const { return advances_; }
  float total() const { return total_; }
  double age() const { return age_; }
  engine::Color ink() const { return ink_; }
  engine::Color shadow() const { return shadow_; }
  bool instant() const { return instant_; }
  int weight() const { return weight_; }

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  void draw_letters(int pass);

  std::shared_ptr<engine::Font> face_;
  std::vector<std::string> letters_;
  std::vector<char32_t> codes_;
  int point_size_ = 0;
  std::vector<float> advances_;
  float total_ = 0.0f;
  double age_ = 0.0;
  engine::Color ink_, rim_, shadow_;
  bool instant_ = false;
  bool glitch_ = false;
  bool pixel_ = false;
  int weight_ = 1;
};

}  // namespace line_clears
