#pragma once
// The rows below the clarity band show nothing but the look's two quiet colours, the same in
// every frame while the backdrop above them moves. They are drawn once into a picture of the
// screen, which later frames copy texel for pixel (a row copy on the software rasteriser)
// instead of shading every one of those pixels again. The picture holds the rows from a little
// above the band's end, so the band may rise and fall with the tray without a new one.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"

namespace themes {

class QuietRowsPicture {
 public:
  // Frames the quiet colours and the screen must stay before a picture is made, so a change
  // that runs over several frames is drawn directly rather than pictured in each.
  static constexpr int kQuietFrames = 3;

  // What the quiet rows' pixels depend on.
  struct Look {
    engine::ShaderValue top, bottom;  // the quiet colours
    engine::Vector2i viewport;
    bool operator==(const Look&) const = default;
  };

  // The picture's canvas becomes a child of `host`, made on the first picture.
  explicit QuietRowsPicture(engine::Node& host);

  // Each time the quiet rows are laid: the picture of the screen that holds them in `look` from
  // screen row `first_row` down, or null while they are drawn directly (the look has not
  // rested yet). A picture asked for here is drawn in this frame, before the screen.
  std::shared_ptr<engine::Texture> sync(const Look& look, int first_row);

  // Lets the picture (a screen's worth of texels) go, until the rows are quiet again.
  void release();

  int pictures_made() const { return made_count_; }

 private:
  class Rows;
  std::uint64_t frame_now();
  void make(const Look& look, int from_row);

  engine::Node& host_;
  engine::OffscreenCanvas* canvas_ = nullptr;
  Rows* rows_ = nullptr;
  std::optional<Look> resting_;  // the look of the frames counted as quiet
  int quiet_ = 0;
  std::optional<Look> made_;     // what the picture shows, from `made_row_` down
  int made_row_ = 0;
  int made_count_ = 0;
  std::uint64_t frame_ = 0, syncs_outside_tree_ = 0;
};

}  // namespace themes
