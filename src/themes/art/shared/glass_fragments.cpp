/*
 * Breaks cleared cells into quarters and animates them as instances of one quad. A call to shatter
 * picks the material, appends the quarters with a negative age and switches processing on; each
 * frame then ages and moves them, drops the expired ones and writes the rest to the instance
 * buffer. Processing switches itself off once the list is empty, so an idle node costs no frame
 * work.
 */
#include "themes/art/shared/glass_fragments.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "themes/art/opal/glass_art.hpp"
#include "themes/art/shared/lux_art.hpp"
#include "themes/shared/glass_lux_rules.hpp"

namespace themes {

GlassBreakFX::GlassBreakFX() {
  // The quad is one unit wide, so the scale written in upload is the shard's size in node units.
  set_quad_size({1, 1});
  set_instance_count(GLASS_FRAGMENT_LIMIT);
  set_visible_instance_count(0);
  set_process(false);
}

void GlassBreakFX::_notification(int what) {
  engine::InstancedQuads::_notification(what);
  // The stream is randomised on the first entry only: a seed given before it is replaced here, one
  // given afterwards holds even if the node leaves and enters again.
  if (what == engine::NOTIFICATION_ENTER_TREE && !seeded_) {
    seeded_ = true;
    random_.randomize();
  }
}

void GlassBreakFX::shatter(engine::Vector2 center, engine::Color tint, double delay, int kind) {
  GlassArt::prepare();
  // The white face texture gives the shaders the quad's own coordinates.
  if (get_texture() != GlassArt::face_texture()) set_texture(GlassArt::face_texture());
  // The material belongs to the whole draw, so the latest kind also dresses shards still in
  // flight.
  set_material(kind == 0 ? std::static_pointer_cast<engine::Material>(GlassArt::surface())
                         : std::static_pointer_cast<engine::Material>(
                               LuxArt::get_material(kind, false, true)));
  for (const engine::Vector2 quarter : {engine::Vector2{0, 0}, engine::Vector2{1, 0},
                                        engine::Vector2{0, 1}, engine::Vector2{1, 1}}) {
    if (int(fragments_.size()) >= GLASS_FRAGMENT_LIMIT) break;
    // Maps the 0 or 1 of a quarter to -1 or 1. Centres lie 34 units apart while a shard is 35.5
    // wide, so waiting quarters overlap by 1.5 and show no gap.
    const engine::Vector2 d{2.0f * quarter.x - 1.0f, 2.0f * quarter.y - 1.0f};
    GlassFragment f;
    f.p = center + d * SPREAD;
    f.v = d * float(random_.randf_range(125.0, 245.0)) + engine::Vector2{0.0f, -LIFT};
    f.t = -delay;
    f.life = random_.randf_range(0.19, 0.28);
    f.angle = 0.0f;
    f.spin = float(random_.randf_range(-6.0, 6.0));
    f.tint = tint;
    fragments_.push_back(f);
  }
  upload();
  set_process(true);
}

void GlassBreakFX::clear() {
  fragments_.clear();
  set_visible_instance_count(0);
  set_process(false);
}

void GlassBreakFX::_process(double delta) {
  // The raw frame time: shards fall at the pace of the frame, however long it was.
  for (int i = int(fragments_.size()) - 1; i >= 0; --i) {
    GlassFragment& f = fragments_[std::size_t(i)];
    f.t += delta;
    if (f.t >= f.life) {
      // Walking from the back keeps the erase from shifting a shard not yet visited.
      fragments_.erase(fragments_.begin() + i);
      continue;
    }
    if (f.t < 0.0) continue;
    f.v.y += GRAVITY * float(delta);
    f.p += f.v * float(delta);
    f.angle += f.spin * float(delta);
  }
  upload();
  if (fragments_.empty()) set_process(false);
}

void GlassBreakFX::upload() {
  for (int i = 0; i < int(fragments_.size()); ++i) {
    const GlassFragment& f = fragments_[std::size_t(i)];
    // A waiting shard has a negative age, which is held at 0 so that it keeps full size and alpha.
    // Alpha stays 1 until u reaches 0.70 and then falls evenly: at u = 0.85 it is 0.15 / 0.30 =
    // 0.5.
    const float u = float(std::max(0.0, f.t / f.life));
    const float size = SIZE * (1.0f - 0.38f * u);
    set_instance_transform(i, engine::Transform2D::from_components(f.angle, {size, size}, f.p));
    set_instance_color(i, f.tint.with_alpha(std::clamp((1.0f - u) / 0.30f, 0.0f, 1.0f)));
  }
  set_visible_instance_count(int(fragments_.size()));
}

}  // namespace themes
