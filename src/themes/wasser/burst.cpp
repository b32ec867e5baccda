#include "themes/wasser/burst.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace themes::water {

namespace {

float fract(double x) { return float(x - std::floor(x)); }

constexpr double kGolden = 0.61803398875;

// The band a ring at progress `f` draws in, as shares of its radius: its front less and plus
// the reach where its wave, exp(-e^2) (1 - f) 0.55 at e widths of 0.018 + 0.03 f off the front,
// falls below half a level of alpha (nothing a pixel shows), no farther out than the radius.
// Empty once the whole wave is fainter than that.
struct RingBand {
  float inner, outer;
  bool empty() const { return outer <= inner; }
};
RingBand ring_band(float f) {
  const float u = std::clamp(f, 0.0f, 1.0f);
  const float front = 0.12f + 0.86f * (1.0f - (1.0f - u) * (1.0f - u));
  const float reach_squared = std::log(0.55f * (1.0f - u) * 2.0f * 255.0f);
  if (!(reach_squared > 0.0f)) return {0.0f, 0.0f};
  const float half_width = (0.018f + 0.03f * u) * std::sqrt(reach_squared);
  return {std::max(0.0f, front - half_width), std::min(1.0f, front + half_width)};
}

}  // namespace

void Burst::emit(const BurstRecord& record) {
  make_room(particles_, LIMIT);
  particles_.push_back(record);
}

void Burst::pop(engine::Vector2 point, engine::Color tint, double delay, bool reduced, bool dense) {
  ++serial_;
  const float seed = fract(serial_ * kGolden);
  emit({point, tint, -delay, reduced ? 0.16 : 0.25, 46.0f, {}, KIND_POP, seed, reduced});
  if (reduced) return;
  const int droplets = dense ? 3 : 5;
  for (int i = 0; i < droplets; ++i) {
    const float fraction = fract(double(seed) + i * 0.381966);
    const engine::Vector2 direction = engine::Vector2::from_angle(fraction * FULL_TURN);
    emit({point + direction * 20.0f, tint, -(delay + 0.040), 0.32 + fraction * 0.20,
          4.5f + fraction * 4.0f, direction * (82.0f + fraction * 96.0f), KIND_DROPLET, fraction,
          false});
  }
}

void Burst::wave(engine::Vector2 point, engine::Color tint, float strength, double delay) {
  ++serial_;
  emit({point, tint, -delay, 0.66, 150.0f + strength * 66.0f, {}, KIND_RING,
        fract(serial_ * kGolden), false});
}

void Burst::step(double delta) {
  const double step = std::clamp(delta, 0.0, 0.1);
  for (int i = int(particles_.size()) - 1; i >= 0; --i) {
    BurstRecord& record = particles_[std::size_t(i)];
    record.t += step;
    if (record.t >= record.life) particles_.erase(particles_.begin() + i);
  }
}

PoolInstance Burst::instance(const BurstRecord& record) {
  const float a = float(std::max(0.0, record.t));
  PoolInstance out;
  out.position = record.p;
  out.scale = {record.r, record.r};
  if (record.kind == KIND_DROPLET) {
    out.position = record.p + record.v * ((1.0f - std::exp(-a * 4.5f)) / 4.5f);
    const float shrink = 1.0f - a / float(record.life) * 0.48f;
    out.scale = engine::Vector2{record.r * 1.35f, record.r} * shrink;
    out.rotation = record.v.angle();
  }
  out.color = record.color;
  const float progress = float(record.t / record.life);
  if (record.kind == KIND_POP) {
    // The splash's wobble turns by 40 times the seed: its cosine and sine, once a pop.
    const float turn = record.seed * 40.0f;
    out.custom = record.reduced ? std::array<float, 4>{progress, KIND_STILL_POP, 0.0f, 0.0f}
                                : std::array<float, 4>{progress, KIND_POP, std::cos(turn), std::sin(turn)};
  } else {
    out.custom = {progress, record.kind, record.seed, 0.0f};
  }
  return out;
}

void Burst::append_instances(const BurstRecord& record, std::vector<PoolInstance>& out) {
  if (record.kind != KIND_RING) {
    out.push_back(instance(record));
    return;
  }
  // Piece k covers the band between the directions k -+ half a piece's turn: along its middle
  // from the inner edge's nearest point to the outer edge, across it as wide as the outer edge
  // there. The shader keeps each pixel only in the piece whose turn holds it.
  const float f = float(record.t / record.life);
  const RingBand band = ring_band(f);
  if (band.empty()) return;
  const float half_turn = FULL_TURN / float(2 * RING_PIECES);
  const float lo = band.inner * std::cos(half_turn);
  const float hi = band.outer;
  for (int k = 0; k < RING_PIECES; ++k) {
    const float angle = float(k) * 2.0f * half_turn;
    PoolInstance piece;
    piece.position = record.p + engine::Vector2::from_angle(angle) * (record.r * 0.5f * (lo + hi));
    piece.scale = {record.r * 0.5f * (hi - lo), record.r * hi * std::sin(half_turn)};
    piece.rotation = angle;
    piece.color = record.color;
    piece.custom = {f, record.kind, lo, hi};
    out.push_back(piece);
  }
}

}  // namespace themes::water
