#include "feedback/energy/combo_atmosphere.hpp"

#include <map>

#include "engine/imaging/svg_raster.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "feedback/energy/motif_svgs.hpp"

namespace feedback::energy {

namespace {

// The plush images that join the heart from combo 5 on.
constexpr std::array<const char*, 3> kPlushImages{"themes/pluesch/assets/star.webp",
                                                  "themes/pluesch/assets/star-pink.webp",
                                                  "themes/pluesch/assets/cloud.webp"};
// The Opal sparkles' vertex alpha travels divided by the depth shader's OPAL_GAIN.
constexpr float kOpalGain = 4.2f;

// Rasterised when first drawn: most runs show a few looks' motifs, or none, and the start-up
// paid for all seventeen.
std::shared_ptr<engine::Texture> motif_texture(std::string_view svg) {
  return engine::Texture::on_first_use(kMotifSide, kMotifSide, true, [svg] {
    return engine::rasterize_svg_to_size(svg, kMotifSide, kMotifSide);
  });
}

struct SharedArt {
  std::vector<std::shared_ptr<engine::Texture>> motifs;
  std::map<int, std::vector<std::shared_ptr<engine::Texture>>> variants;
  std::shared_ptr<engine::Shader> depth_shader;
};

SharedArt& shared_art() {
  static SharedArt art;
  if (art.motifs.empty()) {
    for (int i = 0; i < kMotifCount; ++i) art.motifs.push_back(motif_texture(motif_svg(i)));
    art.variants[AtmosphereModel::kGraphitMode] = {art.motifs[0]};
    for (std::string_view svg : graphit_variant_svgs())
      art.variants[AtmosphereModel::kGraphitMode].push_back(motif_texture(svg));
    art.variants[AtmosphereModel::kChromeMode] = {art.motifs[6]};
    for (std::string_view svg : chrome_variant_svgs())
      art.variants[AtmosphereModel::kChromeMode].push_back(motif_texture(svg));
    art.depth_shader = engine::Shader::load(ATMOSPHERE_DEPTH_SHADER);
  }
  return art;
}

}  // namespace

DepthLayer::DepthLayer(ComboAtmosphere& source, int depth, float blur_px)
    : engine::Node2D("DepthLayer"), source_(source), depth_(depth) {
  paint_ = std::make_shared<engine::ShaderMaterial>(shared_art().depth_shader);
  paint_->set_unshaded(true);
  paint_->set_shader_parameter("blur_px", blur_px);
  set_material(paint_);
  set_texture_filter(engine::TextureFilter::LinearMipmap);
  set_draw_delegate([this](engine::CanvasItem& canvas) { source_._draw_depth(canvas, depth_); });
}

ComboAtmosphere::ComboAtmosphere(std::uint64_t seed)
    : engine::Node2D("ComboAtmosphere"), model_(seed) {
  set_z_index(Z);
  for (int depth = 0; depth < AtmosphereModel::kDepths; ++depth) {
    layers_.push_back(
        make_child<DepthLayer>(*this, depth, kBlurPx[std::size_t(depth)]));
  }
  set_process(false);
}

const std::vector<std::shared_ptr<engine::Texture>>& ComboAtmosphere::motif_textures() {
  return shared_art().motifs;
}

void ComboAtmosphere::configure(const themes::BoardLook& look, int index, int level,
                                engine::Vector2 size_value, engine::Rect2 board_rect) {
  if (model_.configure(look, index, level, size_value, board_rect)) {
    // The first plush configure adds the heart's alternatives: the plush images.
    std::vector<std::shared_ptr<engine::Texture>>& plush =
        shared_art().variants[AtmosphereModel::kPlushMode];
    if (plush.empty()) {
      plush.push_back(shared_art().motifs[std::size_t(AtmosphereModel::kPlushMode)]);
      for (const char* path : kPlushImages) plush.push_back(engine::load_texture(path, true));
    }
    std::array<float, 3> aspects{1, 1, 1};
    for (std::size_t i = 0; i < 3; ++i) {
      const auto& texture = plush[i + 1];
      if (texture && texture->width() > 0) {
        aspects[i] = float(texture->height()) / float(texture->width());
      }
    }
    model_.set_plush_aspects(aspects);
  }
  if (!model_.running()) {
    clear();
    return;
  }
  for (DepthLayer* layer : layers_) layer->paint()->set_shader_parameter("motif_mode", model_.mode());
  set_process(true);
  redraw_layers();
}

void ComboAtmosphere::clear() {
  model_.clear();
  set_process(false);
  redraw_layers();
}

void ComboAtmosphere::_process(double delta) {
  model_.tick(delta);
  for (DepthLayer* layer : layers_) {
    layer->paint()->set_shader_parameter("light_clock", model_.light_clock());
  }
  redraw_layers();
}

void ComboAtmosphere::redraw_layers() {
  for (DepthLayer* layer : layers_) layer->queue_redraw();
}

std::shared_ptr<engine::Texture> ComboAtmosphere::texture_for(int variant) const {
  const SharedArt& art = shared_art();
  const int mode = model_.mode();
  const auto found = art.variants.find(mode);
  if (found != art.variants.end() && variant >= 0 && variant < int(found->second.size())) {
    return found->second[std::size_t(variant)];
  }
  if (mode < 0 || mode >= int(art.motifs.size())) return nullptr;
  return art.motifs[std::size_t(mode)];
}

void ComboAtmosphere::_draw_depth(engine::CanvasItem& layer, int depth) const {
  const bool opal = model_.mode() == AtmosphereModel::kOpalMode;
  for (const DrawnMotif& motif : model_.drawn(depth)) {
    const std::shared_ptr<engine::Texture> texture = texture_for(motif.variant);
    if (!texture) continue;
    engine::Color color = motif.color;
    if (opal) color.a /= kOpalGain;
    layer.draw_set_transform(motif.center, motif.rotation);
    layer.draw_texture_rect(texture, engine::Rect2(-motif.half_size, motif.half_size * 2.0f),
                            false, color);
  }
  layer.draw_set_transform({0, 0});
}

}  // namespace feedback::energy
