/*
 * Simulates the field as one list of particles that ages, rises and sways, and turns it into
 * drawable motifs on request. configure sets the mode, palette, geometry and combo that spawn and
 * seat read, then adds a burst or seeds an empty field. After that tick moves the list, drops
 * expired particles and spawns new ones on a countdown; it does nothing until configure has
 * started the field. drawn derives size and alpha from age and combo without changing any state.
 * Random values come from one shared generator, so adding or reordering draws changes the field a
 * seed produces.
 */
#include "feedback/energy/atmosphere_model.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/energy/visual_energy.hpp"
#include "themes/holo/theme.hpp"

namespace feedback::energy {

namespace {

using engine::Color;
using engine::Vector2;

struct Range {
  float lo, hi;
};

// The three depths: far, middle, near.
constexpr std::array<Range, 3> kDefaultRadius{{{56, 120}, {32, 72}, {18, 42}}};
constexpr std::array<Range, 3> kSmallRadius{{{10, 24}, {6, 14}, {3, 7}}};
constexpr std::array<Range, 3> kDefaultOpacity{{{0.10f, 0.17f}, {0.16f, 0.26f}, {0.26f, 0.42f}}};
// This table and the three below are indexed by depth. A near particle rises about 2.2 times as
// fast as a far one (1.45 / 0.65), while far ones live a second longer.
constexpr std::array<float, 3> kSpeedFactor{0.65f, 1.0f, 1.45f};
constexpr std::array<float, 3> kSwayAmplitude{16, 12, 8};
constexpr std::array<float, 3> kSwayFrequency{0.65f, 1.0f, 1.35f};
constexpr std::array<float, 3> kExtraLife{1.0f, 0.5f, 0.0f};

// Stretch of the three variants of the crystal (Graphit) and the chrome pieces.
constexpr std::array<Vector2, 3> kGraphitStretch{{{1.9f, 0.65f}, {0.8f, 0.8f}, {1.8f, 0.42f}}};
constexpr std::array<Vector2, 3> kChromeStretch{{{1.0f, 0.9f}, {0.60f, 1.0f}, {1.4f, 0.45f}}};

// How the live limit grows with the combo. None gives a limit of 0, so spawn refuses for those
// modes.
enum class Growth { None, Slow, Dense, Chrome };

Growth growth_of(int mode) {
  switch (mode) {
    case 0: case 2: case 3: case 7: case 8: case 11:
      return Growth::Slow;
    case 1: case 4: case 5: case 13: case 14:
      return Growth::Dense;
    case 6:
      return Growth::Chrome;
    default:
      return Growth::None;
  }
}

// Plush doesn't use these radii, since spawn sizes it from the combo; Glitch takes the small table
// and shrinks it further.
std::array<Range, 3> radius_table(int mode) {
  switch (mode) {
    case 1: return {{{32, 62}, {18, 38}, {10, 24}}};   // Porzellan
    case 5: return {{{18, 34}, {9, 22}, {4, 12}}};     // Opal
    case 7: return {{{24, 43}, {15, 29}, {9, 18}}};    // Holo
    case 6: case 13: case 14: return kDefaultRadius;   // Chrome, Vezodarer, ceramic
    default: return kSmallRadius;
  }
}

}  // namespace

// At combo 10 Slow allows 5 + 7 = 12 particles, Dense 26 and Chrome 3 + 1 = 4. Dense reaches LIMIT
// at combo 15, Slow at 50, and Chrome stops at 21.
int AtmosphereModel::live_limit(int mode, int combo) {
  const int c = std::clamp(combo, 0, 100);
  int limit = 0;
  switch (growth_of(mode)) {
    // The 1e-4 absorbs float error: 0.62 · 50 should be 31, and a product a hair above it would
    // otherwise round up to 32. Chrome's floor is nudged the other way.
    case Growth::Slow: limit = 5 + int(std::ceil(0.62f * float(c) - 1e-4f)); break;
    case Growth::Dense: limit = 6 + 2 * c; break;
    case Growth::Chrome: limit = 3 + int(std::floor(0.18f * float(c) + 1e-4f)); break;
    case Growth::None: break;
  }
  return std::min(limit, LIMIT);
}

// From 1 per second at level 0 to 34 from level 75 on; level 10 gives 5.4.
float AtmosphereModel::rate_for(int level) {
  return 1.0f + 0.44f * float(std::min(std::max(level, 0), 75));
}

int AtmosphereModel::far_count() const {
  return int(std::count_if(particles_.begin(), particles_.end(),
                           [](const AtmosphereParticle& p) { return p.depth == 0; }));
}

// index is the look id, but the cases are modes, one higher. A look with an empty palette leaves
// palette_ empty, and spawn then adds nothing.
void AtmosphereModel::set_palette(const themes::BoardLook& look, int index) {
  palette_.clear();
  const auto hex = [this](std::initializer_list<std::uint32_t> colours) {
    for (std::uint32_t c : colours) palette_.push_back(Color::hex_rgb(c));
  };
  switch (index + 1) {
    case kGraphitMode: hex({0x83949F, 0xA7AFB8, 0x667D88}); return;
    case kPlushMode: hex({0xFF5B9F, 0xE97BCB, 0xC58FFF, 0xFFC0D7}); return;
    case kChromeMode: hex({0xCCD2D9, 0x88929B, 0xF4F5F8}); return;
    case kHoloMode:
      palette_.assign(themes::HoloTheme::ATMOSPHERE_PALETTE.begin(),
                      themes::HoloTheme::ATMOSPHERE_PALETTE.end());
      return;
    case 11: hex({0x83929F, 0xADB8C0, 0xFF8A43}); return;  // Relief
    default: palette_.assign(look.palette.begin(), look.palette.end()); return;
  }
}

bool AtmosphereModel::configure(const themes::BoardLook& look, int index, int level,
                                Vector2 size_value, engine::Rect2 board_rect) {
  // Old particles carry variants and tints of their own look; a plush variant of 3 would index
  // past Graphit's three stretches. The test is on the name, so the name has to change whenever
  // index does.
  if (look.name != theme_key_) {
    particles_.clear();
    theme_key_ = std::string(look.name);
  }
  mode_ = index + 1;
  // These looks have no field. clear also resets the combo to 0, so the next look configured at 2
  // or more counts as a rise and gets a burst.
  if (mode_ == kWaterMode || index == kZudevLook) {
    clear();
    extent_ = size_value;
    field_ = board_rect;
    return false;
  }
  set_palette(look, index);
  bool first_plush = false;
  // True once in the model's lifetime, as clear leaves plush_seen_ set.
  if (index + 1 == kPlushMode && !plush_seen_) {
    plush_seen_ = true;
    first_plush = true;
  }
  extent_ = size_value;
  field_ = board_rect;
  const int previous = combo_;
  combo_ = std::clamp(level, 0, 100);
  // A broken combo: the whole field fades out within 0.35 s.
  if (combo_ < 2 && previous >= 2) {
    // The minimum keeps particles that were about to expire anyway from living longer.
    for (AtmosphereParticle& p : particles_) p.life = std::min(p.life, p.age + 0.35f);
  }
  // A rising combo: a small burst.
  if (combo_ > previous && combo_ >= 2) {
    // Combo 2 adds 1 and combo 12 adds 4; plush goes on to 7 at combo 24. spawn still holds each
    // one to the live limit.
    const int burst = std::min(1 + combo_ / 4, mode_ == kPlushMode ? 7 : 4);
    for (int i = 0; i < burst; ++i) spawn();
  }
  if (particles_.empty()) seed_field();
  running_ = true;
  return first_plush;
}

void AtmosphereModel::seed_field() {
  // Six seats already faded in: three beside the board, three above it. A refused spawn moves
  // the newest particle on, so it ends on the last seat.
  const float top = field_.position.y;
  for (int i = 0; i < 6; ++i) {
    spawn();
    // A limit of 0 or an empty palette leaves the list empty, and back() would then be undefined.
    if (particles_.empty()) continue;
    Vector2 seat_point;
    // Even turns give y offsets of 50, 200 and 350 below the board's top, the middle one at the
    // right edge; odd turns give x = 170, 350 and 530.
    if (i % 2 == 0) {
      seat_point.x = i == 2 ? extent_.x - 28.0f : 28.0f;
      seat_point.y = top + 50.0f + 75.0f * float(i);
    } else {
      seat_point.x = 80.0f + 90.0f * float(i);
      seat_point.y = std::max(24.0f, top - 45.0f);
    }
    AtmosphereParticle& newest = particles_.back();
    // Past both the 0.32 s fade-in and the 0.35 s pop-in in drawn.
    newest.age = 0.7f;
    newest.p = seat_point;
    // tick rebuilds the current x from this base, so setting p alone would be undone at the next
    // tick.
    newest.x = seat_point.x;
  }
}

void AtmosphereModel::clear() {
  particles_.clear();
  combo_ = 0;
  until_spawn_ = 0.0f;
  running_ = false;
}

// Picks a birth point in the margins: Chrome beside the screen or above the board, plush down the
// two sides, others below the board with 38 % moved to the sides.
Vector2 AtmosphereModel::seat() {
  const float width = extent_.x, height = extent_.y;
  const float top = field_.position.y, bottom = field_.position.y + field_.size.y;
  const float left = field_.position.x;
  if (mode_ == kChromeMode) {
    if (random_.chance(0.65f)) {
      return {random_.chance(0.5f) ? -8.0f : width + 8.0f,
              random_.uniform(top + 50.0f, bottom - 70.0f)};
    }
    return {random_.uniform(35.0f, width - 35.0f), random_.uniform(30.0f, std::max(40.0f, top - 35.0f))};
  }
  if (mode_ == kPlushMode) {
    const bool on_left = random_.chance(0.5f);
    const float margin = std::clamp(left, 26.0f, 66.0f);
    const float x = (on_left ? 0.55f * margin : width - 0.55f * margin) + random_.uniform(-20, 20);
    return {x, random_.uniform(top + 34.0f, std::min(height - 62.0f, bottom + 260.0f))};
  }
  Vector2 point{random_.uniform(20.0f, width - 20.0f),
                random_.uniform(bottom + 45.0f, std::min(bottom + 310.0f, height - 60.0f))};
  if (random_.chance(0.38f)) {
    point.x = random_.chance(0.5f) ? random_.uniform(-20.0f, 40.0f)
                                   : random_.uniform(width - 40.0f, width + 20.0f);
    point.y = random_.uniform(top + 15.0f, bottom);
  }
  // Tested after the choices above, so about 35 % of Holo's particles start over the board, 25 %
  // at the sides and 40 % below. The max keeps the range valid when the board sits close to the
  // top.
  if (mode_ == kHoloMode && random_.chance(0.35f)) {
    point = {random_.uniform(30.0f, width - 30.0f),
             random_.uniform(36.0f, std::max(36.0f, top - 22.0f))};
  }
  return point;
}

void AtmosphereModel::spawn() {
  const int limit = std::min(LIMIT, live_limit(mode_, combo_));
  if (mode_ == kWaterMode || int(particles_.size()) >= limit || palette_.empty()) return;
  // Gives 30 % far, 42 % middle and 28 % near; once kFarLimit far ones live, their share goes to
  // the middle.
  int depth = random_.chance(0.30f) ? 0 : random_.chance(0.60f) ? 1 : 2;
  if (depth == 0 && far_count() >= kFarLimit) depth = 1;

  AtmosphereParticle p;
  p.depth = depth;
  const Vector2 at = seat();
  p.p = at;
  p.x = at.x;
  const std::size_t d = std::size_t(depth);
  const Range radius = radius_table(mode_)[d];
  Range opacity = kDefaultOpacity[d];
  if (mode_ == kPlushMode) {
    // Grows from 27 at combo 0 to 54 at 85, so combo 17 gives 32.4 before the random factor.
    const float base = engine::lerpf(27.0f, 54.0f, std::min(float(combo_) / 85.0f, 1.0f));
    p.size = base * random_.uniform(0.76f, 1.24f);
    opacity = {0.48f, 0.84f};
  } else {
    p.size = random_.uniform(radius.lo, radius.hi);
    if (mode_ == kGlitchMode) p.size *= 0.6f;
  }
  if (mode_ == kHoloMode) {
    constexpr std::array<Range, 3> kHoloOpacity{{{0.29f, 0.46f}, {0.37f, 0.56f}, {0.42f, 0.62f}}};
    opacity = kHoloOpacity[d];
  }
  p.opacity = random_.uniform(opacity.lo, opacity.hi);
  if (mode_ == kGraphitMode || mode_ == kChromeMode) {
    p.variant = random_.pick(3);
  } else if (mode_ == kPlushMode && combo_ >= kPlushImageCombo && random_.chance(0.55f)) {
    // Variant 0 stays the heart; 1 to 3 are the images, hence the offset here and the - 1 in
    // drawn.
    p.variant = 1 + random_.pick(3);
  }
  p.life = random_.uniform(3.8f, 5.8f) + kExtraLife[d];
  p.speed = random_.uniform(22.0f, 47.0f) * kSpeedFactor[d];
  p.angle = random_.uniform(-0.4f, 0.4f);
  p.phase = random_.uniform(0.0f, engine::kTau);
  p.tint = palette_[std::size_t(random_.pick(int(palette_.size())))];
  particles_.push_back(p);
}

void AtmosphereModel::tick(double delta) {
  if (!running_) return;
  const float dt = float(delta);
  const float e = _combo_visual_energy(combo_);
  const float drift = mode_ == kHoloMode ? 0.45f : 1.0f;
  // Capping the step at 0.1 s keeps a long frame from making the light jump.
  light_clock_ += std::min(dt, 0.1f) * (1.0f + 2.0f * e * e);
  const float k = mode_ == kPlushMode ? 0.80f : 1.8f;
  // Walking backwards lets erase shift only entries already handled, and the rest keep their
  // order.
  for (std::size_t i = particles_.size(); i-- > 0;) {
    AtmosphereParticle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.life) {
      particles_.erase(particles_.begin() + std::ptrdiff_t(i));
      continue;
    }
    const std::size_t d = std::size_t(p.depth);
    p.p.y -= p.speed * dt * (0.65f + k * e) * drift;
    // Computed from the base x each time, so the sway never accumulates into a drift.
    p.p.x = p.x + std::sin(p.age * kSwayFrequency[d] * drift + p.phase) * kSwayAmplitude[d];
  }
  until_spawn_ -= std::min(dt, 0.12f);
  if (until_spawn_ <= 0.0f) {
    spawn();
    // Added rather than assigned, so overshoot carries over to the next interval. At most one
    // particle is born per tick, and a refused spawn uses up its turn too.
    until_spawn_ += 1.0f / rate_for(combo_);
  }
}

