/*
 * Shows the margin snake by copying the walk's state into child nodes: instanced quads for the
 * squares and a picture for the heart, with dust drawn by the node itself. Setup supplies the
 * walk's spacing and the materials, layout sizes the instances, and advancing runs the walk each
 * frame. Counters kept from the walk tell when its graph or squares changed, so the instances are
 * not rewritten on frames without a change.
 */
#include "themes/bleistift/view/margin_snake.hpp"

#include "engine/render/shader.hpp"
#include "themes/art/bleistift/pencil_art.hpp"

namespace themes {

MarginSnake::MarginSnake() {
  set_name("MarginSnake");
  set_z_index(Z);
  set_z_as_relative(false);
  material_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(PencilArt::SNAKE));
  material_->set_shader_parameter("clearance", pencil::SNAKE_CLEARANCE);
  auto squares = std::make_unique<engine::InstancedQuads>();
  squares->set_name("SnakeSquares");
  squares->set_quad_size({SPACING, SPACING});
  squares->set_texture(PencilArt::blank());
  squares->set_material(material_);
  squares->set_visible_instance_count(0);
  // The node tree owns the child from here on; the member is a plain pointer to it.
  squares_ = add_child(std::move(squares));
  // A picture rather than a plain rectangle, so the heart ink has UV across it.
  auto heart = std::make_unique<engine::TextureRect>();
  heart->set_name("SnakeHeart");
  heart->set_texture(PencilArt::blank());
  heart->set_expand_mode(engine::ExpandMode::IgnoreSize);
  heart->set_stretch_mode(engine::StretchMode::Scale);
  heart->set_mouse_filter(engine::MouseFilter::Ignore);
  heart->set_size({2.0f * SPACING, 1.9f * SPACING});
  heart->hide();
  heart_ = add_child(std::move(heart));
}

void MarginSnake::setup(std::shared_ptr<engine::Texture> masks,
                        std::shared_ptr<engine::Texture> contacts, float cell_spacing,
                        std::shared_ptr<engine::ShaderMaterial> heart_ink) {
  // This is a fresh walk without any open squares, so layout has to follow before a snake can
  // appear.
  walk_ = pencil::SnakeWalk(0x5AA4E, cell_spacing);
  material_->set_shader_parameter("graphite_masks", PencilArt::sampled(masks));
  material_->set_shader_parameter("eraser_contacts", PencilArt::sampled(contacts));
  heart_ink_ = std::move(heart_ink);
  heart_->set_material(heart_ink_);
}

void MarginSnake::layout(const engine::Rect2& grid_layout, int side_cells,
                         const engine::Rect2& tray) {
  walk_.layout(grid_layout, side_cells, tray);
  // The walk counts its rebuilds; an unchanged count means the snake is still running and must
  // stay visible.
  if (walk_.layouts_built() == built_layouts_) return;
  built_layouts_ = walk_.layouts_built();
  // Room enough for the longest list: the walk keeps its body one short of the open squares, which
  // leaves a place for the square just left.
  squares_->set_instance_count(walk_.walkable_count());
  squares_->set_visible_instance_count(0);
  material_->set_shader_parameter("board_cells", walk_.side_cells());
  heart_->hide();
  queue_redraw();
}

void MarginSnake::advance(int combo, double delta) {
  walk_.advance(combo, delta);
  // Age moves between steps too, so it is sent apart from the squares.
  material_->set_shader_parameter("age", static_cast<float>(walk_.age()));
  // Upload only when the squares changed: a step, a seeding or the snake going.
  if (walk_.revision() != uploaded_revision_) upload();
  // The check of the previous frame gives one more redraw after the tail has gone, which clears
  // its last dust.
  if (walk_.has_tail() || had_tail_) queue_redraw();
  had_tail_ = walk_.has_tail();
}

void MarginSnake::reset() {
  walk_.reset();
  upload();
}

void MarginSnake::upload() {
  uploaded_revision_ = walk_.revision();
  const auto& squares = walk_.instances();
  const int count = std::min(static_cast<int>(squares.size()), squares_->get_instance_count());
  for (int i = 0; i < count; ++i) {
    const pencil::SnakeSquare& s = squares[static_cast<std::size_t>(i)];
    squares_->set_instance_transform(i, engine::Transform2D::from_translation(s.center));
    // The instance colour slot carries plain numbers here: drawing variant, state, then the
    // square's column and row.
    squares_->set_instance_custom_data(
        i, engine::Color(static_cast<float>(s.variant), static_cast<float>(s.state),
                         static_cast<float>(s.square.x), static_cast<float>(s.square.y)));
  }
  squares_->set_visible_instance_count(count);
  const engine::Vector2i axis = walk_.tail_axis();
  material_->set_shader_parameter(
      "tail_axis", engine::Vector2(static_cast<float>(axis.x), static_cast<float>(axis.y)));
  heart_->set_visible(walk_.heart_visible() && !walk_.body().empty());
  // A control's position is its top-left corner, so half the size is taken off to centre the heart
  // on its square.
  if (heart_->is_visible()) heart_->set_position(walk_.heart_center() - heart_->get_size() * 0.5f);
}

// Discs come in the walk's units, which serve directly as this node's coordinates.
void MarginSnake::_draw() {
  for (const pencil::DustDisc& d : walk_.tail_dust()) {
    draw_circle(d.center, d.radius, engine::Color(0.22f, 0.20f, 0.18f, d.opacity), true, -1, true);
  }
}

}  // namespace themes
