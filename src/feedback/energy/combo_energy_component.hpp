#pragma once
// The combo energy, the combo energy seam's component: the atmosphere of motif particles in the
// margins, the vignette, the glow ring around the board frame, the satisfaction particles and
// the score heart. The game pushes the combo state in through `sync_combo_lights`; the look
// layers' sync drives the visual energy every frame.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/object.hpp"
#include "play/combo_energy.hpp"
#include "play/play_context.hpp"

namespace engine {
class CanvasItem;
class ColorRect;
class ShaderMaterial;
}  // namespace engine

namespace play {
class StageLayers;
}

namespace feedback::energy {

class ComboAtmosphere;
class ComboBorderBreath;
class ComboVignette;
class SatisfactionFX;
class ScoreHeart;
struct VignetteModel;

class ComboEnergyComponent final : public play::ComboEnergy {
 public:
  static constexpr int VIGNETTE_Z = -8;
  static constexpr int BREATH_Z = -4;
  static constexpr int SATISFACTION_Z = 31;

  // `seed` seeds the atmosphere and the satisfaction particles (a seeded run repeats).
  ComboEnergyComponent(const play::PlayContext& context, std::uint64_t seed);
  ~ComboEnergyComponent() override;

  // --- the combo energy seam ---
  void sync_combo_lights() override;
  void sync_visual_energy(double delta, bool moving) override;
  float score_heart_beat() const override;
  float score_heart_hit() const override;
  engine::Control* score_heart_node() const override;
  void satisfaction_burst(engine::Vector2 point, engine::Color tint, int look_id, int amount,
                          float power = 1.0f) override;
  void draw_depth(engine::CanvasItem& canvas, int depth) override;
  std::shared_ptr<engine::Material> depth_material(int depth) const override;
  void clear_atmosphere() override;
  int motif_count() const override;
  std::shared_ptr<engine::Texture> motif_texture(int index) const override;
  void create_combo_halo(engine::Control& popup) override;
  void reset_combo_halo() override;
  std::optional<engine::Color> border_breath_tint() const override;
  void preview_combo(std::optional<int> level) override { preview_ = level; }

  // --- game events ---
  void round_reset() override;

  // --- what it keeps, for tests and tools ---
  ComboAtmosphere& atmosphere() const { return *atmosphere_; }
  ComboBorderBreath& border_breath() const { return *breath_; }
  SatisfactionFX& satisfaction() const { return *satisfaction_; }
  ScoreHeart& score_heart() const { return *heart_; }
  ComboVignette& vignette() const { return *vignette_; }
  const VignetteModel& vignette_model() const { return *vignette_model_; }

 private:
  bool playing() const;
  // The combo level everything here answers to: the game's, or the previewed one.
  int combo() const;
  void sync_halo(double delta);
  void sync_vignette(double delta, bool moving);

  const play::PlayView& view_;
  play::Components& components_;
  engine::Node& host_;
  ComboAtmosphere* atmosphere_ = nullptr;
  ComboVignette* vignette_ = nullptr;
  std::shared_ptr<engine::ShaderMaterial> vignette_paint_;
  std::unique_ptr<VignetteModel> vignette_model_;
  ComboBorderBreath* breath_ = nullptr;
  // The look layers the ring's shader takes its clarity band from.
  play::StageLayers* clarity_stage_ = nullptr;
  SatisfactionFX* satisfaction_ = nullptr;
  ScoreHeart* heart_ = nullptr;
  double own_hit_ = 0.0;  // the heart's swell while no score display exists
  std::optional<int> preview_;
  engine::WeakRef<engine::ColorRect> halo_;
  std::shared_ptr<engine::ShaderMaterial> halo_paint_;
  float combo_flash_age_ = 0.0f;
};

}  // namespace feedback::energy
