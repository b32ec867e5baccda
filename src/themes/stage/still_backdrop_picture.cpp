#include "themes/stage/still_backdrop_picture.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "themes/stage/opaque_copy_material.hpp"
#include "themes/stage/stage_backdrop_rect.hpp"
#include "themes/stage/sync_frame.hpp"

namespace themes {

using engine::Rect2;
using engine::Transform2D;
using engine::Vector2;

// The picture in the backdrop's own coordinates: screen pixel rectangles, each drawn from the
// same texels of the picture.
class StillBackdropPicture::Picture final : public engine::Node2D {
 public:
  Picture() {
    set_texture_filter(engine::TextureFilter::Nearest);
    set_material(opaque_copy_material());
  }

  void show_pixels(std::shared_ptr<engine::Texture> texture, std::vector<Rect2> local,
                   std::vector<Rect2> texels) {
    texture_ = std::move(texture);
    local_ = std::move(local);
    texels_ = std::move(texels);
    queue_redraw();
  }

 protected:
  void _draw() override {
    for (std::size_t i = 0; i < local_.size(); ++i) {
      draw_texture_rect_region(texture_, local_[i], texels_[i]);
    }
  }

 private:
  std::shared_ptr<engine::Texture> texture_;
  std::vector<Rect2> local_, texels_;
};

StillBackdropPicture::StillBackdropPicture(engine::Node& host, StageBackdropRect& live)
    : host_(host), live_(live) {
  // The copy takes its place from its own transform alone.
  const engine::PictureCanvas canvas = engine::add_picture_canvas(host, "StillBackdrop");
  canvas_ = canvas.canvas;
  content_ = canvas.content;
  auto copy = std::make_unique<StageBackdropRect>();
  copy->set_name("StillBackdropCopy");
  copy->set_mouse_filter(engine::MouseFilter::Ignore);
  // Nothing is drawn into the canvas before the first picture is asked for.
  copy->hide();
  copy_ = content_->add_child(std::move(copy));
  auto picture = std::make_unique<Picture>();
  picture->set_name("StillBackdropPicture");
  picture->set_z_index(live.get_z_index());
  picture->hide();
  // Before the backdrop: copied into the frame before anything is drawn, it waits for nothing.
  picture_ = host.add_child(std::move(picture));
  host.move_child(picture_, live.get_index());
}

bool StillBackdropPicture::showing() const {
  return picture_->is_visible();
}

std::optional<StillBackdropPicture::Look> StillBackdropPicture::look_now(
    engine::Vector2i viewport) const {
  const auto* material = dynamic_cast<const engine::ShaderMaterial*>(live_.get_material().get());
  // The picture holds neither the quiet rows nor a tint of the ancestors, and takes the
  // backdrop's pixels as they are: unlit and opaque.
  const engine::Color white{1, 1, 1, 1};
  if (!live_.is_visible() || material == nullptr || !material->is_unshaded() ||
      material->get_blend_mode() != engine::BlendMode::Opaque || live_.quiet_top() ||
      viewport.x <= 0 || viewport.y <= 0 || live_.get_global_modulate() != white ||
      live_.get_self_modulate() != white) {
    return std::nullopt;
  }
  // A value its program does not declare (a clock the stage feeds every backdrop) draws
  // nothing, so it is no change.
  Parameters parameters;
  for (const auto& [name, value] : material->parameters()) {
    if (material->has_uniform(name)) parameters.emplace(name, value);
  }
  // The backdrop is held in place on screen while the host shakes: worked out back through the
  // host's moves, its place comes out a few millionths of a pixel apart. No pixel shows that.
  engine::Transform2D to_screen = live_.get_global_transform_with_canvas();
  constexpr float kPlaceSteps = 256.0f;  // per pixel
  to_screen.origin = Vector2(std::round(to_screen.origin.x * kPlaceSteps),
                             std::round(to_screen.origin.y * kPlaceSteps)) /
                     kPlaceSteps;
  return Look{.material = material,
              .parameters = std::move(parameters),
              .to_screen = to_screen,
              .size = live_.get_size(),
              .color = live_.get_color(),
              .hole = live_.hole(),
              .viewport = viewport};
}

void StillBackdropPicture::sync(bool still, engine::Vector2i viewport, ChangedRows changed_rows) {
  const std::uint64_t frame = sync_frame(host_, syncs_outside_tree_);
  const bool new_frame = frame != frame_;
  frame_ = frame;
  const bool host_moving = this->host_moving(new_frame);
  if (asked_in_ && *asked_in_ != frame) {
    asked_in_.reset();
    shown_ = true;
  }
  // Another look: the picture (a screen's worth of texels) is let go.
  if (!still && made_) release();
  std::optional<Look> look = still ? look_now(viewport) : std::nullopt;
  // Changed since this frame asked for its picture: drawn now, it would show the change.
  if (asked_in_ && look != made_) take_back();
  if (!look) {
    resting_.reset();
    draw_live();
    return;
  }
  // Back to what the picture shows (after the board frame's burst): it stands in at once.
  if (made_ && *look == *made_) {
    stand_in();
    return;
  }
  // A change of only some rows: the picture stands for the others.
  if (const std::optional<Vector2> rows = made_ ? rows_to_draw(*look, changed_rows) : std::nullopt) {
    stand_in_around(*rows);
  } else {
    draw_live();
  }
  if (look != resting_) {
    resting_ = std::move(look);
    quiet_ = 1;
  } else if (new_frame || !shown_) {
    // Until its first picture has shown, every sync counts: the frame that brings the look
    // links its programs and uploads its textures anyway, and its several syncs then make the
    // first picture there rather than in the first frame of play.
    ++quiet_;
  }
  if (quiet_ < kQuietFrames) return;
  // Away from where the picture was made, the picture is kept for when the host comes back; a
  // look it rests at on the way is drawn directly.
  if (made_ && host_moving && host_at_ != made_host_) return;
  make(*resting_, changed_rows);
  made_host_ = host_at_;
  made_ = resting_;
  asked_in_ = frame;
  stand_in();
}

bool StillBackdropPicture::host_moving(bool new_frame) {
  const auto* host = dynamic_cast<const engine::CanvasItem*>(&host_);
  const Transform2D at = host ? host->get_global_transform_with_canvas() : Transform2D();
  if (host_at_ != at) {
    // Where it first stands counts as rested.
    host_quiet_ = host_at_ ? 0 : kHostQuietFrames;
    host_at_ = at;
  }
  if (new_frame && host_quiet_ < kHostQuietFrames) ++host_quiet_;
  return host_quiet_ < kHostQuietFrames;
}

void StillBackdropPicture::take_back() {
  // The canvas keeps what it held, which no longer matches any look: nothing stands in for
  // the backdrop until it has rested again.
  canvas_->mark_updated();
  made_.reset();
  asked_in_.reset();
  --made_count_;
  draw_live();
}

void StillBackdropPicture::make(const Look& look, ChangedRows changed_rows) {
  // The copy on a canvas of the screen's size, where it stands as the backdrop does on screen:
  // SCREEN_UV and every pixel come out the same.
  canvas_->set_size(look.viewport.x, look.viewport.y);
  copy_->set_material(live_.get_material());
  copy_->set_color(look.color);
  copy_->set_hole(look.hole);
  content_->set_transform(look.to_screen);
  copy_->set_size(look.size);
  copy_->show();
  // The canvas still holds the last picture: only the rows that changed since are drawn again,
  // over it (the copy is opaque).
  const std::optional<Vector2> rows = made_ ? rows_to_draw(look, changed_rows) : std::nullopt;
  copy_->set_stood_in(rows.has_value());
  if (rows) {
    copy_->set_live_rows(Vector2(look.to_screen.xform_inv(Vector2(0.0f, rows->x)).y,
                                 look.to_screen.xform_inv(Vector2(0.0f, rows->y)).y));
    canvas_->request_update_over();
  } else {
    copy_->set_live_rows(std::nullopt);
    canvas_->request_update();
  }

  // Whole screen pixels outside the hole, so no pixel the backdrop draws is missed.
  const Vector2 screen(float(look.viewport.x), float(look.viewport.y));
  std::vector<Rect2> pixels;
  std::optional<Rect2> inner;
  if (look.hole) {
    const Rect2 h = look.to_screen.xform(*look.hole);
    const Vector2 from{std::ceil(h.position.x), std::ceil(h.position.y)};
    const Vector2 to{std::floor(h.end().x), std::floor(h.end().y)};
    if (to.x > from.x && to.y > from.y && from.x > 0 && from.y > 0 && to.x < screen.x &&
        to.y < screen.y) {
      inner = Rect2(from, to - from);
    }
  }
  if (inner) {
    const float top = inner->position.y, bottom = inner->end().y;
    pixels = {Rect2(0, 0, screen.x, top), Rect2(0, top, inner->position.x, bottom - top),
              Rect2(inner->end().x, top, screen.x - inner->end().x, bottom - top),
              Rect2(0, bottom, screen.x, screen.y - bottom)};
  } else {
    pixels = {Rect2(0, 0, screen.x, screen.y)};
  }
  // Standing where the backdrop stands, so its coordinates are the backdrop's.
  const auto* host = dynamic_cast<const engine::CanvasItem*>(&host_);
  const engine::Transform2D host_to_screen =
      host ? host->get_global_transform_with_canvas() : engine::Transform2D();
  picture_->set_transform(host_to_screen.affine_inverse() * look.to_screen);
  made_pixels_ = std::move(pixels);
  live_rows_.reset();
  show_picture(look.to_screen, std::nullopt);
  ++made_count_;
}

std::optional<Vector2> StillBackdropPicture::rows_to_draw(const Look& look,
                                                          ChangedRows changed_rows) const {
  const Look& made = *made_;
  if (changed_rows == nullptr || look.material != made.material ||
      look.to_screen != made.to_screen || look.size != made.size || look.color != made.color ||
      look.viewport != made.viewport) {
    return std::nullopt;
  }
  std::optional<Vector2> rows =
      changed_rows(made.parameters, look.parameters, look.to_screen, look.viewport);
  if (!rows) return std::nullopt;
  float top = rows->x, bottom = rows->y;
  // The picture holds nothing in its own hole, and the backdrop draws nothing in its new one.
  if (look.hole != made.hole) {
    for (const std::optional<Rect2>* hole : {&made.hole, &look.hole}) {
      if (!*hole) continue;
      const Rect2 h = look.to_screen.xform(**hole);
      if (!(bottom > top)) top = bottom = h.position.y;
      top = std::min(top, h.position.y);
      bottom = std::max(bottom, h.end().y);
    }
  }
  top = std::max(std::floor(top), 0.0f);
  bottom = std::min(std::ceil(bottom), float(look.viewport.y));
  if (!(bottom > top)) return Vector2(0.0f, 0.0f);
  return Vector2(top, bottom);
}

void StillBackdropPicture::show_picture(const Transform2D& to_screen,
                                        std::optional<Vector2> rows) {
  std::vector<Rect2> pixels, local;
  for (const Rect2& p : made_pixels_) {
    // Above and below the rows left to the backdrop.
    const float parts[2][2] = {{p.position.y, rows ? std::min(p.end().y, rows->x) : p.end().y},
                               {rows ? std::max(p.position.y, rows->y) : p.end().y, p.end().y}};
    for (const auto& [top, bottom] : parts) {
      if (!(bottom > top)) continue;
      const Rect2 part(p.position.x, top, p.size.x, bottom - top);
      const Vector2 a = to_screen.xform_inv(part.position);
      const Vector2 b = to_screen.xform_inv(part.end());
      pixels.push_back(part);
      local.emplace_back(a, b - a);
    }
  }
  picture_->show_pixels(canvas_->texture(), std::move(local), std::move(pixels));
}

void StillBackdropPicture::stand_in_around(Vector2 rows) {
  if (!(rows.y > rows.x)) {
    stand_in();
    return;
  }
  if (live_rows_ != rows) {
    live_rows_ = rows;
    show_picture(made_->to_screen, rows);
  }
  const Transform2D& to_screen = made_->to_screen;
  live_.set_live_rows(Vector2(to_screen.xform_inv(Vector2(0.0f, rows.x)).y,
                              to_screen.xform_inv(Vector2(0.0f, rows.y)).y));
  live_.set_stood_in(true);
  picture_->show();
}

void StillBackdropPicture::release() {
  draw_live();
  made_.reset();
  made_pixels_.clear();
  asked_in_.reset();
  shown_ = false;
  copy_->hide();
  picture_->show_pixels(nullptr, {}, {});
  canvas_->set_size(1, 1);
}

void StillBackdropPicture::draw_live() {
  if (live_rows_) {
    live_rows_.reset();
    if (made_) show_picture(made_->to_screen, std::nullopt);
  }
  live_.set_stood_in(false);
  live_.set_live_rows(std::nullopt);
  if (picture_->is_visible()) picture_->hide();
}

void StillBackdropPicture::stand_in() {
  if (live_rows_) {
    live_rows_.reset();
    show_picture(made_->to_screen, std::nullopt);
  }
  live_.set_live_rows(std::nullopt);
  live_.set_stood_in(true);
  picture_->show();
}

}  // namespace themes
