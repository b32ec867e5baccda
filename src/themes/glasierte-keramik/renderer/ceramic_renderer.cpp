#include "themes/glasierte-keramik/renderer/ceramic_renderer.hpp"

#include <algorithm>

#include "engine/render/control.hpp"
#include "engine/render/image.hpp"
#include "game/tiles/board_tile.hpp"

namespace themes {

namespace {

struct Materials {
  std::shared_ptr<engine::ShaderMaterial> glaze;
  std::shared_ptr<engine::ShaderMaterial> board_glaze;
  std::shared_ptr<engine::ShaderMaterial> resting_board_glaze;  // never mirrors
  std::shared_ptr<engine::ShaderMaterial> well;
  std::shared_ptr<engine::Shader> tile, board_tile;
  std::shared_ptr<engine::Texture> variants;
};

Materials& materials() {
  static Materials m;
  return m;
}

constexpr engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
// The glaze reaches this far beyond the tile's face on every side.
constexpr float kGlazeOverhang = 5.0f;

// The share of a rectangle on each side outside the square that a rounded box of `radius`
// inset by `inset` paints at full alpha, its edge softened over `soft` either way (a corner
// of that square lies `soft` inside the rounding), a unit to spare.
constexpr float opaque_margin(float extent, float inset, float radius, float soft) {
  return (inset + radius - (radius - soft) * 0.70710678f + 1.0f) / extent;
}
// A board cell's glaze never breaks: its body (36 units from the middle of the 82-unit
// rectangle, rounded by 10, edge 0.7) is opaque, so nothing under it need be drawn.
constexpr float kBoardGlazeMargin = opaque_margin(82.0f, 5.0f, 10.0f, 0.7f);
// The tray is opaque inside its rounding of 26 (edge 0.8): the wall under it is never seen.
constexpr engine::Vector2 kTrayMargin{opaque_margin(614.0f, 0.0f, 26.0f, 0.8f),
                                      opaque_margin(620.0f, 0.0f, 26.0f, 0.8f)};

}  // namespace

void CeramicRenderer::prepare() {
  Materials& m = materials();
  if (m.glaze) return;
  // Unlit: the glaze has its own window light, and no scene light of the play screen reaches it.
  m.tile = engine::Shader::load(TILE);
  m.board_tile = engine::Shader::load(BOARD_TILE);
  m.glaze = std::make_shared<engine::ShaderMaterial>(m.tile);
  m.glaze->set_unshaded(true);
  m.glaze->set_shader_parameter("breakable", 0);
  // The board cells rest in the pieces' program (board cells never break) until a held piece
  // or a clear's light moves them to theirs; they keep `mirrors` at its default while a piece
  // is held, as the warm-up's sample of the board cells builds that program.
  m.board_glaze = m.glaze->duplicate();
  m.board_glaze->set_shader_parameter("mirrors", 0);
  m.board_glaze->set_opaque_inset(
      engine::ShaderMaterial::OpaqueInset{{kBoardGlazeMargin, kBoardGlazeMargin}});
  m.resting_board_glaze = m.board_glaze->duplicate();
  m.well = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(TRAY));
  m.well->set_unshaded(true);
  m.well->set_opaque_inset(engine::ShaderMaterial::OpaqueInset{kTrayMargin});
  m.variants = engine::Texture::from_image(engine::Image::filled(VARIANTS, 1, 0xFFFFFFFFu));
}

bool CeramicRenderer::is_prepared() {
  return materials().glaze != nullptr;
}

const std::shared_ptr<engine::ShaderMaterial>& CeramicRenderer::glaze() {
  return materials().glaze;
}

std::shared_ptr<engine::ShaderMaterial> CeramicRenderer::ghost_glaze() {
  prepare();
  return materials().glaze->duplicate();
}

const std::shared_ptr<engine::ShaderMaterial>& CeramicRenderer::board_glaze() {
  return materials().board_glaze;
}

const std::shared_ptr<engine::ShaderMaterial>& CeramicRenderer::resting_board_glaze() {
  return materials().resting_board_glaze;
}

void CeramicRenderer::choose_board_program(engine::ShaderMaterial& board_glaze) {
  prepare();
  const bool resting = board_glaze.number("mirrors") == 0.0f && board_glaze.number("lit") == 0.0f;
  board_glaze.set_shader(resting ? materials().tile : materials().board_tile);
}

const std::shared_ptr<engine::ShaderMaterial>& CeramicRenderer::well() {
  return materials().well;
}

const std::shared_ptr<engine::Texture>& CeramicRenderer::variant_texture() {
  return materials().variants;
}

engine::Rect2 CeramicRenderer::variant_region(int variation) {
  return {float(((variation % VARIANTS) + VARIANTS) % VARIANTS), 0.0f, 1.0f, 1.0f};
}

