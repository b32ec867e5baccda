/*
 * Keeps four lists of short-lived records that the request methods append to and `update` ages,
 * moves and erases. A full list is handled differently by kind: ordinary bursts are cut short,
 * rings and accents are refused, and celebrations and line edges push out the oldest records. All
 * random variation comes from one generator seeded at construction, so the order of calls decides
 * which values each particle gets.
 */
#include "feedback/juice_fx.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace feedback {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Erasing keeps the remaining records in their order.
template <class Record>
void age_and_retire(std::vector<Record>& records, float dt, float life) {
  for (Record& r : records) r.age += dt;
  std::erase_if(records, [life](const Record& r) { return r.age >= life; });
}

}  // namespace

JuiceFX::JuiceFX(std::uint64_t seed) {
  rng_.seed(seed);
}

float JuiceFX::uniform(float lo, float hi) {
  return static_cast<float>(rng_.randf_range(lo, hi));
}

void JuiceFX::set_look_flags(bool plush, bool rounded, bool glass) {
  plush_ = plush;
  rounded_ = rounded;
  glass_ = glass;
}

bool JuiceFX::is_motif_kind(int kind) {
  return kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6;
}

// One line gives 0.422 seconds and five or more give 0.59; zero or less counts as one.
float JuiceFX::line_edge_life(int lines) {
  return 0.38f + 0.042f * float(std::clamp(lines, 1, 5));
}

void JuiceFX::burst(const BurstRequest& request) {
  if (request.count <= 0) return;
  const int wanted = std::min(request.count, LIMIT);
  // A celebration makes room for the whole of itself by retiring the oldest particles.
  if (request.celebration && int(particles_.size()) > LIMIT - wanted) {
    // With 200 live and 60 wanted, the 40 at the front go, leaving 160 and exactly enough room.
    // This relies on new particles being appended at the back.
    particles_.erase(particles_.begin(),
                     particles_.begin() + (int(particles_.size()) - (LIMIT - wanted)));
  }
  // An ordinary burst takes just the room left: 60 wanted with 200 live spawns 20, and none at the
  // cap.
  const int spawn = std::min(wanted, LIMIT - int(particles_.size()));
  const bool directed = request.direction.length_squared() > 0.0f;
  const float base = directed ? std::atan2(request.direction.y, request.direction.x) : 0.0f;
  const float power_size = std::min(request.power, 1.5f);
  for (int i = 0; i < spawn; ++i) {
    JuiceParticle q;
    q.p = request.origin;
    // A directed burst fans out 0.65 radians to either side. For a celebration the angle sets just
    // the starting rotation, as its velocity is drawn separately.
    const float angle = directed ? base + uniform(-0.65f, 0.65f) : uniform(-kPi, kPi);
    if (request.celebration) {
      q.v = {uniform(-190.0f, 190.0f), uniform(-330.0f, -95.0f)};
      q.life = uniform(1.0f, 1.8f);
    } else {
      q.v = Vector2{std::cos(angle), std::sin(angle)} * (uniform(42.0f, 190.0f) * request.power);
      q.life = uniform(0.32f, 0.65f);
    }
    q.size = uniform(2.3f, 5.4f) * power_size;
    q.color = request.tint.lightened(uniform(0.0f, 0.48f));
    q.angle = angle;
    q.spin = uniform(-7.0f, 7.0f);
    // A negative age is the start delay: `update` counts it up but leaves the particle in place
    // until it reaches zero. A negative delay counts as none.
    q.age = -std::max(0.0f, request.delay);
    q.celebration = request.celebration;
    q.shard = glass_;
    // The flags are tested first, so glass and rounded looks draw no random number here, which
    // shifts the values that follow.
    q.star = !glass_ && !rounded_ && rng_.randf() < 0.25;
    q.heart = plush_ && rng_.randf() < 0.55;
    if (request.chip) {
      q.chip = request.chip;
      q.size = uniform(4.8f, 7.2f) * power_size;
      if (request.chip_life > 0.0f) q.life = request.chip_life;
    }
    particles_.push_back(std::move(q));
  }
}

void JuiceFX::ring(const RingRequest& request) {
  if (int(rings_.size()) >= RING_LIMIT) return;
  rings_.push_back({request.origin, request.tint, request.radius, 0.0f});
}

void JuiceFX::line_edge(const LineEdgeRequest& request) {
  // Records enter one at a time, so dropping one is enough to stay at the cap.
  if (int(line_edges_.size()) >= LINE_EDGE_LIMIT) line_edges_.erase(line_edges_.begin());
  const int lines = std::clamp(request.lines, 1, 5);
  line_edges_.push_back({request.origin, request.outward, request.art, request.tint, lines,
                         LINE_EDGE_START_AGE, line_edge_life(lines)});
}

void JuiceFX::accent(const AccentRequest& request) {
  if (!is_motif_kind(request.kind) || int(motifs_.size()) >= MOTIF_LIMIT) return;
  motifs_.push_back({request.origin, request.tint, request.kind, request.power, 0.0f});
}

void JuiceFX::clear_chips() {
  std::erase_if(particles_, [](const JuiceParticle& q) { return q.chip != nullptr; });
}

void JuiceFX::update(double delta) {
  const float dt = static_cast<float>(std::max(0.0, delta));
  for (JuiceParticle& q : particles_) {
    q.age += dt;
    if (q.age < 0.0f || q.age >= q.life) continue;  // still waiting, or done
    const float pull = q.celebration ? 245.0f : 100.0f;
    const float drag = q.celebration ? 0.28f : 2.7f;
    q.v.y += pull * dt;
    // Exponential drag makes the damping over a second the same at any frame rate; a factor of 1 -
    // drag * dt could turn negative on a long frame.
    q.v = q.v * std::exp(-dt * drag);
    q.p = q.p + q.v * dt;
    q.angle += q.spin * dt;
  }
  std::erase_if(particles_, [](const JuiceParticle& q) { return q.age >= q.life; });
  age_and_retire(rings_, dt, RING_LIFE);
  age_and_retire(motifs_, dt, MOTIF_LIFE);
  for (JuiceLineEdge& e : line_edges_) e.age += dt;
  std::erase_if(line_edges_, [](const JuiceLineEdge& e) { return e.age >= e.life; });
}

void JuiceFX::clear() {
  particles_.clear();
  rings_.clear();
  motifs_.clear();
  line_edges_.clear();
}

}  // namespace feedback
