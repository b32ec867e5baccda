#pragma once
// The clay combo paint: while a combo runs, blots of clay colour are stamped around the board
// into one mask that the clay floor, the board receiver and the stains read. Stamps are baked
// into two offscreen 768 x 1536 targets in turn: a bake renders the settled mask of one target
// plus at most six new stamps into the other, only on the frames it asks for, so past stamps
// cost nothing and an idle paint renders nothing. The rules live in ComboPaintRules.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/time/task.hpp"
#include "themes/zudev/combo_paint/combo_paint_rules.hpp"
#include "themes/zudev/view/clay_view_parts.hpp"

namespace engine {
class ColorRect;
class Material3D;
class OffscreenCanvas;
class Shader;
class ShaderMaterial;
class Texture;
}  // namespace engine

namespace themes {

struct ComboPaintReport {
  bool board_coverage = true;
  int templates = 3;
  double hold_seconds = 1.0;
  int stamps = 0;
  int large_stamps = 0;
  int bakes = 0;
  bool baking = false;
  float morph = 1.0f;
  double mean_interval_seconds = 5.0;
  std::string mask_size = "(768, 1536)";
};

class ComboPaint final : public ClayComboPaint {
 public:
  // Where `setup` takes its seed: the OS's secure source in the game, a fixed value in tests.
  using SeedSource = std::function<std::uint64_t()>;
  explicit ComboPaint(SeedSource seed_source = {});
  ~ComboPaint() override;

  void setup(ClayView& owner_view) override;
  void bind_material(std::shared_ptr<engine::Material3D> material) override;
  void apply_palette(const std::vector<engine::Color>& palette) override;
  void layout() override;
  engine::Task<> warm_up() override;
  void tick(float delta) override;
  std::vector<engine::Rect2> fresh_areas() const override { return rules.wet_areas(); }
  void reset() override;
  // 25 stamps at combo 50 from a fixed seed; ends early when the paint is reset meanwhile.
  engine::Task<> preview_demo() override;
  ComboPaintReport report() const;

  // The stamp brush's target renders since set-up (an idle paint adds none).
  int debug_renders = 0;
  ComboPaintRules rules{1};
  ClayView* view = nullptr;
  std::vector<engine::OffscreenCanvas*> layers;
  std::vector<std::shared_ptr<engine::ShaderMaterial>> brushes;
  std::vector<std::shared_ptr<engine::Material3D>> targets;
  std::shared_ptr<engine::Texture> empty;
  std::shared_ptr<engine::Shader> stamp_shader;

 private:
  engine::Task<> _bake(int level, std::vector<engine::Vector2> forced, bool animate, int count);
  std::shared_ptr<engine::Texture> _mask(int index) const;
  void _show(int index);
  // The opacity, and the paint clock with it while the paint shows.
  void _send_opacity();
  void _send_clock();
  bool _playing() const;

  SeedSource seed_source_;
};

}  // namespace themes
