// The clay view's short-lived effects: every cleared block pressed and sunk into its cell with
// a puddle stain left behind, and the small clay crumbs thrown by clears, placements and combo
// marks. Crumbs follow from their seed and cell alone, so a clear looks the same every time.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render3d/camera_3d.hpp"
#include "game/tiles/board_tile.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "themes/zudev/view/clay_surface.hpp"
#include "themes/zudev/view/clay_view.hpp"

namespace themes {
namespace {

// Longest step the crumbs' motion takes in one frame. Their ages follow the clock instead, so a
// slow frame shortens a flight but doesn't lengthen a crumb's life.
constexpr float kCrumbStep = 0.05f;
constexpr float kGravity = 6.5f;
constexpr float kBounce = 0.12f;
constexpr float kSlide = 0.65f;
// Height crumbs land on away from the board; over the board, board_height gives it.
constexpr float kGround = -0.20f;
constexpr float kStainFade = 5.5f;

// Smoothstep from 0 at a to 1 at b, flat outside that range. The callers keep b above a; equal
// edges would divide by zero. smooth(0.12, 0.98, 0.55) has t = 0.5 and gives 0.5.
float smooth(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

int ClayView::_form_of(int cell) const {
  engine::Control* square = game->cell_square(cell);
  const auto* tile = dynamic_cast<const game::BoardTile*>(square);
  const int seed = tile ? tile->clay_seed : 0;
  // The remainder keeps the sign of the seed in C++, so FORM_COUNT is added and the remainder
  // taken again: a seed of -1 gives the last form, FORM_COUNT - 1. A cell whose square is no
  // BoardTile counts as seed 0.
  return ((seed % FORM_COUNT) + FORM_COUNT) % FORM_COUNT;
}

void ClayView::begin_clear(const board::ClearResult& clear_result) {
  // 1.
  ++debug_clear_events;
  const std::vector<int>& cells = clear_result.indices;
  if (cells.empty()) return;
  const bool reduced = game->reduced_motion();
  // 2. The game's clear result always carries the placement's colour.
  const engine::Color pigment = clear_result.placement_tint;
  // 3.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int cell = cells[i];
    const int variant = _form_of(cell);
    engine::MeshNode3D* body = nullptr;
    if (engine::Control* square = game->cell_square(cell)) {
      if (auto bound = models.find(square->get_instance_id().value); bound != models.end()) {
        body = bound->second.node;
        // Dropping the entry hands the body over to the effect, which frees it when its life ends.
        // Were it left in the map, models would go on pointing at a freed node.
        models.erase(bound);
      }
    }
    // No body was bound to the square, so one is made in its place. The height cancels the form's
    // lower bound: with a bottom at -0.30 it is 0.315, which puts the lowest point at 0.015.
    if (body == nullptr) {
      body = world->make_child<engine::MeshNode3D>("Clearing");
      const float bottom = bounds[static_cast<std::size_t>(variant)].position.y;
      body->set_transform(engine::Transform3D(engine::Basis::from_scale({1, 1, 1.06f}),
                                              screen_point(game->cell_center(cell), 0.015f - bottom)));
    }
    body->set_mesh(forms[static_cast<std::size_t>(variant)]);
    auto material = paint(variant, game->placed_color(cell));
    material->set_shader_parameter("clear_pigment", pigment);
    material->set_shader_parameter("clear_board_colour", board_colour);
    body->set_material(material);
    body->show();
    body->set_extra_cull_margin(1.0f);
    body->set_vertex_reach(0.25f);  // the clear's slump and spread
    ClayViewEffect effect;
    effect.body = body;
    // _tick_effects works out the sinking from this resting place on every frame, so nothing adds
    // up from frame to frame.
    effect.base_position = body->get_position();
    effect.variant = variant;
    effect.tint = pigment;
    effect.cell = cell;
    // The start may lie ahead of the clock, which staggers the cells at half the game's own delay.
    // Until then _tick_effects shows the body but leaves it unpressed.
    effect.start = clock + 0.5f * game->clear_cell_delay(clear_result, cell);
    effect.life = reduced ? 0.125f : CLEAR_LIFE;
    effects.push_back(effect);
    // Seven crumbs for each of the first 40 cells, leaving 0.12, 0.22 or 0.32 after the cell's
    // start. Seeds step by 11 a cell, so cells never share one: cell 3 uses 33 to 39, cell 4
    // starts at 44.
    if (!reduced && i < 40) {
      for (int k = 0; k < 7; ++k)
        _emit_crumb(cell, pigment, 11 * cell + k, effect.start + 0.12f + 0.10f * float(k % 3));
    }
  }
}

void ClayView::emit_spray(const std::vector<int>& indices, engine::Color tint) {
  if (indices.empty()) return;
  const int count = static_cast<int>(indices.size());
  // One cell gives 19 crumbs, nine give 75, and ten or more reach the limit of 80. The crumbs go
  // round the cells in turn, and the remainder needs the check above for an empty list.
  const int n = std::min(80, 12 + 7 * count);
  for (int i = 0; i < n; ++i) _emit_crumb(indices[std::size_t(i % count)], tint, i, clock);
}

void ClayView::_emit_crumb(int index, engine::Color tint, int seed, float start) {
  // 1.
  if (static_cast<int>(crumbs.size()) >= MAX_CRUMBS) return;
  // 2 to 5.
  const float s = 0.038f + 0.019f * float((13 * seed + index) % 6);
  // 2.399 radians is about the golden angle, so successive seeds point in well-spread directions
  // instead of lining up.
  const float a = 2.399f * float(seed) + float(index);
  const engine::Vector2 d{std::cos(a), std::sin(a)};
  const float v = 0.65f + 0.21f * float(seed % 6);
  ClayViewCrumb crumb;
  crumb.position = screen_point(game->cell_center(index) + d * (24.0f + float(seed % 7)),
                                0.22f + 0.025f * float(seed % 5));
  // 6.
  crumb.size = {s, 0.70f * s, 1.18f * s};
  crumb.angle = a;
  crumb.start = start;
  crumb.tint = tint;
  crumb.life = 0.90f + 0.08f * float(seed % 5);
  crumb.velocity = {d.x * v, 0.35f + 0.17f * float(seed % 5), d.y * v};
  // 7.
  crumbs.push_back(crumb);
  ++debug_crumbs_emitted;
}

void ClayView::emit_combo_crumbs(engine::Vector2 point, engine::Color tint) {
  for (int i = 0; i < 6; ++i) {
    if (static_cast<int>(crumbs.size()) >= MAX_CRUMBS) return;
    const float a = float(i) * 2.0f * std::numbers::pi_v<float> / 6.0f;
    const engine::Vector2 d{std::cos(a), std::sin(a)};
    const float s = 0.035f + 0.01f * float(i % 3);
    ClayViewCrumb crumb;
    crumb.combo = true;
    crumb.position = screen_point(point + d * 12.0f, -0.06f);
    crumb.size = {s, 0.7f * s, s};
    crumb.angle = a;
    crumb.start = clock;
    crumb.life = 0.55f + 0.04f * float(i % 3);
    crumb.tint = tint;
    crumb.velocity = {0.5f * d.x, 0.4f, 0.5f * d.y};
    crumbs.push_back(crumb);
  }
}

void ClayView::_tick_effects(float delta) {
  // Runs backwards, so that erasing an entry moves only those already visited.
  for (int e = static_cast<int>(effects.size()) - 1; e >= 0; --e) {
    ClayViewEffect& effect = effects[std::size_t(e)];
    // 1 and 2.
    const float age = clock - effect.start;
    effect.body->show();
    if (age >= effect.life) {
      effect.body->queue_free();
      effects.erase(effects.begin() + e);
      continue;
    }
    // 3.
    if (age < 0.0f) continue;
    // 4.
    const float p = std::clamp(age / effect.life, 0.0f, 1.0f);
    const auto& material = effect.body->get_material();
    // The pressure rises to 0.35 at half the life and is back at 0 when the body goes.
    material->set_shader_parameter("press", 0.35f * std::sin(std::numbers::pi_v<float> * p));
    material->set_shader_parameter("clear_amount", smooth(0.12f, 0.98f, p));
    material->set_shader_parameter("clear_board_mix", 0.25f * smooth(0.65f, 1.0f, p));
    // 5.
    const float height = bounds[std::size_t(effect.variant)].size.y;
    engine::Vector3 at = effect.base_position;
    at.y -= 0.10f * height * smooth(0.58f, 1.0f, p);
    effect.body->set_position(at);
    // 6.
    if (!effect.stamped && p > 0.16f) {
      // Laid once per body, while the body still covers the cell. The fade time is the body's end,
      // so the puddle begins to fade only when the body has gone.
      ClayViewStain stain;
      stain.point = {at.x, at.z};
      stain.tint = effect.tint;
      stain.variant = effect.variant;
      stain.time = clock;
      stain.fade_time = effect.start + effect.life;
      stain.radius = 0.76f + 0.045f * float(effect.cell % 5);
      _lay_stain(effect.cell, stain);
      effect.stamped = true;
    }
  }
  _tick_crumbs(std::min(delta, kCrumbStep));
}

void ClayView::_lay_stain(int cell, const ClayViewStain& stain) {
  if (stains.contains(cell)) {
    // The map and the order must hold the same cells, since _tick_stains looks up each ordered
    // cell with at(). An unchanged order also spares it placing the tiles anew.
    stains[cell] = stain;  // the cell keeps its place in the order
    return;
  }
  stains.emplace(cell, stain);
  stain_order.push_back(cell);
}

void ClayView::_tick_crumbs(float dt) {
  int n = 0;
  const engine::Rect2 board =
      engine::Rect2{game->board_position(), {590, 590}}.grow(8.0f);
  for (int c = static_cast<int>(crumbs.size()) - 1; c >= 0; --c) {
    ClayViewCrumb& crumb = crumbs[std::size_t(c)];
    // 1.
    const float age = clock - crumb.start;
    if (age >= crumb.life) {
      crumbs.erase(crumbs.begin() + c);
      continue;
    }
    if (age < 0.0f) continue;
    // 2.
    crumb.velocity.y -= kGravity * dt;
    crumb.position = crumb.position + crumb.velocity * dt;
    // 3 and 4.
    const bool over_board = std::abs(crumb.position.x) < 4.85f && std::abs(crumb.position.z) < 5.0f;
    // Half the crumb's height is added because its position is its middle.
    const float floor = (over_board ? board_height({crumb.position.x, crumb.position.z}) : kGround) +
                        crumb.size.y * 0.5f;
    if (crumb.position.y < floor) {
      crumb.position.y = floor;
      // A fall at -2.0 rebounds at 0.24; a crumb already rising when it is lifted to the floor
      // gets 0, not a push downwards.
      crumb.velocity.y = std::max(0.0f, -kBounce * crumb.velocity.y);
      crumb.velocity.x *= kSlide;
      crumb.velocity.z *= kSlide;
    }
    // 5.
    const float f = 1.0f - smooth(0.60f, 1.0f, age / crumb.life);
    // 6. Combo crumbs vanish while they fly over the board.
    if (crumb.combo) {
      const engine::Vector2 pixel = camera->project_position(crumb.position);
      // Back from viewport pixels to layout units, in which the board's rectangle is given. A
      // skipped crumb has already moved this frame, so it shows again once it leaves the board.
      const engine::Vector2 layout = pixel / render_scale - engine::Vector2{BLEED, BLEED};
      if (board.has_point(layout)) continue;
    }
    // 7.
    const engine::Basis rotation = engine::Basis::from_axis_angle({0, 1, 0}, crumb.angle + 2.0f * age) *
                                   engine::Basis::from_axis_angle({1, 0, 0}, 1.8f * age) *
                                   engine::Basis::from_axis_angle({0, 0, 1}, 0.8f * age);
    const engine::Basis shaped = engine::Basis::from_scale(crumb.size * f) * rotation;
    // n counts only the crumbs drawn, so the instances stay packed from 0 whichever crumbs are
    // waiting or hidden.
    crumb_instances->set_instance_transform(n, engine::Transform3D(shaped, crumb.position));
    crumb_instances->set_instance_color(n, crumb.tint);
    ++n;
  }
  crumb_instances->set_visible_instance_count(n);
}

void ClayView::_tick_stains() {
  // 1.
  if (stains.empty()) {
    if (stain_node->is_visible()) stain_node->hide();
    stain_node->set_visible_instance_count(0);
    stain_source_keys.clear();
    return;
  }
  // 2.
  engine::Image& image = stain_image();
  // Everything is cleared first, so a cell whose stain has expired keeps no opacity from the last
  // frame.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 8; ++x) image.set_float_pixel(x, y, {0, 0, 0, 0});
  // 3.
  for (auto it = stain_order.begin(); it != stain_order.end();) {
    const ClayViewStain& stain = stains.at(*it);
    if (clock > stain.fade_time + kStainFade) {
      stains.erase(*it);
      it = stain_order.erase(it);
      continue;
    }
    // The image stacks three 8 x 8 blocks, one texel a cell in each: colour and opacity, then
    // place, radius and growth, then form and late fade. Cell 19 is column 3, row 2, and writes
    // (3, 2), (3, 10) and (3, 18).
    const int x = *it % 8, y = *it / 8;
    const float age = clock - stain.time;
    const auto linear = [this](float c) { return compatibility_renderer ? c : engine::Color::srgb_to_linear(c); };
    // Reaches 0 just when the check above removes the stain, so it doesn't vanish with a jump.
    const float opacity = 1.0f - smooth(stain.fade_time, stain.fade_time + kStainFade, clock);
    image.set_float_pixel(x, y, {linear(stain.tint.r), linear(stain.tint.g), linear(stain.tint.b), opacity});
    image.set_float_pixel(x, y + 8, {stain.point.x, stain.point.y, stain.radius, smooth(0.01f, 0.225f, age)});
    image.set_float_pixel(x, y + 16, {float(stain.variant), 0.985f * smooth(stain.fade_time, stain.fade_time + 3.0f, clock), 0, 0});
    ++it;
  }
  // 4.
  if (stains.empty()) {
    stain_node->hide();
    stain_node->set_visible_instance_count(0);
    stain_source_keys.clear();
    return;
  }
  if (!stain_node->is_visible()) stain_node->show();
  // 5.
  if (stain_order != stain_source_keys) {
    stain_source_keys = stain_order;
    std::vector<int> tiles;
    for (int cell : stain_order) {
      const int column = cell % 8, row = cell / 8;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          // Stains spill into neighbouring cells, so each one claims a 3 x 3 block on a 10 x 10
          // grid with a border of one cell round the board. Cell 0 reaches tile 0 and cell 63
          // reaches tile 99, within the 100 instances set aside. Tiles shared by neighbours are
          // kept once, so they aren't drawn twice.
          const int tile = (row + dy + 1) * 10 + (column + dx + 1);
          if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) tiles.push_back(tile);
        }
    }
    for (std::size_t j = 0; j < tiles.size(); ++j) {
      // Undoes the border's shift: tile 0 is column -1, row -1, and tile 99 is column 8, row 8.
      const engine::Vector3 centre = cell_centre(tiles[j] % 10 - 1, tiles[j] / 10 - 1);
      stain_node->set_instance_transform(int(j), engine::Transform3D::from_translation({centre.x, 0, centre.z}));
      stain_node->set_instance_custom_data(int(j), {centre.x, centre.z, 0, 0});
    }
    stain_node->set_visible_instance_count(static_cast<int>(tiles.size()));
  }
}

}  // namespace themes
