#pragma once
// The Opal look's line-clear effect and the base of the opal family. The tier's word in gem
// lettering springs up low and narrow and settles over the upper third of the board; from two
// lines on "Combo" and the number stand above it; soft gem glows lie behind the word, light
// runs along every cleared row and then every column, and refractions flash at fixed places
// around the word, throwing small spectral sparks (from six lines on each comes back once,
// weaker, 1.21 s later).
//
// A member of the family runs this launch first and then replaces its colours, its material
// and its motifs; the timing (word time, lifetime, bonus time), the word's fit and the caption
// poses stay the family's, and so does the per-frame step. Everything it draws is a function of
// its age.

#include <memory>

#include "engine/render/shader.hpp"
#include "feedback/line_clears/lettering/clear_progression.hpp"
#include "feedback/line_clears/opal/opal_tables.hpp"

namespace line_clears {

inline constexpr const char* OPAL_SHADER = "feedback/line-clears/opal-clears/opal_lettering";

// The gem lettering with its play of colour, shared by every caption that wears it.
std::shared_ptr<engine::Shader> opal_lettering_shader();

class OpalClears : public ClearProgression {
 public:
  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;
  double bonus_time() const final;
  double end_time() const final;
  void set_options(const EffectOptions& options) override;

  // The Opal look's light variant: a darker face, dark spark cores and a weaker second glow.
  void set_light_edition(bool light) { light_edition_ = light; }
  bool light_edition() const { return light_edition_; }

 protected:
  double _word_time() const final;
  void _process(double delta) final;
  void _update_pose() override;
  // The board light, the glows behind the word and the refractions, in that order; a member
  // that replaces some of them overrides the step by name.
  void _draw() override;
  virtual void _draw_reflections_on_board();
  virtual void _draw_word_glow(float t, float fade);
  virtual void _draw_refractions(float t, float fade);

  // Gives a caption `shader` with the family's five colours.
  static void _paint_caption(Caption& caption, PaintKind kind,
                             std::shared_ptr<engine::Shader> shader, const std::vector<Color>& p);

 private:
  bool light_edition_ = false;
};

}  // namespace line_clears
