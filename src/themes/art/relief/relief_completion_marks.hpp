#pragma once
// `ReliefCompletionMarks`, the node "ReliefLineMarks": while a held piece sits at a valid
// target, a small diagonal cross with a centre pin on every cell of the lines it would
// complete, dark on an accent tile. Placed at the board position; it redraws only when the
// marked cells change.

#include <vector>

#include "engine/render/canvas_item.hpp"
#include "themes/relief/completion_marks_model.hpp"

namespace themes {

class ReliefCompletionMarks final : public engine::Node2D {
 public:
  static constexpr int DRAW_ORDER = 7;  // just above the completion glows

  ReliefCompletionMarks();

  // Keeps copies of both lists and redraws, unless both equal the current ones.
  void set_cells(const std::vector<int>& values, const std::vector<bool>& accents);
  // Empties both and redraws, unless already empty.
  void clear();

  const relief::MarkedCells& cells() const { return marks_.cells(); }
  // How many redraws the marks asked for (a changed list asks for one).
  int redraws() const { return redraws_; }

 protected:
  void _draw() override;

 private:
  relief::CompletionMarkSet marks_;
  int redraws_ = 0;
};

}  // namespace themes
