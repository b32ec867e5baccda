#pragma once
// `ChromeMirrorDepth`: one depth layer (0, 1 or 2) of the combo atmosphere redrawn inside the
// chrome mirror, from the atmosphere's own motifs. Without a source it draws nothing.

#include <functional>

#include "engine/render/canvas_item.hpp"

namespace themes {

class ChromeMirrorDepth : public engine::Node2D {
 public:
  // Draws the motifs of one depth onto the given item.
  using Source = std::function<void(engine::CanvasItem& canvas, int depth)>;

  explicit ChromeMirrorDepth(int depth);
  int depth() const { return depth_; }
  void set_source(Source source) { source_ = std::move(source); }
  bool has_source() const { return static_cast<bool>(source_); }

 protected:
  void _draw() override;

 private:
  int depth_ = 0;
  Source source_;
};

}  // namespace themes
