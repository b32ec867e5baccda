#pragma once
// The combo atmosphere's field: glowing motif particles, one motif family per look, that rise
// through the margins around the board on three depth layers (far: large, blurred, faint and
// slow; near: small, sharp, strong and fast). The combo brings them faster, brighter and in
// bursts; a broken combo fades the field within 0.35 s. Pure: the node draws `drawn(depth)`.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "feedback/energy/energy_random.hpp"
#include "themes/shared/board_look.hpp"

namespace feedback::energy {

struct AtmosphereParticle {
  engine::Vector2 p;  // current position (logical units)
  float x = 0.0f;     // base x the particle sways around
  float age = 0.0f;
  float life = 0.0f;
  float speed = 0.0f;  // rise speed before the combo factor
  float size = 0.0f;   // half side before the pop-in
  int depth = 0;       // 0 far, 1 middle, 2 near
  float opacity = 0.0f;
  int variant = 0;     // index into the mode's variants, 0 where it has none
  float angle = 0.0f;
  float phase = 0.0f;
  engine::Color tint;
};

// One motif as the depth layer draws it: a square of side 2 · half_side · stretch centred on
// `center`, turned by `rotation`, modulated by `color` (alpha may exceed 1 and then saturates).
struct DrawnMotif {
  engine::Vector2 center;
  engine::Vector2 half_size;
  float rotation = 0.0f;
  int variant = 0;
  engine::Color color;
};

class AtmosphereModel {
 public:
  static constexpr int LIMIT = 36;
  static constexpr int kFarLimit = 8;
  static constexpr int kDepths = 3;
  // Motif modes (look id + 1) the table treats apart.
  static constexpr int kGraphitMode = 0;
  static constexpr int kPlushMode = 4;
  static constexpr int kOpalMode = 5;
  static constexpr int kChromeMode = 6;
  static constexpr int kHoloMode = 7;
  static constexpr int kGlitchMode = 8;
  static constexpr int kWaterMode = 9;
  static constexpr int kZudevLook = 11;
  // Plush images start at this combo.
  static constexpr int kPlushImageCombo = 5;

  explicit AtmosphereModel(std::uint64_t seed) : random_(seed) {}

  // Returns true when this call first met the plush look (its image variants are to be added).
  bool configure(const themes::BoardLook& look, int index, int level, engine::Vector2 size_value,
                 engine::Rect2 board_rect);
  void clear();
  void tick(double delta);
  // Ambient spawns per second for a combo level.
  static float rate_for(int level);
  // The live limit of a mode at a combo (capped at LIMIT); 0 for modes without a field.
  static int live_limit(int mode, int combo);
  void spawn();

  // The particles of one depth as they are drawn now, in list order.
  std::vector<DrawnMotif> drawn(int depth) const;

  // Aspect (height / width) of the plush images, variants 1 to 3; square until the node knows.
  void set_plush_aspects(const std::array<float, 3>& aspects) { plush_aspects_ = aspects; }

  const std::vector<AtmosphereParticle>& particles() const { return particles_; }
  std::vector<AtmosphereParticle>& particles() { return particles_; }
  bool running() const { return running_; }
  int combo() const { return combo_; }
  int mode() const { return mode_; }
  float light_clock() const { return light_clock_; }
  float until_spawn() const { return until_spawn_; }
  const std::vector<engine::Color>& palette() const { return palette_; }
  engine::Vector2 extent() const { return extent_; }
  engine::Rect2 field() const { return field_; }
  int far_count() const;

 private:
  void seed_field();
  engine::Vector2 seat();
  void set_palette(const themes::BoardLook& look, int index);

  EnergyRandom random_;
  std::vector<AtmosphereParticle> particles_;
  int combo_ = 0;
  int mode_ = 0;
  std::string theme_key_;
  std::vector<engine::Color> palette_;
  engine::Vector2 extent_{720, 1280};
  engine::Rect2 field_{{65, 226}, {590, 590}};
  float until_spawn_ = 0.0f;
  float light_clock_ = 0.0f;
  bool running_ = false;
  bool plush_seen_ = false;
  std::array<float, 3> plush_aspects_{1.0f, 1.0f, 1.0f};
};

}  // namespace feedback::energy
