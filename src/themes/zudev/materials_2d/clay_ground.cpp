/*
 * Lays out pebbles around the board and sways them with the combo's energy. `configure` is the
 * entry point: it stores the motion state, makes the material when first active, calls `rebuild`
 * if the layout's inputs changed, then sets the visible count and renders one pose. While
 * animated, `_process` advances `age_` and renders again through `_render_stones`, which reads the
 * stones, `age_` and `energy_` but changes none of them.
 */
#include "themes/zudev/materials_2d/clay_ground.hpp"

#include <algorithm>
#include <cmath>

#include "engine/os/rng.hpp"
#include "themes/zudev/materials_2d/clay_art.hpp"
#include "themes/zudev/materials_2d/clay_crumbs.hpp"
#include "themes/zudev/theme.hpp"

namespace themes {

namespace {

constexpr float kTau = 6.28318530717958647692f;
constexpr int kFloats = engine::InstancedQuads::kFloatsPerInstance;

// The four-iterator form also compares lengths, so a palette that merely starts with the same
// colours counts as changed.
bool same_colours(const Palette& palette, const std::vector<Color>& pigments) {
  const std::span<const Color> colours = palette.colors();
  return std::equal(colours.begin(), colours.end(), pigments.begin(), pigments.end());
}

}  // namespace

ClayGround::ClayGround() : engine::InstancedQuads("ClayGroundCrumbs") {
  set_quad_size({ClayArt::QUAD, ClayArt::QUAD});
  set_texture(clay_quad_texture());
  set_instance_count(LIMIT);
  set_visible_instance_count(0);
  upload_.assign(std::size_t(LIMIT) * kFloats, 0.0f);
  set_z_index(DRAW_ORDER);
  set_process(false);
}

int ClayGround::visible_for(int combo) {
  const float energy = std::clamp(float(combo) / 50.0f, 0.0f, 1.0f);
  // Combo 0 gives 6, combo 25 gives 6 + 7 = 13, combo 48 gives 6 + 13 = 19 (13.44 rounded);
  // negative combos count as 0.
  return 6 + int(std::lround(14.0f * energy));
}

void ClayGround::configure(bool active, bool animated, int combo, engine::Vector2 extent,
                           engine::Rect2 board_rect, const Palette& palette) {
  // 1 and 2. Hidden, the layer keeps its layout and pose.
  if (is_visible() != active) set_visible(active);
  moving_ = animated;
  energy_ = std::clamp(float(combo) / 50.0f, 0.0f, 1.0f);
  if (!active) {
    // `age_` is left alone, so the drift resumes where it stopped when the layer shows again.
    set_process(false);
    return;
  }
  // The clay art is made the first time the pebbles show, not at every start.
  if (!material_) {
    material_ = ClayArt::paint(0.0f, true);
    set_material(material_);
  }
  // 3. Every look has colours; should a palette ever be empty, the pebbles keep their places
  // and turn the clay surface colour rather than pick from nothing.
  bare_palette_ = palette.empty();
  // Skipping an empty palette also guards the modulo by its size in `rebuild`. The stored inputs
  // stay as they were, so the same palette coming back needs no new layout.
  if (!bare_palette_ && (extent != bounds_ || board_rect != field_ || stones_.empty() ||
                         !same_colours(palette, pigments_))) {
    rebuild(extent, board_rect, palette);
  }
  // 4 to 6.
  set_visible_instance_count(stones_.empty() ? 0 : visible_for(combo));
  set_process(animated);
  // Needed even when `_process` runs: a still layer gets no update, and this call alone puts its
  // pose and colours into the buffer.
  _render_stones();
}

void ClayGround::rebuild(engine::Vector2 extent, engine::Rect2 board_rect,
                         const Palette& palette) {
  ++rebuilds_;
  bounds_ = extent;
  field_ = board_rect;
  pigments_.assign(palette.begin(), palette.end());
  stones_.clear();
  engine::Rng random;
  // Reseeding makes equal inputs give equal layouts. Each stone takes four draws in whichever
  // branch, so a new board rectangle moves the anchors but keeps every scale and phase.
  random.seed(SEED);
  // a + u (b - a): bounds in reverse order still give a value between them.
  const auto between = [&random](float a, float b) { return a + float(random.randf()) * (b - a); };
  const float left = board_rect.position.x, top = board_rect.position.y;
  const float right = board_rect.end().x, bottom = board_rect.end().y;
  for (int i = 0; i < LIMIT; ++i) {
    Stone stone;
    // Regions alternate because the visible count shows a prefix of the list: the first 6 stones
    // put two in each region, all 20 give 7, 7 and 6.
    switch (i % 3) {
      case 0:  // left of the board
        // The max keeps a strip 2 units wide when the board is near the edge: with left = 20 the
        // range is 22 to 24, not 22 to 8.
        stone.p.x = between(22.0f, std::max(24.0f, left - 12.0f));
        stone.p.y = between(top + 10.0f, bottom - 10.0f);
        break;
      case 1:  // right of the board
        stone.p.x = between(right + 12.0f, std::max(right + 14.0f, extent.x - 24.0f));
        stone.p.y = between(top + 10.0f, bottom - 10.0f);
        break;
      default:  // below the board
        stone.p.x = between(35.0f, extent.x - 35.0f);
        stone.p.y = between(bottom + 26.0f, std::min(bottom + 100.0f, extent.y - 120.0f));
        break;
    }
    stone.scale = between(0.055f, 0.12f);
    stone.phase = float(random.randf()) * kTau;
    stone.tint = palette[i % palette.size()];
    stones_.push_back(stone);
  }
}

void ClayGround::_render_stones() {
  // A still layer is posed at time 0, whatever `age_` holds; the phases still give each pebble its
  // own offset and angle.
  const float t = moving_ ? float(age_) : 0.0f;
  const float amplitude = 0.7f + 9.0f * energy_;
  const float sway = 0.05f + 0.7f * energy_;
  const float alpha = 0.70f + 0.18f * energy_;
  for (std::size_t i = 0; i < stones_.size(); ++i) {
    const Stone& stone = stones_[i];
    // The same sine drives the sideways drift and the turn, so a pebble seems to roll as it moves.
    // At full energy it drifts up to 9.7 units and turns up to 0.75 radians either way.
    const float drift = std::sin(0.47f * t + stone.phase);
    const engine::Vector2 at =
        stone.p + engine::Vector2{amplitude * drift,
                                  0.32f * amplitude * std::cos(0.39f * t + stone.phase)};
    const float angle = stone.phase + drift * sway;
    const float c = std::cos(angle) * stone.scale, s = std::sin(angle) * stone.scale;
    const Color tint = bare_palette_ ? ClayTheme::SURFACE : stone.tint;
    float* d = upload_.data() + i * kFloats;
    d[0] = c;
    d[1] = -s;
    d[2] = 0.0f;
    d[3] = at.x;
    d[4] = s;
    d[5] = c;
    d[6] = 0.0f;
    d[7] = at.y;
    d[8] = tint.r;
    d[9] = tint.g;
    d[10] = tint.b;
    d[11] = alpha;
    // No modulo is needed here: i ends at 19, and 19 / 23 is still below 1.
    d[12] = float(i) / float(ClayArt::IDENTITIES);
    // Stays between 0.01 and 0.09 at full energy, so it never turns negative.
    d[13] = 0.05f + 0.04f * energy_ * std::sin(0.5f * t + stone.phase);
    d[14] = 0.0f;
    d[15] = 0.0f;
  }
  set_instance_buffer(upload_);
}

void ClayGround::_process(double delta) {
  // Energy scales the time step, not the total, so a combo change alters the pace without a jump
  // in the pose. At full energy time runs 3.8 times as fast, at most 0.19 s a frame.
  age_ += std::min(std::max(delta, 0.0), STEP_CAP) * (1.0 + 2.8 * double(energy_));
  _render_stones();
}

}  // namespace themes
