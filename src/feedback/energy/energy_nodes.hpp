#pragma once
// The drawing nodes of the visual energy: the glow ring around the board frame and the
// satisfaction particles' quad pool. They draw what their models compute.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/control.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/instanced_quads.hpp"
#include "feedback/energy/satisfaction_model.hpp"
#include "feedback/energy/visual_energy.hpp"

namespace engine {
class ShaderMaterial;
}

namespace feedback::energy {

inline constexpr const char* BORDER_BREATH_SHADER = "feedback/energy/border_breath";
inline constexpr const char* VIGNETTE_SHADER = "themes/shared/combo_vignette";
inline constexpr const char* SATISFACTION_SHADER = "feedback/energy/satisfaction";

// Hands the vignette's shader its strength (0 to about 1.2, clamped there) as the start of
// the tint's rise and its alpha where the rise ends (times the tint's own alpha): worked out
// here once a frame, not at every pixel of the screen.
void write_vignette_strength(engine::ShaderMaterial& paint, float strength, float tint_alpha = 1);
// The tint's colour in the vignette shader's steps of 1 / (2^24 - 1), and handed to it: each
// colour is a program of its own.
std::array<int, 3> vignette_tint_steps(engine::Color tint);
void write_vignette_tint(engine::ShaderMaterial& paint, engine::Color tint);

class ComboBorderBreath final : public engine::Control {
 public:
  static constexpr float kSide = 942.0f;
  static constexpr float kBand = 250.0f;

  ComboBorderBreath();
  void configure(bool enabled, bool moving, int combo, engine::Color tint, float radius,
                 int theme_index);
  // The viewport in pixels: below the clarity band its shader is handed (clutter_fade) the
  // ring shows nothing, and while it breathes it stops a pixel past the band's end.
  void fit_screen(engine::Vector2 viewport);
  const BorderBreathModel& model() const { return model_; }
  const std::shared_ptr<engine::ShaderMaterial>& paint() const { return paint_; }
  void _process(double delta) override;
  // Half the side of the square around the middle the ring leaves undrawn, for a frame of
  // corner radius `radius`: nowhere inside it does the glow show.
  static float hole_half_side(float radius);
  // Where the ring's square corners are cut off for a glow reaching `reach` units outside the
  // frame: beyond |x| + |y| = this (from the middle) the glow shows nowhere either.
  static float corner_cut(float radius, float reach = 164.0f);
  // How far outside the frame the glow of this shader energy can still change a pixel (the
  // Water look's glow is wider); the ring is drawn no further. At most 164.
  static float glow_reach(float energy, bool water);
  // The halo's width at this energy (the Water look's is wider).
  static float glow_blur(float energy, bool water);

 private:
  void write_uniforms();
  // The ring's mesh cut at the clarity band's end (its shader's, when drawn).
  void cut_at_band(std::vector<engine::Vector2>& points, std::vector<int>& indices) const;
  engine::Vector2 viewport_;
  bool band_cut_ = false;
  float radius_ = 0.0f;
  bool water_ = false;
  float reach_ = 164.0f;
  float drawn_hole_ = -1.0f;
  float hole_half_side_ = kSide * 0.5f - kBand;
  float corner_cut_ = kSide;  // no cut
  BorderBreathModel model_;
  std::shared_ptr<engine::ShaderMaterial> paint_;
};

// The combo vignette's rectangle over the whole visible screen (3 pixels to spare on each side),
// drawn as a ring: the clear middle, where the vignette's shader adds nothing, is left out.
class ComboVignette final : public engine::ColorRect {
 public:
  // The screen rectangle (pixels) something drawn over the vignette paints opaquely, asked
  // whenever the vignette is drawn; none when nothing does.
  using CoverSource = std::function<std::optional<engine::Rect2>()>;

  ComboVignette();
  // The shader's `strength` this frame and the viewport in pixels; the node's size must cover
  // the viewport with the 3 pixels to spare.
  void shape(float strength, engine::Vector2 viewport);
  // What the vignette need not draw under (the board's opaque frame); drawn anew when it moves.
  void set_cover_source(CoverSource source);

 protected:
  void _draw() override;

 private:
  // The cover's whole pixels, in the node's own units; none when it is no upright rectangle.
  std::optional<engine::Rect2> local_cover() const;
  float strength_ = -1.0f;
  engine::Vector2 viewport_;
  CoverSource cover_source_;
  std::optional<engine::Rect2> drawn_cover_;
};

class SatisfactionFX final : public engine::InstancedQuads {
 public:
  explicit SatisfactionFX(std::uint64_t seed);
  // The plain white square every quad reads, shared; the warm-up draws the shader through it.
  static const std::shared_ptr<engine::Texture>& quad_texture();
  void configure(bool allowed, bool reduce);
  void clear();
  void burst(engine::Vector2 point, engine::Color tint, int theme, int amount, float power = 1.0f);
  const SatisfactionModel& model() const { return model_; }
  void _process(double delta) override;

 private:
  void upload();
  SatisfactionModel model_;
};

}  // namespace feedback::energy