int CeramicRenderer::variation(int material_variant, int clay_seed) {
  const int v = (material_variant * 19 + clay_seed * 23) % VARIANTS;
  return v < 0 ? v + VARIANTS : v;
}

void CeramicRenderer::style_tile(game::BoardTile& square, engine::Color tint, bool solid,
                                 float bevel_inset) {
  prepare();
  square.set_clip_children(engine::ClipChildren::Off);
  // The face's rounded clip would cut the glaze's overhang.
  square.face()->set_clip_children(engine::ClipChildren::Off);
  square.plate_style().bg_color = kClear;
  square.plate_style().set_border_width_all(0);
  square.face_style().bg_color = kClear;
  square.face()->set_visible(solid);
  square.gradient_face()->set_visible(solid);
  // Out from the face's inset to 5 units beyond the tile.
  const float push = bevel_inset + kGlazeOverhang;
  const engine::Vector2 face = square.face()->get_size();
  square.gradient_face()->set_position({-push, -push});
  square.gradient_face()->set_size(face + engine::Vector2(2 * push, 2 * push));
  square.gradient_face()->set_texture(variant_texture());
  square.gradient_face()->set_region(
      variant_region(variation(square.material_variant, square.clay_seed)));
  square.gradient_face()->set_material(square.board_index ? board_glaze() : glaze());
  square.gradient_face()->set_modulate_color(tint);
  square.hide_block_parts();
  square.queue_redraw();
  square.face()->queue_redraw();
}

void CeramicRenderer::sync_tray(board::BoardMask mask) {
  prepare();
  if (shadow_ready_ && shadow_board_ == mask) return;
  shadow_board_ = mask;
  shadow_ready_ = true;
  std::vector<int> rows(8);
  for (int y = 0; y < 8; ++y) rows[std::size_t(y)] = int((mask >> (8 * y)) & 0xFFu);
  well()->set_shader_parameter("occupied_rows", std::move(rows));
}

void CeramicRenderer::clear_light(engine::Vector2 origin, float strength,
                                  std::shared_ptr<engine::Tween> tween) {
  prepare();
  if (light_tween_ && light_tween_->is_valid()) light_tween_->kill();
  for (const auto* m : {&board_glaze(), &resting_board_glaze(), &well()})
    (*m)->set_shader_parameter("clear_light_origin", origin);
  light_tween_ = std::move(tween);
  if (!light_tween_) return;
  light_tween_->tween_method<float>(
      [strength](float a) {
        const engine::Vector2 light{a, strength * (1.0f - a)};
        // Without light the glazes draw with their programs that leave it out.
        const int lit = light.y != 0.0f ? 1 : 0;
        // Every cell shows the light, mirrored or not, from the frame it starts: the cells'
        // dressing was settled before this frame's tweens ran.
        for (const auto* m : {&board_glaze(), &resting_board_glaze(), &well()}) {
          (*m)->set_shader_parameter("clear_light", light);
          (*m)->set_shader_parameter("lit", lit);
        }
        choose_board_program(*board_glaze());
        choose_board_program(*resting_board_glaze());
      },
      0.0f, 1.0f, CLEAR_LIGHT_TIME);
}

engine::ShaderVec4 CeramicRenderer::mirror_bounds(int count, float half_cell, float height) const {
  // As the glaze shader places and softens the mirrored squares, a 64th of a cell to spare for
  // its rounding.
  const engine::Vector2 shift = engine::Vector2(0.08f, 1.1f) * height;
  const float reach = half_cell + 0.06f + 0.30f * height + 1.0f / 64.0f;
  engine::Vector2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
  for (int i = 0; i < count; ++i) {
    const engine::Vector2 c = reflection_centers_[std::size_t(i)] + shift;
    low = {std::min(low.x, c.x), std::min(low.y, c.y)};
    high = {std::max(high.x, c.x), std::max(high.y, c.y)};
  }
  return {low.x - reach, low.y - reach, high.x + reach, high.y + reach};
}

