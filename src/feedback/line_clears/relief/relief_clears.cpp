/*
 * Launches and draws the relief look's clear on top of the opal base, which supplies the timing,
 * the captions and their poses. A launch lets the base set itself up, then recolours the captions
 * and fills the palette that drawing waits for. Each draw works out its fades from the age, lays
 * two soft spots under the word, collects the tiles showing at that moment, and paints their
 * shadows and faces in the order the lift helpers return.
 */
#include "feedback/line_clears/relief/relief_clears.hpp"

#include <array>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/porcelain/porcelain_clears.hpp"
#include "feedback/line_clears/relief/relief_lift.hpp"

namespace line_clears {

using feedback::smoothstep;

namespace {

constexpr Color kEmbossDepth = Color::hex_rgb(0x4F3C32);
constexpr Color kShadow = Color::hex_rgb(0x74503A);
constexpr Color kTileShadow = Color::hex_rgb(0x6A4B35);

}  // namespace

void ReliefClears::launch_tier(int line_count, int combo_value, const Rect2& area,
                               std::span<const std::int32_t> rows,
                               std::span<const std::int32_t> columns, float pitch) {
  // The base runs first, so the paint, colours and palette set below are the ones that stand.
  OpalClears::launch_tier(line_count, combo_value, area, rows, columns, pitch);
  const Color orange = relief::orange(line_count);
  palette_ = relief::relief_palette(line_count);
  // The embossed lettering is the satin shader the porcelain look shares.
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    caption->set_paint(PaintKind::Satin, satin_lettering_shader());
    caption->set_colors(relief::FACE, relief::PORCELAIN, orange, orange.darkened(0.44f), kEmbossDepth);
  }
  // Replaces the colours the loop has just given the number: a lightened orange takes the place of
  // porcelain, and the wall is a little darker.
  combo_number().set_colors(relief::FACE, orange.lightened(0.35f), orange, orange.darkened(0.50f),
                            kEmbossDepth);
  _update_pose();
}

void ReliefClears::_draw() {
  if (palette_.empty() || !field_.has_area()) return;
  _draw_reflections_on_board();
  const float age = float(age_);
  const float time = float(age_ - _word_time());
  const float end = float(end_time());
  // Falls from 1 to 0 between 0.55 and 0.10 seconds before the end, so the spots and tiles are
  // gone before the effect is.
  const float exit = 1.0f - smoothstep(end - 0.55f, end - 0.10f, age);
  const float lift = smoothstep(-0.02f, 0.20f, time) * exit;
  const float edge = _caption_edge();
  const Vector2 at = title().get_position();
  const int tier = tier_;
  _soft_spot(at + Vector2(10.0f, 22.0f), {2.13f * edge, 125.0f}, kShadow, lift * 0.24f);
  _soft_spot(at + Vector2(0.0f, 12.0f), {1.76f * edge, 105.0f}, relief::orange(tier),
             lift * (0.14f + 0.024f * float(tier)));
  std::vector<relief::LiftedTile> tiles;
  for (const relief::LiftCall& call : relief::lift_calls(tier, time, exit)) {
    relief::LiftedTile tile = relief::lifted_tile(tier, call, edge);
    // Dropped before sorting, so a tile that shows nothing cannot hold back the parts of others.
    if (!tile.visible || tile.presence <= 0.0f) continue;
    tile.centre += at;
    tiles.push_back(tile);
  }
  // The parts refer to tiles by index, so the vector must not change between sorting and drawing.
  for (const relief::LiftPart part : relief::lift_draw_order(tiles)) {
    const relief::LiftedTile& tile = tiles[std::size_t(part.tile)];
    if (part.shadow) {
      const relief::LiftShadow shadow = relief::lifted_shadow(tile);
      _soft_spot(shadow.centre, shadow.size, kTileShadow, tile.presence * 0.45f);
    } else {
      _draw_lifted_faces(tile);
    }
  }
}

void ReliefClears::_draw_lifted_faces(const relief::LiftedTile& tile) {
  const Vector2 centre = tile.centre;
  const float width = tile.width;
  const float height = tile.height;
  const float roll = tile.roll;
  const float presence = tile.presence;
  const Color face = tile.face;
  // Corners run clockwise from the top left around the origin, so the roll turns a face about its
  // own centre; the lit colours below follow the same order.
  const auto corners = [](float w, float h) {
    return std::array<Vector2, 4>{Vector2{-w / 2, -h / 2}, Vector2{w / 2, -h / 2},
                                  Vector2{w / 2, h / 2}, Vector2{-w / 2, h / 2}};
  };
  // The dark side, then the lit top a little up and to the left of it.
  draw_set_transform(centre, roll);
  draw_colored_polygon(corners(width, height), face.darkened(0.48f).with_alpha(presence));
  draw_set_transform(centre - Vector2(2.0f, 3.0f), roll);
  // Lightest at the top left and darkest at the bottom right, as if lit from the upper left.
  const std::array<Color, 4> lit{face.lightened(0.27f).with_alpha(presence),
                                 face.lightened(0.13f).with_alpha(presence),
                                 face.darkened(0.14f).with_alpha(presence),
                                 face.darkened(0.03f).with_alpha(presence)};
  draw_polygon(corners(width * 0.98f, height * 0.96f), lit);
  // Back to the plain transform, because the next shadow is placed in the effect's own units.
  draw_set_transform({0.0f, 0.0f});
}

}  // namespace line_clears
