/*
 * Builds one board cell from a plate, four bevels, a face with a gradient, an outline and a gleam,
 * and restyles it in place. `make_square` creates the tile, then `set_square_geometry` sizes the
 * parts and `set_square_visual` colours them. Both remember a key of their inputs and return early
 * when it is unchanged, so repeated calls are cheap. Each ends by handing the tile to a
 * look-specific styler if one is registered. While drawing, the plate marks the area its face
 * hides.
 */
#include "game/tiles/board_tile.hpp"

#include <algorithm>
#include <initializer_list>
#include <variant>

#include <atomic>

#include "engine/render/canvas_drawing.hpp"
#include "engine/render/gradient.hpp"
#include "game/tiles/tile_face.hpp"
#include "themes/shared/tile_render_color.hpp"

namespace game {

namespace {

// `material_shape_serial`: one count for the whole program, across every game node, never reset.
std::atomic<std::int64_t> g_material_shape_serial{0};

// One set for the whole program, created on first use and empty until `set_tile_stylers` fills it.
TileStylers& stylers() {
  static TileStylers instance;
  return instance;
}

// The parent takes ownership; the returned pointer only observes the part and must not be deleted.
template <class T>
T* add_part(engine::Node& parent, std::unique_ptr<T> part) {
  return parent.add_child(std::move(part));
}

}  // namespace

// Built on the first call and shared by all tiles. It runs from white at the top to grey at the
// bottom, so modulating it with the face colour gives a shaded face.
const std::shared_ptr<engine::Texture>& face_gradient_texture() {
  static const std::shared_ptr<engine::Texture> texture = [] {
    engine::Gradient gradient;
    const float g = FACE_GRADIENT_BOTTOM;
    gradient.stops = {{0.0f, engine::Color(1, 1, 1, 1)}, {1.0f, engine::Color(g, g, g, 1)}};
    return engine::make_gradient_texture(gradient, 8, 32, engine::GradientFill::Linear,
                                         {0.5f, 0.0f}, {0.5f, 1.0f});
  }();
  return texture;
}

// The tile keeps shared pointers to its style boxes, so later changes to `plate_`, `face_style_`
// and `outline_style_` reach the panels without setting the style again; a redraw has to be
// queued.
BoardTile::BoardTile() : engine::Panel() {
  set_name("Square");
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_custom_minimum_size({TILE_CELL_SIZE, TILE_CELL_SIZE});
  set_size({TILE_CELL_SIZE, TILE_CELL_SIZE});
  plate_ = std::make_shared<engine::StyleBoxFlat>();
  set_style(plate_);

  top_ = add_part(*this, std::make_unique<TileFacet>(std::string(TILE_TOP_BEVEL)));
  right_ = add_part(*this, std::make_unique<TileFacet>(std::string(TILE_RIGHT_BEVEL)));
  bottom_ = add_part(*this, std::make_unique<TileFacet>(std::string(TILE_BOTTOM_BEVEL)));
  left_ = add_part(*this, std::make_unique<TileFacet>(std::string(TILE_LEFT_BEVEL)));

  auto face = std::make_unique<TileFace>();
  face->set_name(std::string(TILE_FACE));
  face_style_ = std::make_shared<engine::StyleBoxFlat>();
  face_style_->set_corner_radius_all(BLOCK_FACE_CORNER_RADIUS);
  face_style_->set_border_width_all(0);
  face->set_style(face_style_);
  TileFace* face_part = add_part(*this, std::move(face));
  face_ = face_part;
  face_part_ = face_part;
  // The plate's cover follows the face.
  face_part->item_rect_changed.connect(this, [this] { queue_redraw(); });

  auto gradient = std::make_unique<TileFaceGradient>();
  gradient->set_name(std::string(TILE_GRADIENT_FACE));
  gradient->set_mouse_filter(engine::MouseFilter::Ignore);
  gradient->set_expand_mode(engine::ExpandMode::IgnoreSize);
  gradient->set_stretch_mode(engine::StretchMode::Scale);
  gradient->set_texture(face_gradient_texture());
  TileFaceGradient* gradient_part = add_part(*face_, std::move(gradient));
  gradient_face_ = gradient_part;
  face_part->set_gradient(gradient_part);

  auto outline = std::make_unique<engine::Panel>();
  outline->set_name(std::string(TILE_OUTLINE));
  outline->set_mouse_filter(engine::MouseFilter::Ignore);
  outline_style_ = std::make_shared<engine::StyleBoxFlat>();
  outline_style_->draw_center = false;
  outline->set_style(outline_style_);
  outline_ = add_part(*this, std::move(outline));

  gleam_ = add_part(*this, std::make_unique<TileGleam>(std::string(TILE_GLEAM)));
}

// The rectangle the face is sure to hide on the plate, or nothing as soon as one condition fails.
// A wrong yes would leave a hole in the plate, so doubtful cases count as no cover.
std::optional<BoardTile::PlateCover> BoardTile::face_cover() const {
  const TileFace* face = face_part_;
  if (face == nullptr || face->get_parent() != this || !face->is_visible()) return std::nullopt;
  // Drawn right after the plate, unshaded, opaque, unrotated and unscaled.
  if (face->get_modulate().a < 1 || face->get_material() != nullptr) return std::nullopt;
  if (face->get_z_index() != 0 || !face->is_z_relative() || face->is_draw_behind_parent())
    return std::nullopt;
  const engine::Transform2D t = face->get_transform();
  // An exact comparison is meant: even a slight scale or rotation means the plain rectangle no
  // longer describes the face.
  if (t.x != engine::Vector2(1, 0) || t.y != engine::Vector2(0, 1)) return std::nullopt;
  if (!face->gradient_covers()) return std::nullopt;
  PlateCover cover;
  cover.rect = {t.origin, face->get_size()};
  // The face's clip cuts the gradient to its rounded rect.
  if (face->get_clip_children() != engine::ClipChildren::Off)
    cover.radii = face->get_clip_corner_radii();
  return cover;
}

// Compares against the cover used at the last draw, so changes of the face that leave the covered
// area alone cost no new draw commands.
void BoardTile::refresh_plate_cover() {
  if (face_cover() != plate_cover_) update_draw_commands();
}

void BoardTile::draw_plate() {
  // Stored before drawing, since both the callback below and `refresh_plate_cover` read it.
  plate_cover_ = face_cover();
  const std::shared_ptr<engine::StyleBox>& style = get_style();
  if (!plate_cover_ || !style) {
    Panel::_draw();
    return;
  }
  draw_style_box_adjusted(*style, {{}, get_size()}, [this](engine::RoundedRectCommand& rounded) {
    // Only a plain fill that contains the whole cover is marked. A fill that the face overhangs is
    // drawn unchanged.
    if (rounded.plain_fill() && rounded.rect.encloses(plate_cover_->rect)) {
      rounded.covered_inside = plate_cover_->rect;
      rounded.covered_inside_radii = plate_cover_->radii;
    }
  });
}

// Leaves the face and its gradient alone. A later `set_square_visual` with an unchanged key
// returns early and does not show these parts again.
void BoardTile::hide_block_parts() {
  for (engine::CanvasItem* part : std::initializer_list<engine::CanvasItem*>{
           top_, right_, bottom_, left_, gleam_, outline_}) {
    part->hide();
  }
}

// The plate is made transparent rather than hidden, because it is the tile's own drawing and
// hiding the tile would hide the face as well. With the face's fill clear too, what remains is the
// gradient child.
void BoardTile::show_face_only() {
  hide_block_parts();
  plate_->bg_color = {0.0f, 0.0f, 0.0f, 0.0f};
  plate_->shadow_size = 0;
  plate_->set_border_width_all(0);
  face_style_->bg_color = {0.0f, 0.0f, 0.0f, 0.0f};
}

std::unique_ptr<BoardTile> make_square(engine::Color color, bool solid, const TileLook& look,
                                       float relief_roll) {
  // Raised before use, so the first tile gets 1. The seed wraps after 23 tiles: serial 47 gives 47
  // % 23 = 1.
  const std::int64_t serial = ++g_material_shape_serial;
  auto tile = std::make_unique<BoardTile>();
  tile->material_variant = tile_material_variant(serial);
  // For a roll spread evenly over 0 to 1, about 4.5 % of tiles get the accent.
  tile->relief_accent = relief_roll < 0.045f;
  tile->clay_seed = static_cast<int>(serial % 23);
  // Geometry goes first because the visual step reads the face's size. Variant, accent and seed
  // are set before both, as colour, key and stylers may depend on them.
  set_square_geometry(*tile, solid, 0, look);
  set_square_visual(*tile, color, solid, look);
  return tile;
}

void set_square_geometry(BoardTile& tile, bool solid, int neighbors, const TileLook& look) {
  // Lumen keeps the structural neighbours on the tile for its own lamp shapes.
  if (look.is_lumen()) tile.neighbors = solid ? neighbors : 0;
  // The Lumen neighbours above are stored before this check, so they stay current even when the
  // key, and with it the shape, does not change.
  const int key = tile_geometry_key(solid, neighbors, look);
  if (tile.geometry_key && *tile.geometry_key == key) return;
  tile.geometry_key = key;

  const TileGeometry g = tile_geometry(solid, neighbors, look);
  if (!look.is_lumen()) tile.neighbors = g.neighbors;
  tile.geometry_ = g;

  tile.set_size(g.size);
  tile.plate_->corner_radius = g.plate_radii;
  // The engine's clip also cuts the tile's own drawing, which would swallow Neon's plate glow;
  // there the facets are cut to the corners themselves, which looks the same.
  const bool self_cut = g.clip && solid && look.is_neon();
  tile.set_clip_children(g.clip && !self_cut ? engine::ClipChildren::RoundedRect
                                             : engine::ClipChildren::Off);
  tile.set_clip_corner_radii(g.plate_radii);
  // An empty outline removes the cut of an earlier look, so a tile that leaves Neon does not keep
  // its trimmed bevels.
  tile.top_->set_drawn_outline(self_cut ? g.top_drawn : std::vector<engine::Vector2>{});
  tile.right_->set_drawn_outline(self_cut ? g.right_drawn : std::vector<engine::Vector2>{});
  tile.bottom_->set_drawn_outline(self_cut ? g.bottom_drawn : std::vector<engine::Vector2>{});
  tile.left_->set_drawn_outline(self_cut ? g.left_drawn : std::vector<engine::Vector2>{});

  tile.top_->set_position({0, 0});
  tile.top_->set_size(g.size);
  tile.top_->set_points(g.top);
  tile.right_->set_size(g.size);
  tile.right_->set_points(g.right);
  tile.bottom_->set_size(g.size);
  tile.bottom_->set_points(g.bottom);
  tile.left_->set_size(g.size);
  tile.left_->set_points(g.left);
  tile.gleam_->set_size(g.size);
  tile.gleam_->set_line(g.gleam_from, g.gleam_to);

  tile.face_->set_position(g.face.position);
  tile.face_->set_size(g.face.size);
  tile.face_style_->set_corner_radius_all(g.face_radius);
  // A square face needs no clip; a rounded one must also cut its gradient child, which is a plain
  // rectangle.
  tile.face_->set_clip_children(g.face_radius > 0 ? engine::ClipChildren::RoundedRect
                                                  : engine::ClipChildren::Off);
  tile.face_->set_clip_corner_radii({g.face_radius, g.face_radius, g.face_radius, g.face_radius});
  tile.gradient_face_->set_position({0, 0});
  tile.gradient_face_->set_size(g.face.size);

  tile.outline_->set_position({0, 0});
  tile.outline_->set_size(g.size);
  tile.outline_style_->corner_radius = g.outline_radii;
  tile.outline_style_->border_width = g.outline_border;

  tile.queue_redraw();
  tile.face_->queue_redraw();
  tile.outline_->queue_redraw();

  // Runs last so that a styler can adjust finished standard geometry. It is skipped along with the
  // rest when the key is unchanged.
  const TileGeometryStyler styler = tile_geometry_styler_for(solid, look);
  if (styler != TileGeometryStyler::None && stylers().geometry) {
    stylers().geometry(tile, solid, styler, look);
  }
}

engine::Color tile_render_color(const BoardTile& tile, engine::Color color, const TileLook& look) {
  return themes::tile_render_color(look.relief, tile.relief_accent, color);
}

void set_square_visual(BoardTile& tile, engine::Color color, bool solid, const TileLook& look) {
  // Has to come before the key is built: the relief accent is not a key field and shows there only
  // through the resulting colour.
  if (solid) color = tile_render_color(tile, color, look);
  const TileVisualKey key{color,      solid,    look.toybox,           look.plush,
                          look.glass, look.lux, tile.material_variant, look.look_id};
  // Also skips the stylers. Whoever changes something outside the key must reset `visual_key` to
  // force a repaint, as `transfer_material_variant` does.
  if (tile.visual_key && *tile.visual_key == key) return;
  tile.visual_key = key;

  // Undo whatever a look styler changed last time.
  tile.gradient_face_->set_material(nullptr);
  tile.gradient_face_->set_light_mask(1);
  tile.gradient_face_->set_stretch_mode(engine::StretchMode::Scale);
  tile.gradient_face_->set_position({0, 0});
  tile.gradient_face_->set_size(tile.face_->get_size());
  // Under plush the current texture is kept. Any other look gets the shared gradient back, which
  // clears a fabric left from before.
  if (!look.plush) tile.gradient_face_->set_texture(face_gradient_texture());
  tile.plate_->shadow_core_covered = false;

  const TileShades s = tile_shades(color, solid, look);
  tile.shades_ = s;
  for (engine::CanvasItem* part : std::initializer_list<engine::CanvasItem*>{
           tile.gleam_, tile.face_, tile.gradient_face_, tile.outline_, tile.top_, tile.right_,
           tile.bottom_, tile.left_}) {
    // An empty cell keeps just its plate, which then carries a border in place of the bevels and
    // the face.
    part->set_visible(solid);
  }

  engine::StyleBoxFlat& plate = *tile.plate_;
  plate.bg_color = s.plate;
  plate.shadow_color = s.plate_shadow;
  plate.shadow_size = s.plate_shadow_size;
  if (solid) {
    plate.set_border_width_all(0);
    tile.top_->set_color(s.top);
    tile.left_->set_color(s.left);
    tile.right_->set_color(s.right);
    tile.bottom_->set_color(s.bottom);
    tile.face_style_->bg_color = s.face;
    // The gradient carries the face colour as a tint, so it needs the same value as the face's own
    // fill.
    tile.gradient_face_->set_modulate_color(s.face);
    tile.outline_style_->border_color = s.outline;
    tile.gleam_->set_color(s.gleam);
    tile.gleam_->set_width(GLEAM_WIDTH);
    tile.face_->queue_redraw();
    tile.outline_->queue_redraw();
  } else {
    plate.set_border_width_all(s.plate_border_width);
    plate.border_color = s.plate_border;
  }
  tile.queue_redraw();

  // The styler receives the colour after the relief adjustment, not the one the caller passed in.
  const TileVisualStyler styler = tile_visual_styler_for(solid, look);
  if (styler != TileVisualStyler::None && stylers().visual) {
    stylers().visual(tile, color, solid, styler, look);
  }
}

// The serial of the tile made last, or 0 before the first; reading it does not raise it.
std::int64_t material_shape_serial() {
  return g_material_shape_serial.load();
}

// Only copies the values and marks the cell. The new look appears with the next
// `set_square_visual`, which sees a changed variant through its key; the seed is not in the key,
// hence the reset below.
void transfer_material_variant(const BoardTile& from, BoardTile& to, const TileLook& look) {
  to.material_variant = from.material_variant;
  to.relief_accent = from.relief_accent;
  to.clay_seed = from.clay_seed;
  // The clay paint is seeded when the visual is built, and the ceramic glaze's variation
  // depends on the seed too, so the cell must be built again.
  if (look.clay || look.is_ceramic()) to.visual_key.reset();
}

// Replaces both stylers at once. Tiles that are already built keep their appearance until one of
// their keys changes, so register the stylers before making tiles.
void set_tile_stylers(TileStylers value) {
  stylers() = std::move(value);
}

}  // namespace game
