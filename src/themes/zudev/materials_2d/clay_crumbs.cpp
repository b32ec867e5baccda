/*
 * Simulates and draws short-lived clay crumbs. `stamp` and `spray` turn random draws into crumbs
 * and pass them to `_add`, which drops the oldest crumb when the pool is full and switches the
 * update on. From then on `_process` ages and moves the list, `upload_instances` rewrites the
 * floats of the live crumbs, and the update switches itself off once the list is empty. A new
 * crumb is therefore first drawn by the update after its call.
 */
#include "themes/zudev/materials_2d/clay_crumbs.hpp"

#include <algorithm>
#include <cmath>

#include "themes/zudev/materials_2d/clay_art.hpp"

namespace themes {

namespace {

constexpr float kTau = 6.28318530717958647692f;
constexpr int kFloats = engine::InstancedQuads::kFloatsPerInstance;

// Eased step from 0 at `a` to 1 at `b`, with no slope at either end. The two must differ, since
// their distance is the divisor. smooth(0.58, 0.76, 0.67) has t = 0.5 and returns 0.5.
float smooth(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

const std::shared_ptr<engine::Texture>& clay_quad_texture() {
  static const std::shared_ptr<engine::Texture> texture =
      engine::Texture::from_image(engine::Image::filled(2, 2, 0xFFFFFFFFu));
  return texture;
}

ClayCrumbs::ClayCrumbs() : engine::InstancedQuads("ClayCrumbPool") {
  random_.seed(SEED);
  set_quad_size({ClayArt::QUAD, ClayArt::QUAD});
  set_texture(clay_quad_texture());
  set_instance_count(LIMIT);
  set_visible_instance_count(0);
  upload_.assign(std::size_t(LIMIT) * kFloats, 0.0f);
  set_z_index(DRAW_ORDER);
  set_process(false);
}

// One statement per draw keeps the order fixed: from one seed, swapping or adding a draw would
// change all later crumbs.
ClayCrumbs::Draws ClayCrumbs::draw(float speed_lo, float speed_hi, float life_lo, float life_hi,
                                   float size_lo, float size_hi, float spin_max) {
  Draws d;
  const float heading = kTau * float(random_.randf());
  d.direction = {std::cos(heading), std::sin(heading)};
  d.speed = float(random_.randf_range(speed_lo, speed_hi));
  d.life = float(random_.randf_range(life_lo, life_hi));
  d.size = float(random_.randf_range(size_lo, size_hi));
  d.angle = kTau * float(random_.randf());
  d.spin = float(random_.randf_range(-spin_max, spin_max));
  return d;
}

ClayCrumbs::Crumb ClayCrumbs::from_draws(const Draws& d, engine::Vector2 point, float reach,
                                         float lift, engine::Color tint, int identity) {
  Crumb c;
  c.p = point + d.direction * reach;
  // y grows downwards, so the lift is subtracted: heading along +x at speed 40 with lift 12 starts
  // at (40, -12).
  c.v = d.direction * d.speed + engine::Vector2{0.0f, -lift};
  c.life = d.life;
  c.size = d.size;
  c.angle = d.angle;
  c.spin = d.spin;
  c.tint = tint;
  c.seed = identity;
  return c;
}

ClayCrumbs::Crumb ClayCrumbs::_crumb(engine::Vector2 point, engine::Color tint, int identity) {
  return from_draws(draw(24.0f, 64.0f, 0.32f, 0.52f, 0.085f, 0.15f, 1.5f), point, 16.0f, 12.0f,
                    tint, identity);
}

void ClayCrumbs::stamp(engine::Vector2 point, engine::Color tint, int amount) {
  for (int k = 0; k < amount; ++k) _add(_crumb(point, tint, 3 * k));
}

void ClayCrumbs::spray(engine::Vector2 point, engine::Color tint, int identity) {
  Crumb c = from_draws(draw(140.0f, 245.0f, 0.48f, 0.72f, 0.07f, 0.145f, 3.0f), point, 25.0f, 22.0f,
                       tint, identity);
  c.spray = true;
  _add(c);
}

void ClayCrumbs::_add(Crumb crumb) {
  // The clay art is made with the first crumb, not at every start.
  if (!material_) {
    material_ = ClayArt::paint(0.0f, true);
    set_material(material_);
  }
  // `upload_` has room for exactly LIMIT crumbs, so this cap also keeps `upload_instances` inside
  // the buffer. Erasing at the front keeps the list oldest first.
  if (int(particles_.size()) >= LIMIT) particles_.erase(particles_.begin());
  particles_.push_back(crumb);
  set_process(true);
}

void ClayCrumbs::_process(double delta) {
  // A 0.2 s hitch counts as 0.05 s, so crumbs don't leap; a negative delta counts as 0.
  const double step = std::min(std::max(delta, 0.0), STEP_CAP);
  const float dt = float(step);
  // Runs backwards so that erasing crumb i only shifts crumbs already stepped.
  for (std::size_t i = particles_.size(); i-- > 0;) {
    Crumb& c = particles_[i];
    c.age += step;
    if (c.age >= c.life) {
      particles_.erase(particles_.begin() + std::ptrdiff_t(i));
      continue;
    }
    if (c.spray) {
      // A spray crumb falls until 68 % of its life, then rests where it lies.
      if (c.age < 0.68 * c.life) {
        c.v.y += 125.0f * dt;
      } else {
        c.v = {0.0f, 0.0f};
      }
    }
    c.p += c.v * dt;
    // Exponential drag slows crumbs alike at any frame rate: about 3 % of the speed is left after
    // one second.
    c.v *= std::exp(-3.4f * dt);
    c.angle += c.spin * dt;
  }
  // Uploads before the switch-off: when the last crumb dies, this sets the visible count to 0, and
  // without it that crumb would stay on screen.
  upload_instances();
  if (particles_.empty()) set_process(false);
}

void ClayCrumbs::upload_instances() {
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    const Crumb& c = particles_[i];
    const float t = std::clamp(float(c.age / c.life), 0.0f, 1.0f);
    const float s = c.size * (1.0f - 0.40f * t);
    // Between 58 % and 76 % of its life a spray crumb spreads and flattens.
    float sx = 1.0f, sy = 1.0f;
    if (c.spray) {
      const float f = smooth(0.58f, 0.76f, t);
      sx = 1.0f + 0.30f * f;
      sy = 1.0f - 0.20f * f;
    }
    const float cos_a = std::cos(c.angle), sin_a = std::sin(c.angle);
    float* d = upload_.data() + i * kFloats;
    // x axis (cos a, sin a) * s * sx, y axis (-sin a, cos a) * s * sy, in the quads' layout.
    d[0] = cos_a * s * sx;
    d[1] = -sin_a * s * sy;
    d[2] = 0.0f;
    d[3] = c.p.x;
    d[4] = sin_a * s * sx;
    d[5] = cos_a * s * sy;
    d[6] = 0.0f;
    d[7] = c.p.y;
    d[8] = c.tint.r;
    d[9] = c.tint.g;
    d[10] = c.tint.b;
    // Opaque until 35 % of its life, then fades to 0 at its end.
    d[11] = 1.0f - smooth(0.35f, 1.0f, t);
    // The double modulo brings negative seeds into 0 to 22 as well: -1 becomes 22, 24 becomes 1.
    // The division then keeps the value below 1.
    d[12] = float(((c.seed % ClayArt::IDENTITIES) + ClayArt::IDENTITIES) % ClayArt::IDENTITIES) /
            float(ClayArt::IDENTITIES);
    // Rises from 0 at birth to 0.5 at half life and returns to 0.
    d[13] = std::sin(3.14159265358979f * t) * 0.5f;
    d[14] = 0.0f;
    d[15] = 0.0f;
  }
  // The array goes over whole, with old floats behind the live crumbs; the visible count keeps
  // those from being drawn.
  set_instance_buffer(upload_);
  set_visible_instance_count(int(particles_.size()));
}

}  // namespace themes
