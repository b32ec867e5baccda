#pragma once
// The celebration's confetti: one burst at a time of up to 14 centre pieces thrown out in a
// ring that slows and falls (every fifth a dot, the rest spinning flakes) and, with a side
// motif, 22 motif pieces drifting in from the screen's left and right edges. It has no clock:
// its owner advances `burst_age` and asks for a redraw. The random draws of a burst come from
// its own generator, which a test or a seeded run sets.

#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/texture.hpp"

namespace line_clears {

class Confetti : public engine::Node2D {
 public:
  static constexpr int SIDE_COUNT = 22;
  static constexpr int CENTER_COUNT = 14;
  static constexpr float END = 0.80f;

  // A piece's draws: a fraction in 0..1, a speed, a size and a life in seconds.
  struct Spec {
    float r = 0, speed = 0, size = 0, life = 0;
  };
  struct Piece {
    enum class Kind { Motif, Dot, Flake } kind = Kind::Flake;
    int index = 0;
    engine::Vector2 position;
    float radius = 0;
    engine::Color color;
    engine::Vector2 u, v;  // a flake's half axes
  };

  Confetti();
  void seed(std::uint64_t seed) { random_.seed(seed); }

  // A new burst replacing the running one: `amount` centre pieces from `center` and, with a
  // motif, the side pieces, all scaled by `factor`.
  void emit_burst(engine::Vector2 center, std::span<const engine::Color> palette, float factor,
                  std::shared_ptr<engine::Texture> motif = nullptr, int amount = CENTER_COUNT);
  // Idle at once.
  void stop();

  void set_screen(const engine::Rect2& screen) { screen_ = screen; }
  float burst_age() const { return burst_age_; }
  void set_burst_age(float age) { burst_age_ = age; }
  bool is_bursting() const { return burst_age_ >= 0.0f && burst_age_ < END; }
  const std::vector<Spec>& specs() const { return specs_; }
  engine::Vector2 origin() const { return origin_; }
  const std::shared_ptr<engine::Texture>& side_motif() const { return side_motif_; }

  // What a redraw draws now.
  std::vector<Piece> pieces() const;

 protected:
  void _draw() override;

 private:
  engine::Rect2 screen_;
  engine::Vector2 origin_;
  float burst_age_ = -1.0f;
  float zoom_ = 1.0f;
  std::vector<engine::Color> colors_;
  std::shared_ptr<engine::Texture> side_motif_;
  int center_count_ = CENTER_COUNT;
  std::vector<Spec> specs_;
  std::mt19937_64 random_;
};

}  // namespace line_clears