std::vector<DrawnMotif> AtmosphereModel::drawn(int depth) const {
  std::vector<DrawnMotif> out;
  // Rises from 0.76 at combo 0 towards 1.41; combo 18 gives about 1.17.
  const float gain = 0.76f + 0.65f * (1.0f - std::exp(-float(combo_) / 18.0f));
  for (const AtmosphereParticle& p : particles_) {
    if (p.depth != depth) continue;
    // Fades in over the first 0.32 s and out over the last 1.15 s of life.
    float fade = std::min(p.age / 0.32f, 1.0f) * std::clamp((p.life - p.age) / 1.15f, 0.0f, 1.0f) *
                 p.opacity * gain;
    if (mode_ == kOpalMode) {
      const float w = 0.5f + 0.5f * std::sin(p.age * (1.8f + 0.7f * float(p.depth)) + p.phase);
      // The fourth power makes short sparkles between long dim spells. The factor peaks at 4.2,
      // the value _draw_depth divides Opal's alpha by.
      fade *= 1.4f + 2.8f * w * w * w * w;
    }
    const float half = p.size * (0.70f + 0.30f * std::min(p.age / 0.35f, 1.0f));
    Vector2 stretch{1, 1};
    Color color = p.tint;
    if (mode_ == kPlushMode) {
      fade = std::min(fade, 0.88f);
      if (p.variant >= 1) {
        // White modulation leaves the images their own colours.
        color = Color(1, 1, 1, 1);
        stretch.y = plush_aspects_[std::size_t(p.variant - 1)];
      }
    } else if (mode_ == kGraphitMode) {
      stretch = kGraphitStretch[std::size_t(p.variant)];
    } else if (mode_ == kChromeMode) {
      stretch = kChromeStretch[std::size_t(p.variant)];
    }
    color.a = fade;
    out.push_back({p.p, stretch * half, p.angle + 0.10f * std::sin(0.7f * p.age), p.variant, color});
  }
  return out;
}

}  // namespace feedback::energy
