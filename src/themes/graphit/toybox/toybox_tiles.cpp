#include "themes/graphit/toybox/toybox_tiles.hpp"

#include <optional>

#include "engine/render/canvas_item.hpp"
#include "engine/time/tween.hpp"
#include "themes/graphit/toybox/toybox_art.hpp"
#include "themes/graphit/toybox_rules.hpp"

namespace themes::toybox {

namespace {

constexpr float kCell = 72.0f;
constexpr float kArtOverhang = 3.0f;  // the art covers 78 x 78 over the 72 cell
constexpr float kContactRadius = 9.0f;

// Whether the art hides the core of the tile's contact shadow: the core, rest or pressed, lies
// inside the art's opaque rounded square at the board's and the tray's sizes while the opaque
// art lies over the whole cell.
bool art_covers_core(const game::BoardTile& tile) {
  const std::optional<game::TileVisualKey>& key = tile.visual_key;
  if (!key || !key->visual_toybox || !key->visual_solid || key->visual_color.a < 1.0f)
    return false;
  const engine::Panel* face = tile.face();
  const engine::TextureRect* art = tile.gradient_face();
  const engine::Vector2 unit{1, 1};
  const bool opaque = face->get_modulate().a >= 1.0f && art->get_modulate().a >= 1.0f &&
                      art->get_self_modulate().a >= 1.0f;
  return opaque && face->is_visible() && art->is_visible() &&
         face->get_position() == engine::Vector2{} && face->get_size() == tile.get_size() &&
         face->get_scale() == unit && art->get_scale() == unit &&
         art->get_position() == -unit * kArtOverhang &&
         art->get_size() == tile.get_size() + unit * (2 * kArtOverhang);
}

void refresh_core_cover(game::BoardTile& tile) {
  const bool covered = art_covers_core(tile);
  engine::StyleBoxFlat& plate = tile.plate_style();
  if (plate.shadow_core_covered == covered) return;
  plate.shadow_core_covered = covered;
  tile.queue_redraw();
}

void apply_contact(game::BoardTile& tile, const ContactShadow& shadow) {
  engine::StyleBoxFlat& plate = tile.plate_style();
  plate.shadow_color = shadow.color;
  plate.shadow_offset = shadow.offset;
  plate.shadow_size = shadow.size;
  tile.queue_redraw();
  refresh_core_cover(tile);
}

engine::Rect2 grown(const engine::Rect2& box, float by) {
  return {box.position - engine::Vector2{by, by}, box.size + engine::Vector2{2 * by, 2 * by}};
}

}  // namespace

void ToyboxTiles::style_geometry(game::BoardTile& tile) {
  tile.set_size({kCell, kCell});
  // The art overhangs the cell into the gap; nothing may cut it.
  tile.set_clip_children(engine::ClipChildren::Off);
  engine::Panel* face = tile.face();
  face->set_position({0, 0});
  face->set_size(tile.get_size());
  face->set_clip_children(engine::ClipChildren::Off);
  face->set_clip_contents(false);
  // The cell's geometry lays its art out to the cell again: the art keeps its overhang, or a
  // block drawn again in its cell would stand 6 px smaller than its neighbours.
  engine::TextureRect* art = tile.gradient_face();
  art->set_position({-kArtOverhang, -kArtOverhang});
  art->set_size(face->get_size() + engine::Vector2{2 * kArtOverhang, 2 * kArtOverhang});
  refresh_core_cover(tile);
}

void ToyboxTiles::style_tile(game::BoardTile& tile, engine::Color tint) {
  tile.hide_block_parts();
  engine::StyleBoxFlat& plate = tile.plate_style();
  plate.bg_color = {0, 0, 0, 0};
  plate.set_border_width_all(0);
  plate.set_corner_radius_all(kContactRadius);
  apply_contact(tile, contact_shadow(0.0f));

  engine::Panel* face = tile.face();
  face->set_clip_children(engine::ClipChildren::Off);
  face->set_clip_contents(false);
  tile.face_style().bg_color = {0, 0, 0, 0};
  face->queue_redraw();

  engine::TextureRect* art = tile.gradient_face();
  art->set_material(ToyboxArt::tile_material());
  art->set_texture(ToyboxArt::block_texture(tint));
  art->set_stretch_mode(engine::StretchMode::KeepAspectCentered);
  art->set_position({-kArtOverhang, -kArtOverhang});
  art->set_size(face->get_size() + engine::Vector2{2 * kArtOverhang, 2 * kArtOverhang});
  art->set_modulate_color(ToyboxArt::block_modulate(tint));
  refresh_core_cover(tile);
}

void ToyboxTiles::contact_press(float amount, game::BoardTile& tile) {
  if (!tile.visual_key || !tile.visual_key->visual_toybox || !tile.visual_key->visual_solid) return;
  apply_contact(tile, contact_shadow(amount));
}

std::shared_ptr<engine::Tween> ToyboxTiles::settle(game::BoardTile& tile, float impact_strength) {
  game::BoardTile* t = &tile;
  t->set_pivot_offset(SETTLE_PIVOT);
  t->set_scale(landing_scale(impact_strength));
  const float depth = settle_depth(impact_strength);
  contact_press(depth, *t);
  const auto scale_of = [t] { return t->get_scale(); };
  const auto set_scale = [t](Vector2 s) { t->set_scale(s); };
  const auto press = [t](float a) { contact_press(a, *t); };
  auto tween = engine::create_tween(*t);
  tween
      ->tween_property<Vector2>(scale_of, set_scale, settle_stretch(impact_strength), SETTLE_BOUNCE)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  tween->parallel()
      .tween_method<float>(press, depth, 0.18f * depth, SETTLE_BOUNCE)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  tween->tween_property<Vector2>(scale_of, set_scale, Vector2{1, 1}, SETTLE_RETURN)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  tween->parallel()
      .tween_method<float>(press, 0.18f * depth, 0.0f, SETTLE_RETURN)
      .set_trans(engine::Transition::Quad)
      .set_ease(engine::Ease::Out);
  return tween;
}

void ToyboxTiles::draw_projection(engine::CanvasItem& canvas, std::span<const engine::Rect2> boxes,
                                  engine::Color tint) {
  if (boxes.empty()) return;
  engine::StyleBoxFlat lip;
  lip.set_corner_radius_all(10);
  lip.set_border_width_all(3);
  lip.border_color = tint.darkened(0.28f);
  lip.bg_color = tint.lightened(0.10f).with_alpha(0.32f);
  lip.shadow_size = 0;
  // The lip's tint reaches a pixel under its opaque border, whose core covers the tint's edge:
  // drawn apart and unsmoothed, the tint gives the same pixels without its fringe strip.
  engine::StyleBoxFlat tint_fill;
  tint_fill.set_corner_radius_all(8);
  tint_fill.bg_color = lip.bg_color;
  tint_fill.anti_aliasing = false;
  tint_fill.shadow_size = 0;
  lip.draw_center = false;
  engine::StyleBoxFlat inset;
  inset.draw_center = false;
  inset.set_corner_radius_all(7);
  inset.set_border_width_all(2);
  inset.border_color = tint.lerp({1, 1, 1, 1}, 0.76f).with_alpha(0.94f);
  inset.shadow_size = 0;
  const std::shared_ptr<engine::Texture> art = ToyboxArt::block_texture(tint);
  const engine::Color art_colour = ToyboxArt::block_modulate(tint).with_alpha(0.60f);
  // Boxes are cells a gap apart and each mark stays inside its own box's lip, so the lips, the
  // arts and the rims go in three runs (three draws) instead of alternating box by box.
  for (const engine::Rect2& box : boxes) {
    canvas.draw_style_box(tint_fill, grown(box, -1.5f));
    canvas.draw_style_box(lip, grown(box, 0.5f));
  }
  for (const engine::Rect2& box : boxes) {
    canvas.draw_texture_rect(art, grown(box, -2.0f), false, art_colour);
  }
  for (const engine::Rect2& box : boxes) canvas.draw_style_box(inset, grown(box, -3.0f));
}

}  // namespace themes::toybox
