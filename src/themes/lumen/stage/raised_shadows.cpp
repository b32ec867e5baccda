/*
 * Turns cell masks and a light position into shadow quads in two stages: a layout stores the dark
 * cells' centres and uploads the raised-cell mask, then a projection places a quad for the centres
 * within reach. The layout only marks the result dirty, so quads move at the next enabled
 * projection. configure comes before both, since it makes the material and the mask texture they
 * use.
 */
#include "themes/lumen/stage/raised_shadows.hpp"

#include <cmath>

#include "engine/render/image.hpp"
#include "engine/render/shader.hpp"
#include "themes/lumen/board_lamps.hpp"

namespace themes::lumen {

namespace {

constexpr std::string_view kRaisedShadows = "themes/lumen/raised_shadows";

}  // namespace

RaisedShadows::RaisedShadows() {
  set_name("RaisedLampShadows");
}

void RaisedShadows::configure(int grid, float step, float cell_size) {
  grid_ = grid;
  step_ = step;
  cell_size_ = cell_size;
  paint_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(kRaisedShadows));
  paint_->set_shader_parameter("max_reach", RAISED_MAX_REACH);
  engine::Image mask;
  mask.width = grid;
  mask.height = grid;
  mask.format = engine::ImageFormat::L8;
  mask.pixels.assign(std::size_t(grid) * std::size_t(grid), 0);
  mask_texture_ = engine::Texture::from_image(std::move(mask));
  // One texel per cell, read as it stands.
  paint_->set_shader_parameter("occupied_cells",
                               engine::ShaderTexture{mask_texture_, engine::TextureFilter::Nearest});
  hide();
}

void RaisedShadows::update_layout(engine::Vector2 origin, std::uint64_t opaque_cells,
                                  std::uint64_t lamp_cells) {
  set_position(origin);
  casters_.clear();
  const int cells = grid_ * grid_;
  std::vector<std::uint8_t> texels(std::size_t(cells), 0);
  // The masks hold 64 bits, so on a larger grid the cells from 64 on stay 0 and cast nothing.
  for (int i = 0; i < cells && i < 64; ++i) {
    const std::uint64_t bit = cell_bit(i);
    if (((opaque_cells | lamp_cells) & bit) != 0) texels[std::size_t(i)] = 255;
    if ((opaque_cells & bit) != 0) {
      // The cell's centre in local units: with 8 cells a side, step 74 and cell size 72, cell 10
      // is column 2, row 1, giving (184, 110).
      casters_.push_back({float(i % grid_) * step_ + cell_size_ / 2.0f,
                          float(i / grid_) * step_ + cell_size_ / 2.0f});
    }
  }
  if (mask_texture_ != nullptr) {
    mask_texture_->update(texels);
    ++mask_uploads_;
  }
  // The light may not have moved since, and without this flag the next projection would return
  // early with the quads still at the old cells.
  dirty_ = true;
}

void RaisedShadows::project(engine::Vector2 global_light_center, bool enabled, float descent) {
  // 1.
  if (!enabled || casters_.empty()) {
    // Only the parent is hidden; the quads and the stored inputs stay, so enabling again with the
    // same input just shows them.
    if (is_visible()) hide();
    return;
  }
  // 2.
  if (!is_visible()) show();
  // 3. A lamp held still costs only this comparison.
  const engine::Transform2D transform = get_global_transform();
  if (!dirty_ && global_light_center == light_center_ && transform == last_transform_ &&
      descent == descent_) {
    return;
  }
  // 4.
  dirty_ = false;
  light_center_ = global_light_center;
  last_transform_ = transform;
  descent_ = descent;
  ++recomputes_;
  // 5.
  const engine::Vector2 s{transform.x.length(), transform.y.length()};
  // Casters and quads are in local units, so the light is brought into them before projecting.
  const engine::Vector2 source = transform.affine_inverse().xform(global_light_center);
  // 6. The mask's grid runs in whole steps, half a gap above and left of cell 0.
  const ShadowProjection projection = shadow_projection(descent, cell_size_);
  if (paint_ != nullptr) {
    paint_->set_shader_parameter("board_origin", transform.origin - s * ((step_ - cell_size_) / 2.0f));
    paint_->set_shader_parameter("board_extent", s * (step_ * float(grid_)));
    paint_->set_shader_parameter("canvas_scale", s.x);
    paint_->set_shader_parameter("light_origin", global_light_center);
    paint_->set_shader_parameter("opacity", projection.opacity);
  }
  // 7. and 8.
  const float q = projection.quad;
  const engine::Vector2 size{q, q};
  int shown = 0;
  for (const engine::Vector2 centre : casters_) {
    // Scales the centre's offset from the light: at a factor of 1.5, a centre 100 units away lands
    // 150 units away.
    const engine::Vector2 footprint = source + (centre - source) * projection.factor;
    // A footprint out of reach takes no quad, so the shown quads fill the pool from the front
    // without gaps.
    if (footprint.distance_to(source) > RAISED_MAX_REACH) continue;
    engine::ColorRect* quad = _quad(shown++);
    const engine::Vector2 corner = footprint - size / 2.0f;
    if (!(quad->get_size() == size)) quad->set_size(size);
    if (!(quad->get_position() == corner)) quad->set_position(corner);
    if (!quad->is_visible()) quad->show();
  }
  // 9.
  for (std::size_t i = std::size_t(shown); i < quads_.size(); ++i) {
    if (quads_[i]->is_visible()) quads_[i]->hide();
  }
  shown_ = shown;
}

// Appends at most one quad, so the index may be no more than one past the pool's end; project
// counts up from 0 and keeps to that.
engine::ColorRect* RaisedShadows::_quad(int index) {
  if (index < int(quads_.size())) return quads_[std::size_t(index)];
  // White and on the default light layer: the Lumen lights reach only the receiver bit.
  engine::ColorRect* quad = make_child<engine::ColorRect>();
  quad->set_mouse_filter(engine::MouseFilter::Ignore);
  quad->set_material(paint_);
  quads_.push_back(quad);
  return quad;
}

}  // namespace themes::lumen
