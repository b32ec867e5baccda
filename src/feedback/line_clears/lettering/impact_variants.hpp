#pragma once
// The third level of the line-clear effect chain: the board rectangle every effect draws its
// board-wide light against, the entry through which the clear progression starts the common
// launch, and the hook for when the title word enters. Never made by itself.

#include <cstdint>
#include <span>

#include "feedback/line_clears/lettering/clear_variants.hpp"

namespace line_clears {

class ImpactVariants : public ClearVariants {
 public:
  // The board in the effect's frame ((-295, -176), 590 x 590 where the dispatcher puts it); no
  // area until the first launch, and an effect draws nothing of its own while it has none.
  const Rect2& field() const { return field_; }

 protected:
  ImpactVariants() = default;

  // Stores `area` as the field and runs the common launch. The rows and the pitch are taken
  // and not used: the progression builds its lanes from its own arguments.
  void launch_impact(int style, int combo_value, const Rect2& area,
                     std::span<const std::int32_t> rows, float pitch);
  // Seconds after the launch at which the title word begins to enter.
  virtual double _word_time() const = 0;

  Rect2 field_;
};

}  // namespace line_clears
