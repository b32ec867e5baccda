#pragma once
// What every per-look line-clear effect offers the dispatcher. The dispatcher makes one effect
// per look as its own child, sets the look's options on it, launches it for each clear, reads
// its captions and palette, recolours the combo parts, keeps them above the title every frame,
// reports the time left and stops it. An effect plays exactly while it is visible.

#include <algorithm>
#include <cstdint>
#include <span>

#include "feedback/line_clears/lettering/effect_options.hpp"
#include "feedback/line_clears/lettering/impact_variants.hpp"

namespace line_clears {

class LineClearEffect : public ImpactVariants {
 public:
  // Starts from age 0 whatever it was doing: `line_count` is the tier (1 to 8, the dispatcher
  // clamps), `combo_value` the combo level after the move (shown as the number), `area` the
  // board square in the effect's frame, `rows` and `columns` the cleared lines (0 to 7) in
  // ascending order, `pitch` the cell step (74).
  virtual void launch_tier(int line_count, int combo_value, const Rect2& area,
                           std::span<const std::int32_t> rows,
                           std::span<const std::int32_t> columns, float pitch) = 0;
  // Seconds after the launch at which the clear's bonus points show.
  virtual double bonus_time() const = 0;
  // The age at which the effect's own per-frame update stops it, for the running tier.
  virtual double end_time() const = 0;
  // The look's options before a launch; an effect takes those it has and ignores the rest.
  virtual void set_options(const EffectOptions& options) { (void)options; }
  // The combo tint for an effect that hides its captions and draws its own badge; the
  // dispatcher gives it this instead of tinting the combo captions.
  virtual void set_badge_tint(Color tint) { (void)tint; }

  // 0 when idle; otherwise the end less the age, never below 0 (on the effect's clock).
  double remaining_time() const { return is_playing() ? std::max(0.0, end_time() - age_) : 0.0; }
  int tier() const { return tier_; }

 protected:
  LineClearEffect() = default;

  int tier_ = 3;
};

}  // namespace line_clears
