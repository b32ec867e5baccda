/*
 * Keeps a burst as an origin, a palette and a few random draws per piece, and works out each
 * piece's place, colour and shape afresh from these and the burst's age. Nothing is moved step by
 * step, so pieces() gives the same result for the same age. emit_burst starts the age at 0, stop
 * sets it below 0, and _draw paints whatever pieces() returns.
 */
#include "feedback/line_clears/confetti.hpp"

#include <array>
#include <cmath>

#include "feedback/effect_math.hpp"

namespace line_clears {

using engine::Vector2;

Confetti::Confetti() : random_(std::random_device{}()) {}

void Confetti::emit_burst(Vector2 center, std::span<const engine::Color> palette, float factor,
                          std::shared_ptr<engine::Texture> motif, int amount) {
  origin_ = center;
  colors_.assign(palette.begin(), palette.end());
  zoom_ = factor;
  burst_age_ = 0.0f;
  side_motif_ = std::move(motif);
  center_count_ = std::max(0, amount);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // The side pieces take the first 22 places and their draws even without a motif, so a given seed
  // gives the centre pieces the same draws either way.
  specs_.assign(std::size_t(SIDE_COUNT + center_count_), {});
  for (Spec& spec : specs_) {
    spec.r = unit(random_);
    spec.speed = 105.0f + 160.0f * unit(random_);
    spec.size = 4.8f + 5.7f * unit(random_);
    spec.life = 0.46f + 0.26f * unit(random_);
  }
  queue_redraw();
}

void Confetti::stop() {
  burst_age_ = -1.0f;
  queue_redraw();
}

std::vector<Confetti::Piece> Confetti::pieces() const {
  std::vector<Piece> out;
  if (!is_bursting() || colors_.empty()) return out;
  for (int i = 0; i < int(specs_.size()); ++i) {
    const Spec& spec = specs_[std::size_t(i)];
    // Pieces start in five waves 0.014 s apart. The longest life, 0.72 s, in the last wave ends at
    // 0.776 s, inside END, so the burst's end cuts none short.
    const float t = burst_age_ - 0.014f * float(i % 5);
    if (t <= 0.0f || t >= spec.life) continue;
    Piece piece;
    piece.index = i;
    if (i < SIDE_COUNT) {
      if (!side_motif_) continue;
      // Pieces 2n and 2n + 1 share one of 11 bands, on opposite edges: piece 7 with r = 0.5 starts
      // at 3.5 / 11, about 0.32 of the screen's height.
      const float height = (float(i / 2) + 0.15f + 0.70f * spec.r) / 11.0f;
      const float inset = (-4.0f + spec.speed * 0.55f * t * (1.0f - 0.36f * t)) * zoom_;
      const float x = i % 2 == 0 ? screen_.position.x + inset : screen_.end().x - inset;
      const float y = screen_.position.y + screen_.size.y * height +
                      (125.0f * t * t - 33.0f * t) * zoom_;
      piece.kind = Piece::Kind::Motif;
      piece.position = {x, y};
    } else {
      // The divisor is at least 1 here, since indices past the side pieces exist only when there
      // are centre pieces.
      const float angle =
          2.0f * engine::kPi * (float(i - SIDE_COUNT) + 0.45f * spec.r) / float(center_count_);
      const Vector2 direction{std::cos(angle), std::sin(angle)};
      const float reach = 20.0f + spec.speed * t * (1.0f - 0.34f * t);
      piece.position = origin_ + (direction * reach + Vector2{0.0f, 153.0f * t * t - 31.0f * t}) *
                                     zoom_;
      piece.kind = i % 5 == 0 ? Piece::Kind::Dot : Piece::Kind::Flake;
    }
    const float alpha = feedback::smoothstep(0.0f, 0.045f, t) *
                        (1.0f - feedback::smoothstep(0.56f * spec.life, spec.life, t));
    piece.color = colors_[std::size_t(i) % colors_.size()];
    piece.color.a = alpha;
    piece.radius = spec.size * zoom_;
    if (piece.kind == Piece::Kind::Flake) {
      const float spin = 1.78f * float(i) + t * (i % 2 == 0 ? 9.0f : -8.0f);
      piece.u = Vector2{std::cos(spin), std::sin(spin)} * piece.radius;
      // At right angles to u, with a length swinging between 0.25 and 0.77 of the radius as the
      // flake spins.
      piece.v = Vector2{-piece.u.y, piece.u.x} * (0.25f + 0.52f * std::abs(std::cos(1.41f * spin)));
    }
    out.push_back(piece);
  }
  return out;
}

void Confetti::_draw() {
  for (const Piece& piece : pieces()) {
    switch (piece.kind) {
      case Piece::Kind::Motif: {
        const float side = 3.1f * piece.radius;
        draw_texture_rect(side_motif_, {piece.position - Vector2{side, side} * 0.5f, {side, side}},
                          false, piece.color);
        break;
      }
      case Piece::Kind::Dot:
        draw_circle(piece.position, 0.55f * piece.radius, piece.color);
        break;
      case Piece::Kind::Flake: {
        const std::array<Vector2, 4> corners{
            piece.position - piece.u - piece.v, piece.position + piece.u - piece.v,
            piece.position + piece.u + piece.v, piece.position - piece.u + piece.v};
        draw_colored_polygon(corners, piece.color);
        break;
      }
    }
  }
}

}  // namespace line_clears
