#pragma once
// The pencil look's line-clear effect: the opal family's caption, combo parts and timing, in
// graphite or blue ballpoint ink that is written on from the left and rubbed out again, with
// small pencil marks round the word (ballpoint loops with the pen) and, at a few sites near it,
// eraser crumbs (two ink scribbles with the pen) and hatched squares. `PaperOptions` adds the
// sites, chosen by `option`; the dispatcher sets `pen` and `option` before each launch. Only
// the marks are drawn from a generator, seeded by the tier, so a tier looks the same each time.

#include <memory>
#include <vector>

#include "feedback/line_clears/opal/opal_clears.hpp"
#include "feedback/line_clears/paper/paper_marks.hpp"

namespace line_clears {

inline constexpr const char* PAPER_INK_SHADER = "feedback/line-clears/papier-clears/ink";

class PaperClears : public OpalClears {
 public:
  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;
  void set_options(const EffectOptions& options) override;

  bool pen = false;
  const std::vector<paper::Mark>& flecks() const { return flecks_; }
  // What the ink shader was given at the last pose.
  const paper::InkReveal& reveal() const { return reveal_; }

 protected:
  void _update_pose() override;
  void _draw() override;
  void _draw_marks();
  float _time() const;

  std::vector<paper::Mark> flecks_;
  paper::InkReveal reveal_;
  Rect2 field_;
};

class PaperOptions : public PaperClears {
 public:
  void set_options(const EffectOptions& options) override;
  int option = 0;

 protected:
  void _draw() override;

 private:
  void _draw_crumbs(int k, Vector2 centre, Vector2 site, float elapsed, float fade);
  void _draw_hatched_square(int k, Vector2 centre, Vector2 site, float elapsed, float fade);
};

}  // namespace line_clears
