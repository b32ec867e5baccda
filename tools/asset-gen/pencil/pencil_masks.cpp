/*
 * Paints atlases of 64 tile drawings that carry numbers for the shaders in their colour channels.
 * A callback draws one cell from its index, mostly as Sketch strokes read back as coverage; put
 * packs three per-pixel functions into the cell's channels, and atlas copies the cell to its place
 * in the grid. Random seeds are a base number plus the index, so the cells differ from each other.
 * graphite_masks also runs graphite_fill and folds two of its channels into its own alpha, so both
 * must keep the same cell layout.
 */
#include "pencil/pencil_masks.hpp"

#include <cmath>
#include <cstdint>

#include "paint/shapes.hpp"
#include "paint/svg.hpp"
#include "pencil/sketch.hpp"

namespace assetgen {

using namespace paint;

namespace {

constexpr int kCell = 184;
constexpr int kColumns = 8;
constexpr float kTile0 = 20.0f, kTile1 = 164.0f;  // the tile inside its cell

// The four corners of a cell's tile, nudged a little per drawing.
std::vector<Vec2> tile_corners(Random& random, float jitter) {
  auto j = [&] { return random.uniform(-jitter, jitter); };
  return {{kTile0 + j(), kTile0 + j()}, {kTile1 + j(), kTile0 + j()}, {kTile1 + j(), kTile1 + j()}, {kTile0 + j(), kTile1 + j()}};
}

// A closed path inside the tile's edge, each corner moved on its own: an inset of 4 puts the
// corners near 24 and 160.
std::string square_path(float inset, Random& random, float jitter) {
  auto j = [&] { return random.uniform(-jitter, jitter); };
  const float a = kTile0 + inset, b = kTile1 - inset;
  const float p[8] = {a + j(), a + j(), b + j(), a + j(), b + j(), b + j(), a + j(), b + j()};
  return "M" + point(p[0], p[1]) + " L" + point(p[2], p[3]) + " L" + point(p[4], p[5]) + " L" + point(p[6], p[7]) + " Z";
}

// Gives a pixel's place along the outline: the arc length round the tile as a share of the
// perimeter, 576 pixels for a half side of 72, moved on by start. Taking off the floor wraps the
// sum, so 0.8 + 0.5 becomes 0.3.
float order_at(float x, float y, float start) {
  const float c = (kTile0 + kTile1) / 2, h = (kTile1 - kTile0) / 2;
  const float perimeter = 8 * h;
  const float t = round_box_arc(x, y, c, c, h, h, 0.5f) / perimeter + start;
  return t - std::floor(t);
}

using CellDrawer = std::function<void(int index, Canvas& cell)>;

engine::Image atlas(const CellDrawer& draw) {
  Canvas out(kCell * kColumns, kCell * kColumns, Color{0, 0, 0, 1});
  for (int i = 0; i < kColumns * kColumns; ++i) {
    Canvas cell(kCell, kCell, Color{0, 0, 0, 1});
    draw(i, cell);
    // Index 10 lands in column 2 of row 1, at x 368 and y 184. The cell is opaque, so its channel
    // values arrive unblended.
    out.draw(cell, (i % kColumns) * kCell, (i / kColumns) * kCell);
  }
  return out.to_image();
}

// Channels of one cell from three coverages.
void put(Canvas& cell, const std::function<float(int, int)>& r, const std::function<float(int, int)>& g,
         const std::function<float(int, int)>& b) {
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) cell.set(x, y, {r(x, y), g(x, y), b(x, y), 1.0f});
}

}  // namespace

engine::Image graphite_masks() {
  engine::Image masks = atlas([](int index, Canvas& cell) {
    const bool drawn = index >= 32;
    Sketch outline(kCell, kCell, Pen::Pencil, 5000 + index);
    // This is the sketch's own generator, so corners, strokes and start draw from one sequence: a
    // call added or moved here changes the numbers after it.
    Random& random = outline.random();
    const auto corners = tile_corners(random, drawn ? 3.0f : 1.5f);
    outline.polygon(corners, drawn ? 3.6f : 3.0f, 0.95f);
    if (drawn) outline.polygon(tile_corners(random, 3.5f), 2.2f, 0.6f);
    const Canvas strokes = outline.coverage();
    Sketch shade(kCell, kCell, Pen::Pencil, 6000 + index);
    shade.fill(square_path(4.0f, shade.random(), 2.0f), 1.0f);
    // The blur lets the shading fade out towards the tile's edge instead of ending in a line.
    const Canvas inside = shade.coverage().blurred(6.0f);
    const float start = random.uniform(0.0f, 1.0f);
    static const Noise smudge(6100);
    put(cell,
        [&](int x, int y) {
          // Coverage carries no tooth, so it is worked in here, reading the noise 97 pixels
          // further on for each index so that cells do not repeat one grain.
          const float a = strokes.get(x, y).a;
          return a > 0.0f ? a * paper_tooth(x + index * 97.0f, y) : 0.0f;
        },
        [&](int x, int y) { return order_at(x + 0.5f, y + 0.5f, start); },
        [&](int x, int y) {
          return inside.get(x, y).a * (0.55f + 0.35f * smudge.fbm((x + index * 50) * 0.03f, y * 0.03f, 3));
        });
  });
  // The inside's hatching and cross-hatching, mixed as the shaders shade them, in alpha: one
  // read of the atlas draws a tile.
  const engine::Image fill = graphite_fill();
  for (std::size_t i = 0; i + 3 < masks.pixels.size(); i += 4) {
    // A weighted mean of the two hatchings: dividing by 0.64, the sum of the weights, keeps it
    // within 0 to 255. A full hatch without cross strokes gives 167, both full give 255.
    const float hatch = (0.42f * fill.pixels[i] + 0.22f * fill.pixels[i + 1]) / 0.64f;
    masks.pixels[i + 3] = static_cast<std::uint8_t>(std::lround(hatch));
  }
  return masks;
}