void CeramicRenderer::sync_reflection(const Reflection& r, const ScreenPoint& screen_point) {
  if (!is_prepared()) return;
  engine::ShaderMaterial& m = *board_glaze();
  const auto clear = [this, &m] {
    if (reflection_count_ > 0) {
      reflection_count_ = 0;
      m.set_shader_parameter("piece_count", 0);
      m.set_shader_parameter("mirrors", 0);
      choose_board_program(m);
    }
    mirror_reach_.reset();
  };
  if (r.piece == nullptr || r.offsets == nullptr || !screen_point) {
    clear();
    return;
  }
  const std::optional<engine::Vector2> origin = screen_point({0.0f, 0.0f});
  const std::optional<engine::Vector2> corner = screen_point({r.cell_size, r.cell_size});
  const std::optional<engine::Vector2> held = screen_point(r.held_center);
  // While the viewport has no area nothing can be measured: the last image stays.
  if (!origin || !corner || !held) return;
  const engine::Vector2 cell = *corner - *origin;
  if (!(cell.x > 0.0f) || !(cell.y > 0.0f)) return;
  const int count = std::min(int(r.offsets->size()), MAX_REFLECTION_CELLS);
  const engine::Vector2 scale = r.piece->get_scale();
  const engine::Vector2 pivot = r.piece->get_pivot_offset();
  const engine::Vector2 correction = pivot * (engine::Vector2(1.0f, 1.0f) - scale);
  const float half = r.cell_size * 0.5f;
  for (int i = 0; i < count; ++i) {
    const board::Cell offset = (*r.offsets)[std::size_t(i)];
    const engine::Vector2 local{float(offset.x) * r.step + half, float(offset.y) * r.step + half};
    const engine::Vector2 at = r.piece->get_position() + correction + local * scale;
    if (const std::optional<engine::Vector2> p = screen_point(at)) {
      reflection_centers_[std::size_t(i)] = *p / cell;
    }
  }
  const float half_cell = 0.48f * scale.x;
  const float height = float(0.26 + 0.36 * std::clamp(r.progress, 0.0, 1.0));
  // The light measures in cells too, on every cell.
  for (engine::ShaderMaterial* glaze : {&m, resting_board_glaze().get()})
    glaze->set_shader_parameter("cell_uv", cell);
  m.set_shader_parameter("piece_center", *held / cell);
  m.set_shader_parameter("piece_extent", r.piece->get_size() * scale / (2.0f * r.cell_size));
  m.set_shader_parameter("piece_half", half_cell);
  m.set_shader_parameter("piece_cells", std::vector<engine::Vector2>(reflection_centers_.begin(),
                                                                     reflection_centers_.end()));
  m.set_shader_parameter("piece_tint", r.tint);
  m.set_shader_parameter("piece_height", height);
  const engine::ShaderVec4 bounds = mirror_bounds(count, half_cell, height);
  m.set_shader_parameter("mirror_bounds", bounds);
  cell_uv_ = cell;
  mirror_reach_ = count > 0 ? std::optional(bounds) : std::nullopt;
  if (count != reflection_count_) {
    reflection_count_ = count;
    m.set_shader_parameter("piece_count", count);
    m.set_shader_parameter("mirrors", count > 0 ? 1 : 0);
    choose_board_program(m);
  }
}

void CeramicRenderer::dress_board_cells(const engine::Control& board,
                                        std::span<game::BoardTile* const> cells,
                                        const ScreenPoint& screen_point) const {
  if (!is_prepared()) return;
  const Materials& m = materials();
  // From the board's canvas into the game node's coordinates, where the screen points are taken.
  const engine::Transform2D to_game =
      board.get_transform() * board.get_global_transform().affine_inverse();
  for (game::BoardTile* cell : cells) {
    if (cell == nullptr || !cell->gradient_face()) continue;
    engine::TextureRect& face = *cell->gradient_face();
    const std::shared_ptr<engine::Material>& worn = face.get_material();
    if (worn != m.board_glaze && worn != m.resting_board_glaze) continue;  // another look's
    bool reached = false;
    if (mirror_reach_) {
      // The glaze's rectangle on the screen in cells, as the shader measures them, a quarter
      // cell to spare; a cell that cannot be placed wears the mirroring glaze.
      const engine::Transform2D to_screen = to_game * face.get_global_transform();
      const std::optional<engine::Vector2> a = screen_point(to_screen.xform({0.0f, 0.0f}));
      const std::optional<engine::Vector2> b = screen_point(to_screen.xform(face.get_size()));
      reached = !a || !b || !(cell_uv_.x > 0.0f) || !(cell_uv_.y > 0.0f);
      if (!reached) {
        const engine::Vector2 low =
            engine::Vector2(std::min(a->x, b->x), std::min(a->y, b->y)) / cell_uv_;
        const engine::Vector2 high =
            engine::Vector2(std::max(a->x, b->x), std::max(a->y, b->y)) / cell_uv_;
        const engine::ShaderVec4& r = *mirror_reach_;
        reached = high.x + 0.25f >= r[0] && high.y + 0.25f >= r[1] && low.x - 0.25f <= r[2] &&
                  low.y - 0.25f <= r[3];
      }
    }
    const std::shared_ptr<engine::ShaderMaterial>& wear =
        reached ? m.board_glaze : m.resting_board_glaze;
    if (worn != wear) face.set_material(wear);
  }
}

}  // namespace themes
