#pragma once
// The combo atmosphere's node: the field's model drawn on three depth layers of decreasing
// blur behind the board frame, the tray and the heads-up display. It owns the motif list the
// line-edge particles of a clear take their motif from, shared by every instance.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "feedback/energy/atmosphere_model.hpp"

namespace engine {
class ShaderMaterial;
class Texture;
}  // namespace engine

namespace feedback::energy {

// The depth layers' shader: a program for each motif mode (look id + 1), which it specialises.
inline constexpr const char* ATMOSPHERE_DEPTH_SHADER = "feedback/energy/atmosphere_depth";

class ComboAtmosphere;

// One depth of the field: whenever it is drawn it asks its source to draw that depth into it.
class DepthLayer final : public engine::Node2D {
 public:
  // How it samples its pictures (the warm-up draws its program through them so).
  static constexpr engine::TextureFilter FILTER = engine::TextureFilter::LinearMipmap;
  DepthLayer(ComboAtmosphere& source, int depth, float blur_px);
  int depth() const { return depth_; }
  const std::shared_ptr<engine::ShaderMaterial>& paint() const { return paint_; }

 private:
  ComboAtmosphere& source_;
  int depth_;
  std::shared_ptr<engine::ShaderMaterial> paint_;
};

class ComboAtmosphere final : public engine::Node2D {
 public:
  static constexpr int Z = -12;
  static constexpr std::array<float, 3> kBlurPx{5.0f, 2.0f, 0.0f};

  explicit ComboAtmosphere(std::uint64_t seed);

  void configure(const themes::BoardLook& look, int index, int level, engine::Vector2 size_value,
                 engine::Rect2 board_rect);
  void clear();
  // Draws the live particles of one depth into `layer`, in this node's coordinates, leaving
  // out those wholly past the clarity band's end.
  void _draw_depth(engine::CanvasItem& layer, int depth) const;

  const std::vector<DepthLayer*>& layers() const { return layers_; }
  const AtmosphereModel& model() const { return model_; }
  AtmosphereModel& model() { return model_; }

  // The 15 motif masks (index = look id + 1), shared for the whole run; each is rasterised when
  // first drawn.
  static const std::vector<std::shared_ptr<engine::Texture>>& motif_textures();
  // The texels of a rasterised motif that have ink: unknown (nullopt) until its pixels are
  // made, or for a picture that is no motif; empty when it has none.
  static std::optional<engine::Rect2> ink_of(const engine::Texture& texture);
  // Has a worker make the pixels of what `look`'s field draws (its motifs; in the plush look
  // also its images), once: a look's arrival asks, so no frame of play decodes or rasterises
  // them. Main thread only, as the rest.
  static void warm_pictures(int look);
  // Those of `look`'s field pictures whose pixels are made, for an upload ahead of their first
  // draw.
  static std::vector<std::shared_ptr<engine::Texture>> pictures_made(int look);

  void _process(double delta) override;

 private:
  std::shared_ptr<engine::Texture> texture_for(int variant) const;
  std::optional<float> band_end(const engine::CanvasItem& layer,
                                const engine::ShaderMaterial& paint) const;
  void redraw_layers();

  AtmosphereModel model_;
  std::vector<DepthLayer*> layers_;
};

}  // namespace feedback::energy