// Hatches in red and cross-hatches in green, leaning about 45 degrees to opposite sides and
// clipped to one shared path so that their edges agree.
engine::Image graphite_fill() {
  return atlas([](int index, Canvas& cell) {
    Sketch hatch(kCell, kCell, Pen::Pencil, 7000 + index);
    Random& random = hatch.random();
    const std::string inside = square_path(6.0f, random, 3.0f);
    hatch.hatch(inside, -0.78f + random.uniform(-0.12f, 0.12f), 9.0f, 2.3f, 0.9f);
    Sketch cross(kCell, kCell, Pen::Pencil, 7100 + index);
    cross.hatch(inside, 0.78f + cross.random().uniform(-0.12f, 0.12f), 12.0f, 1.8f, 0.8f);
    const Canvas a = hatch.coverage(), b = cross.coverage();
    put(cell, [&](int x, int y) { return a.get(x, y).a; }, [&](int x, int y) { return b.get(x, y).a; },
        [](int, int) { return 1.0f; });
  });
}

engine::Image ballpoint_masks() {
  return atlas([](int index, Canvas& cell) {
    Sketch outline(kCell, kCell, Pen::Ballpoint, 8000 + index);
    Random& random = outline.random();
    outline.polygon(tile_corners(random, 2.0f), 2.8f, 1.0f);
    if (index % 3 == 0) outline.polygon(tile_corners(random, 2.5f), 1.6f, 0.7f);
    const Canvas strokes = outline.coverage();
    // The fill: a scribble running back and forth across the tile.
    Random r2(8100 + index);
    std::string d;
    const bool across = index % 2 == 0;
    float s = kTile0 + 8.0f;
    bool forward = true;
    // One row a turn: s starts at 28 and grows by 5.5 to 7.5 until it reaches 156, which makes 18
    // to 24 rows. A row ends 3 to 5 pixels further on than it began, less than the smallest step,
    // so the next row always starts beyond that end.
    while (s < kTile1 - 8.0f) {
      const float a = kTile0 + 7.0f + r2.uniform(-2.0f, 2.0f), b = kTile1 - 7.0f + r2.uniform(-2.0f, 2.0f);
      const float u0 = forward ? a : b, u1 = forward ? b : a;
      // Odd cells swap the coordinates, which turns the rows into columns.
      auto p = [&](float u, float v) { return across ? point(u, v) : point(v, u); };
      d += (d.empty() ? "M" : " L") + p(u0, s) + " L" + p(u1, s + r2.uniform(3.0f, 5.0f));
      s += r2.uniform(5.5f, 7.5f);
      forward = !forward;
    }
    const Canvas fill = [&] {
      Sketch s2(kCell, kCell, Pen::Ballpoint, 8200 + index);
      s2.trace(d, 2.0f, 0.8f);
      return s2.coverage();
    }();
    const float start = random.uniform(0.0f, 1.0f);
    put(cell, [&](int x, int y) { return strokes.get(x, y).a; },
        [&](int x, int y) { return order_at(x + 0.5f, y + 0.5f, start); }, [&](int x, int y) { return fill.get(x, y).a; });
  });
}

engine::Image eraser_contacts() {
  return atlas([](int index, Canvas& cell) {
    Random random(9000 + index);
    const float angle = random.uniform(-0.5f, 0.5f) + (index % 2 ? 1.5708f : 0.0f);
    // At the largest size and the worst tilt a corner reaches about 76 pixels from the centre, so
    // even with the 12-pixel edge band the footprint stays inside the cell's 92.
    const float hx = random.uniform(38.0f, 70.0f), hy = random.uniform(16.0f, 30.0f), r = random.uniform(8.0f, 15.0f);
    const float c = kCell / 2.0f, cs = std::cos(angle), sn = std::sin(angle);
    static const Noise crumble(9100), streaks(9101);
    // Signed distance from the pixel's centre, turned into the eraser's own axes, to a rounded
    // box: negative inside, 0 on the outline.
    auto footprint = [&](int x, int y) {
      const float u = (x + 0.5f - c) * cs + (y + 0.5f - c) * sn, v = -(x + 0.5f - c) * sn + (y + 0.5f - c) * cs;
      return sd_round_box(u, v, 0, 0, hx, hy, r);
    };
    // The streaks and the crumbling edge matter only on and around the footprint.
    put(cell, [&](int x, int y) { return smoothstep(6.0f, -6.0f, footprint(x, y)); },
        [&](int x, int y) {
          if (footprint(x, y) > 10.0f) return 0.0f;
          const float u = (x + 0.5f - c) * cs + (y + 0.5f - c) * sn, v = -(x + 0.5f - c) * sn + (y + 0.5f - c) * cs;
          // The noise runs at 0.02 along the rub and 0.6 across it, which stretches it 30 times
          // into streaks.
          return 0.5f + 0.5f * streaks.fbm(u * 0.02f + index, v * 0.6f, 2);
        },
        [&](int x, int y) {
          if (std::abs(footprint(x, y)) > 12.0f) return 0.0f;
          return 0.5f + 0.5f * crumble.fbm((x + index * 40) * 0.12f, y * 0.12f, 3);
        });
  });
}

}  // namespace assetgen
