#pragma once
// Recorded drawing of one item, in the item's local space. The renderer expands these into
// screen-space geometry each frame, so antialiasing fringes and glyph rasterisation match the
// final on-screen scale.

#include <array>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/font.hpp"
#include "engine/render/texture.hpp"

namespace engine {

// Filled polygon (any simple polygon; concave ones are triangulated), optionally textured.
struct PolygonCommand {
  std::vector<Vector2> points;
  std::vector<Color> colors;  // one for all, or one per point
  std::vector<Vector2> uvs;   // normalised, one per point, or empty
  std::shared_ptr<Texture> texture;
  bool antialiased = true;
};

// Stroked open or closed line with a width in local units (negative: one device pixel).
struct PolylineCommand {
  std::vector<Vector2> points;
  std::vector<Color> colors;  // one for all, or one per point
  float width = -1;
  bool closed = false;
  bool antialiased = true;
};

// Textured quad: `source` in texels (empty size: the whole texture).
struct TextureRectCommand {
  std::shared_ptr<Texture> texture;
  Rect2 rect;
  Rect2 source;
  Color modulate{1, 1, 1, 1};
  bool tile = false;    // repeat the texture at its own size across the rect
  bool clip_uv = true;  // keep filtering inside the source region
  bool transpose = false;
};

// Triangles with explicit indices, normalised UVs and per-vertex colours.
struct MeshCommand {
  std::vector<Vector2> points;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<int> indices;
  std::shared_ptr<Texture> texture;
};

// A radial soft spot from the shared atlas.
struct SoftSpotCommand {
  Vector2 center;
  float radius = 1;
  Color color{1, 1, 1, 1};
};

// Rounded rectangle fill; radii top-left, top-right, bottom-right, bottom-left. `feather` widens
// the soft edge outwards (shadows); `border` > 0 draws only a ring of that width per side.
struct RoundedRectCommand {
  Rect2 rect;
  std::array<float, 4> radii{};
  Color color{1, 1, 1, 1};
  Color inner_color{1, 1, 1, 1};  // ring only: colour at the inner edge (soft border blend)
  std::array<float, 4> border{};  // left, top, right, bottom; all zero: filled
  float feather = 0;
  bool antialiased = true;
  int corner_detail = 0;  // segments per corner; 0 picks by on-screen radius
  float aa_width = 1;     // width of the soft edge in device pixels
  // An opaque shape drawn next covers the solid core, so at full opacity only the soft edge is
  // drawn: the feather (a box's shadow under its own fill), or the antialiased fringe of a fill
  // in plain colour (a panel under a picture that fills it).
  bool core_covered = false;
  // With `core_covered`, the fringe too lies under that cover: the fill is drawn inside a clip
  // the cover fills (a rounded face under its gradient), which cuts what reaches beyond it.
  bool edge_covered = false;
  // A feathered rect drawn as its soft edge alone, whatever the opacity: its core is left out.
  bool core_hidden = false;
  // A rounded rect (local units, within `rect`) that opaque drawing next paints over to its
  // edge: at full opacity a plain fill leaves it out of its core (a tile's plate under its face).
  Rect2 covered_inside{};
  std::array<float, 4> covered_inside_radii{};

  // Filled, neither a ring nor a feathered shadow.
  bool plain_fill() const {
    return feather <= 0 && border[0] <= 0 && border[1] <= 0 && border[2] <= 0 && border[3] <= 0;
  }
};

// One shaped line of text with its baseline origin at `position`.
struct TextCommand {
  std::shared_ptr<Font> font;
  ShapedLine line;
  Vector2 position;
  float size = 16;
  Color color{1, 1, 1, 1};
  float outline = 0;  // outline width in local units; 0 draws the fill
};

using DrawCommandBody = std::variant<PolygonCommand, PolylineCommand, TextureRectCommand,
                                     MeshCommand, SoftSpotCommand, RoundedRectCommand, TextCommand>;

struct DrawCommand {
  Transform2D transform;  // the draw transform in effect when recorded
  DrawCommandBody body;
};

}  // namespace engine
