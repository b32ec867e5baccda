#include "themes/stage/clay_well_sculpt.hpp"

#include <cmath>
#include <variant>

#include "themes/stage/clay_well_rect.hpp"

namespace themes {

namespace {

using engine::Rect2;
using engine::Transform2D;
using engine::Vector2;

// The board's rectangle in the backdrop's units, as the well's material has it.
engine::ShaderVec4 board_rect(const engine::ShaderMaterial& well) {
  const engine::ShaderValue* value = well.get_shader_parameter("board_rect");
  const auto* rect = value != nullptr ? std::get_if<engine::ShaderVec4>(value) : nullptr;
  return rect != nullptr ? *rect : engine::ShaderVec4{35, 226, 590, 590};
}

Vector2 vector(const engine::ShaderMaterial& well, std::string_view name) {
  const engine::ShaderValue* value = well.get_shader_parameter(name);
  const auto* v = value != nullptr ? std::get_if<Vector2>(value) : nullptr;
  return v != nullptr ? *v : Vector2();
}

// A move of whole pixels, give or take what the transforms' rounding leaves.
bool whole_pixels(Vector2 move) {
  constexpr float kSlack = 1e-3f;
  return std::fabs(move.x - std::round(move.x)) < kSlack &&
         std::fabs(move.y - std::round(move.y)) < kSlack;
}

}  // namespace

ClayWellSculpt::ClayWellSculpt(engine::Node& host) {
  const engine::PictureCanvas canvas = engine::add_picture_canvas(host, "ClayWellSculpt");
  canvas_ = canvas.canvas;
  // The well is a cached item: its picture must learn of a new sculpture.
  canvas_->set_versioned_by_drawing(true);
  content_ = canvas.content;
  auto copy = std::make_unique<ClayWellRect>();
  copy->set_name("ClayWellSculptCopy");
  copy_ = content_->add_child(std::move(copy));
}

std::optional<ClayWellSculpt::Made> ClayWellSculpt::fitting(const engine::ShaderMaterial& well,
                                                            const Transform2D& to_screen) const {
  // Texels a pixel square with the screen's: no turn, the same scale both ways.
  const float scale = to_screen.x.x;
  if (to_screen.x.y != 0.0f || to_screen.y.x != 0.0f || to_screen.y.y != scale || !(scale > 0.0f))
    return std::nullopt;
  const engine::ShaderVec4 board = board_rect(well);
  return Made{.board_size = Vector2(board[2], board[3]),
              .board_visible = well.number("board_visible"),
              .floor_layer = well.number("floor_layer"),
              .extent = vector(well, "extent"),
              .wall_offset = vector(well, "wall_offset"),
              .scale = scale,
              .board_on_screen = to_screen.xform(Vector2(board[0], board[1]))};
}

bool ClayWellSculpt::holds(const std::optional<Made>& now) const {
  return now && made_for_ && made_for_->same_shape(*now) &&
         whole_pixels(now->board_on_screen - made_for_->board_on_screen);
}

void ClayWellSculpt::sync(engine::ShaderMaterial& well, Rect2 area, const Transform2D& to_screen) {
  const std::optional<Made> now = fitting(well, to_screen);
  if (!now) {
    release(well);
    return;
  }
  if (!holds(now)) make(well, area, to_screen, *now);
  read_by(well);
}

bool ClayWellSculpt::lend(engine::ShaderMaterial& well, const Transform2D& to_screen) const {
  if (!holds(fitting(well, to_screen))) return false;
  read_by(well);
  return true;
}

void ClayWellSculpt::read_by(engine::ShaderMaterial& well) const {
  well.set_shader_parameter(
      "sculpt_tex", engine::ShaderTexture{canvas_->texture(), engine::TextureFilter::Nearest,
                                          engine::TextureRepeat::Clamp});
  well.set_shader_parameter("sculpt_place", place_);
  well.set_shader_parameter("baked_sculpt", 1);
}

void ClayWellSculpt::stop_reading(engine::ShaderMaterial& well) {
  well.set_shader_parameter("baked_sculpt", 0);
  well.set_shader_parameter("sculpt_tex", engine::ShaderTexture{});
}

void ClayWellSculpt::make(const engine::ShaderMaterial& well, Rect2 area,
                          const Transform2D& to_screen, const Made& made) {
  // Every screen pixel whose centre the well covers, and a pixel's width around them: the
  // pixels beside the well's edge are worked out alongside those on it (the 2 x 2 blocks in
  // which the rasteriser finds how fast the relief's coordinates change), and must read the
  // sculpture there too.
  const Rect2 sculpted = area.grow(2.0f / made.scale);
  const Rect2 on_screen = to_screen.xform(sculpted);
  const Vector2 origin(std::floor(on_screen.position.x), std::floor(on_screen.position.y));
  const Vector2 end(std::ceil(on_screen.end().x), std::ceil(on_screen.end().y));
  canvas_->set_size(int(end.x - origin.x), int(end.y - origin.y));
  content_->set_transform(to_screen.translated(-origin));
  // The well's own values, writing what it sculpts.
  std::shared_ptr<engine::ShaderMaterial> sculpting = well.duplicate();
  sculpting->set_shader_parameter("baked_sculpt", 0);
  sculpting->set_shader_parameter("sculpt_tex", engine::ShaderTexture{});
  sculpting->set_shader_parameter("sculpt_out", 1);
  copy_->set_material(sculpting);
  copy_->set_area(sculpted);
  canvas_->request_update();
  // Where the first texel's corner lies relative to the board.
  const engine::ShaderVec4 board = board_rect(well);
  const Vector2 first = to_screen.xform_inv(origin) - Vector2(board[0], board[1]);
  place_ = {first.x, first.y, made.scale / (end.x - origin.x), made.scale / (end.y - origin.y)};
  made_for_ = made;
  ++made_;
}

void ClayWellSculpt::release(engine::ShaderMaterial& well) {
  if (!made_for_) return;
  stop_reading(well);
  copy_->set_material(nullptr);
  canvas_->set_size(1, 1);
  made_for_.reset();
}

}  // namespace themes
