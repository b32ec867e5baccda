#pragma once
// A large picture, drawn as a scaled TextureRect would draw it, that leaves out what opaque
// pictures drawn after it hide: on the software rasteriser every covered pixel costs as much as
// a visible one, and the plush hills lie under the painted board and tray. The picture is cut
// along whole texel rows and columns round the hidden rectangles.

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/simple_controls.hpp"

namespace themes {

// The texels of `texture` that form a fully opaque rectangle: the largest one inset evenly
// from its edges (as far as rounded corners need), empty when there is none.
engine::Rect2 opaque_middle(const engine::Texture& texture);

class CutOutPicture : public engine::TextureRect {
 public:
  // `cover` is a scaled picture drawn after this one over it, with no material or one that
  // keeps its alpha. While it shows at full opacity its opaque middle, less a texel and a unit
  // for filtering and rounding, is left out of this picture.
  void add_cover(const engine::TextureRect* cover);
  // `cover` is drawn after this picture over it and paints the rectangles `opaque` gives (in
  // its own units) fully opaque at full opacity: the board's wells. Left out of this picture
  // while it shows at full opacity, less a unit for rounding.
  void add_cover(const engine::CanvasItem* cover,
                 std::function<std::vector<engine::Rect2>()> opaque);
  // Every frame, once both stand where they are drawn: works out what to leave out.
  void update_holes();
  const std::vector<engine::Rect2>& holes() const { return holes_; }

 protected:
  void _draw() override;

 private:
  struct Cover {
    const engine::TextureRect* picture = nullptr;
    const engine::Texture* measured = nullptr;
    engine::Rect2 opaque;  // texels
  };
  struct PaintedCover {
    const engine::CanvasItem* item = nullptr;
    std::function<std::vector<engine::Rect2>()> opaque;
  };
  std::vector<Cover> covers_;
  std::vector<PaintedCover> painted_;
  std::vector<engine::Rect2> holes_;  // in the picture's own units
};

}  // namespace themes
