#pragma once
// The big caption of a line clear and the root of every look's line-clear effect: a title word
// of letters that spring into place one after the other under a sweeping glint, a soft
// halo, six sparks for one line or two blossoms on stems for two, and for two lines the combo
// badge ("Combo" and the number on a small tile) above the title.
//
// The Apricot look shows it directly for its one- and two-line clears. Every per-look effect
// extends it: it starts through play() (by way of launch()), keeps the three captions, the
// clock and the glow, and replaces the per-frame update, the pose and the drawing. Base code
// calls the overridable steps, so the most-derived version runs: play() ends with
// _update_pose(), entering the tree ends with stop(), the per-frame update calls both.

#include <memory>
#include <string_view>

#include "engine/render/canvas_item.hpp"
#include "engine/render/texture.hpp"
#include "feedback/line_clears/lettering/caption.hpp"
#include "feedback/line_clears/lettering/lettering_timeline.hpp"

namespace line_clears {

inline constexpr Color DEFAULT_COMBO_TINT = Color::hex_rgb(0x5CC2F5);

class ClearLettering : public engine::Node2D {
 public:
  // Whether every character of `text` can be set (both lettering tables hold it).
  static bool supports(std::string_view text) { return line_clears::supports(text); }
  static double bonus_delay(int line_count) { return line_clears::bonus_delay(line_count); }
  static double lifetime(int line_count) { return line_clears::lifetime(line_count); }

  // Starts over from age 0 with `caption` as the title and, for two lines, `combo_caption`
  // ("Combo 12") as the badge in `combo_tint`; under reduced motion it shows the static pose
  // with the same fades and end time. Must be inside the tree (the captions are made there).
  void play(std::string_view caption, std::string_view combo_caption, int line_count,
            bool reduced_motion, Color combo_tint = DEFAULT_COMBO_TINT);
  // Hides it and ends its per-frame update; nothing changes when it is idle.
  virtual void stop();
  // Visible exactly while it plays.
  bool is_playing() const { return is_visible(); }

  Caption& title() const { return *title_; }
  Caption& combo() const { return *combo_; }
  Caption& combo_number() const { return *combo_number_; }
  double age() const { return age_; }
  int lines() const { return lines_; }
  bool reduced() const { return reduced_; }
  // The soft radial glow every halo, spark and soft spot of the chain is drawn with.
  const std::shared_ptr<engine::Texture>& glow() const { return glow_; }

 protected:
  // Makes the three captions (title, combo word, number, drawn in that order over this node's
  // own drawing) and the glow the first time, then stops.
  void _enter_tree() override;
  void _process(double delta) override;
  // Poses the captions for the current age and asks for a redraw.
  virtual void _update_pose();
  void _draw() override;

  double age_ = 0.0;
  int lines_ = 1;
  bool reduced_ = false;

 private:
  void _draw_number_tile();
  void _draw_attachment(int index, Vector2 on_letter, Vector2 direction, float elapsed, float fade,
                        float size);
  void _draw_blossom(Vector2 point, float elapsed, float size, float tilt, float fade);

  Caption* title_ = nullptr;
  Caption* combo_ = nullptr;
  Caption* combo_number_ = nullptr;
  std::shared_ptr<engine::Texture> glow_;
};

// A point of title letter `index`'s own frame (atlas pixels from its ink start and its cell's
// middle) in the frame of the title's parent, so it follows the letter's bounce and tilt.
Vector2 letter_point(const Caption& title, int index, Vector2 local);

}  // namespace line_clears
