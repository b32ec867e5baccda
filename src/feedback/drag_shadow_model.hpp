#pragma once
// The shadow under the held piece: a box per cell with a flat style, or on the clay and toybox
// looks a soft shadow that blurs as the piece rises. Rebuilt only when its inputs change.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "board/shape.hpp"
#include "engine/core/math.hpp"
#include "themes/shared/board_look.hpp"

namespace feedback {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

inline constexpr Color DEFAULT_SHADOW_RECEIVER{0.2f, 0.4f, 0.35f, 1.0f};
inline constexpr Color TOYBOX_SHADOW_RECEIVER = Color::hex_rgb(0x78401F);
inline constexpr int SOFT_SHADOW_MAX_CELLS = 9;
inline constexpr float SOFT_SHADOW_MARGIN = 60.0f;

// Corners in the order top-left, top-right, bottom-right, bottom-left.
struct ShadowBoxStyle {
  Color fill;
  Color shadow;
  float shadow_size = 7.0f;
  std::array<float, 4> corners{};
  // Chords per corner of the shadow: its edge is a 7-unit ramp, so it needs fewer than the
  // fill's crisp edge.
  int shadow_chords = 0;
};

// What the soft shadow's shader receives.
struct SoftShadowParams {
  Rect2 rect;  // node-local: (-60, -60), bounds + (120, 120)
  Vector2 extent;
  std::vector<Vector2> centers;  // shape-local, at most nine
  int count = 0;
  Color receiver;
};

// The receiving colour the look's shadow falls on.
Color drag_shadow_receiver(const themes::BoardLook& look);

SoftShadowParams soft_shadow_params(const board::Shape& shape, Color receiver);
// Signed distance from `point` to the nearest cell's rounded square (70 units wide, corners 11).
float soft_shadow_distance(Vector2 point, std::span<const Vector2> centers);
// Opacity of the soft shadow at distance `d` for a lift `height` (0 rest, 1 fully lifted).
float soft_shadow_shade(float d, float height);
// `elevation`: the lift, clamped to 0..1.
constexpr float soft_shadow_height(float amount) {
  return amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
}
// Disjoint rects that hold every point the shadow shades at `height`: each cell grown by the
// falloff's reach, merged. The shader runs only there, not over the whole grown bounds.
std::vector<Rect2> soft_shadow_cover(std::span<const Vector2> centers, float height);

class DragShadowModel {
 public:
  // `set_shape`. Returns whether anything was rebuilt.
  bool set_shape(const board::Shape& shape, bool plush = false, bool jelly = false,
                 bool clay = false, Color receiver = DEFAULT_SHADOW_RECEIVER);

  const std::vector<Rect2>& boxes() const { return boxes_; }
  const std::vector<ShadowBoxStyle>& styles() const { return styles_; }
  const std::optional<SoftShadowParams>& clay_cast() const { return clay_cast_; }
  bool clay_cast_visible() const { return clay_cast_visible_; }
  std::int64_t geometry_key() const { return geometry_key_; }
  int rebuild_count() const { return rebuilds_; }

 private:
  struct Inputs {
    board::Shape shape;
    bool plush = false;
    bool jelly = false;
    bool clay = false;
    Color receiver;
    bool operator==(const Inputs&) const = default;
  };

  std::optional<Inputs> last_;
  std::int64_t geometry_key_ = -1;
  std::vector<Rect2> boxes_;
  std::vector<ShadowBoxStyle> styles_;
  std::optional<SoftShadowParams> clay_cast_;
  bool clay_cast_visible_ = false;
  int rebuilds_ = 0;
};

}  // namespace feedback
