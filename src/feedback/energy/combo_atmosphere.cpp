#include "feedback/energy/combo_atmosphere.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <map>
#include <optional>
#include <set>

#include "engine/core/log.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/imaging/svg_raster.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "feedback/energy/motif_svgs.hpp"
#include "themes/art/shared/clarity_band_end.hpp"

namespace feedback::energy {

namespace {

// The plush images that join the heart from combo 5 on.
constexpr std::array<const char*, 3> kPlushImages{"themes/pluesch/assets/star.webp",
                                                  "themes/pluesch/assets/star-pink.webp",
                                                  "themes/pluesch/assets/cloud.webp"};
// The Opal sparkles' vertex alpha travels divided by the depth shader's OPAL_GAIN.
constexpr float kOpalGain = 4.2f;

// The texels round a motif's ink each depth's sampling can still reach: bilinear at the mip
// level of its blur (log2(1 + blur_px); the coarser of the two levels read has texels 8, 4 and
// 1 wide, each the mean of those below it) reads from 1.5 texels to either side, 12, 6 and 1.5
// of the motif's own; two to spare.
constexpr std::array<float, 3> kInkReach{14.0f, 8.0f, 4.0f};

// The smallest rectangle of texels holding every one with some alpha; empty without any.
engine::Rect2 inked_texels(const engine::Image& image) {
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3] == 0)
        continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return engine::Rect2(float(left), float(top), float(right - left + 1), float(bottom - top + 1));
}

struct SharedArt {
  // The workers read files and may log: what they use is made first, so it outlives this,
  // which waits for them at the process's exit (their futures go first, being last).
  SharedArt() { (void)engine::log_hook_count(); }
  std::vector<std::shared_ptr<engine::Texture>> motifs;
  std::map<int, std::vector<std::shared_ptr<engine::Texture>>> variants;
  std::shared_ptr<engine::Shader> depth_shader;
  // Where each rasterised motif has ink, known once its pixels are made.
  std::map<const engine::Texture*, std::shared_ptr<std::optional<engine::Rect2>>> ink;
  std::set<int> warmed;  // the modes whose pictures a worker has been given
  std::vector<std::future<void>> workers;  // a future of std::async waits as it goes
};

SharedArt& shared_art();

// Rasterised when first drawn: most runs show a few looks' motifs, or none, and the start-up
// paid for all seventeen. Making the pixels notes where the ink lies.
std::shared_ptr<engine::Texture> motif_texture(SharedArt& art, std::string_view svg) {
  auto ink = std::make_shared<std::optional<engine::Rect2>>();
  auto texture = engine::Texture::on_first_use(kMotifSide, kMotifSide, true, [svg, ink] {
    engine::Image image = engine::rasterize_svg_to_size(svg, kMotifSide, kMotifSide);
    *ink = inked_texels(image);
    return image;
  });
  art.ink[texture.get()] = std::move(ink);
  return texture;
}

SharedArt& shared_art() {
  static SharedArt art;
  if (art.motifs.empty()) {
    for (int i = 0; i < kMotifCount; ++i) art.motifs.push_back(motif_texture(art, motif_svg(i)));
    art.variants[AtmosphereModel::kGraphitMode] = {art.motifs[0]};
    for (std::string_view svg : graphit_variant_svgs())
      art.variants[AtmosphereModel::kGraphitMode].push_back(motif_texture(art, svg));
    art.variants[AtmosphereModel::kChromeMode] = {art.motifs[6]};
    for (std::string_view svg : chrome_variant_svgs())
      art.variants[AtmosphereModel::kChromeMode].push_back(motif_texture(art, svg));
    art.depth_shader = engine::Shader::load(ATMOSPHERE_DEPTH_SHADER);
  }
  return art;
}

// The heart's alternatives in the plush field: its motif, then the plush images, whose files are
// only measured here (their aspects place them); the pixels come with their first read.
void add_plush_images(SharedArt& art) {
  std::vector<std::shared_ptr<engine::Texture>>& plush = art.variants[AtmosphereModel::kPlushMode];
  if (!plush.empty()) return;
  plush.push_back(art.motifs[std::size_t(AtmosphereModel::kPlushMode)]);
  for (const char* path : kPlushImages) plush.push_back(engine::load_texture_on_use(path, true));
}

// What the field of `mode` draws (none in Wasser and the clay look).
std::vector<std::shared_ptr<engine::Texture>> pictures_of(SharedArt& art, int mode) {
  if (mode == AtmosphereModel::kWaterMode || mode - 1 == AtmosphereModel::kZudevLook) return {};
  if (mode == AtmosphereModel::kPlushMode) add_plush_images(art);
  const auto found = art.variants.find(mode);
  if (found != art.variants.end()) return found->second;
  if (mode < 0 || mode >= int(art.motifs.size())) return {};
  return {art.motifs[std::size_t(mode)]};
}

}  // namespace

DepthLayer::DepthLayer(ComboAtmosphere& source, int depth, float blur_px)
    : engine::Node2D("DepthLayer"), source_(source), depth_(depth) {
  paint_ = std::make_shared<engine::ShaderMaterial>(shared_art().depth_shader);
  paint_->set_unshaded(true);
  paint_->set_shader_parameter("blur_px", blur_px);
  set_material(paint_);
  set_texture_filter(FILTER);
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

void ComboAtmosphere::warm_pictures(int look) {
  SharedArt& art = shared_art();
  const int mode = look + 1;
  if (!art.warmed.insert(mode).second) return;
  std::vector<std::shared_ptr<engine::Texture>> pictures = pictures_of(art, mode);
  if (pictures.empty()) return;
  // The pictures it holds stay alive with it; a first draw meanwhile waits for the one it reads.
  std::erase_if(art.workers, [](const std::future<void>& worker) {
    return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  art.workers.push_back(std::async(std::launch::async, [pictures = std::move(pictures)] {
    engine::make_pixels(pictures);
  }));
}

std::vector<std::shared_ptr<engine::Texture>> ComboAtmosphere::pictures_made(int look) {
  std::vector<std::shared_ptr<engine::Texture>> made = pictures_of(shared_art(), look + 1);
  std::erase_if(made, [](const auto& picture) { return !picture || !picture->pixels_made(); });
  return made;
}

void ComboAtmosphere::configure(const themes::BoardLook& look, int index, int level,
                                engine::Vector2 size_value, engine::Rect2 board_rect) {
  if (model_.configure(look, index, level, size_value, board_rect)) {
    // The first plush configure adds the heart's alternatives: the plush images.
    add_plush_images(shared_art());
    const std::vector<std::shared_ptr<engine::Texture>>& plush =
        shared_art().variants[AtmosphereModel::kPlushMode];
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

std::optional<engine::Rect2> ComboAtmosphere::ink_of(const engine::Texture& texture) {
  const SharedArt& art = shared_art();
  const auto found = art.ink.find(&texture);
  // Its worker writes the ink before it marks the pixels made.
  if (found == art.ink.end() || !texture.pixels_made()) return std::nullopt;
  return *found->second;
}

// The screen row from which the depth layers' shader shows nothing (the clarity band's end, as
// background_clarity reckons it), or nothing while no band is known or the plush motifs keep
// some presence below it. The layers are drawn anew each frame while the atmosphere runs, so
// the band of this frame is the one that counts.
std::optional<float> ComboAtmosphere::band_end(const engine::CanvasItem& layer,
                                               const engine::ShaderMaterial& paint) const {
  if (model_.mode() == AtmosphereModel::kPlushMode) return std::nullopt;
  const engine::SceneTree* tree = layer.get_tree();
  if (tree == nullptr) return std::nullopt;
  return themes::clarity_band_end(paint, float(tree->get_viewport_size().y));
}

void ComboAtmosphere::_draw_depth(engine::CanvasItem& layer, int depth) const {
  const bool opal = model_.mode() == AtmosphereModel::kOpalMode;
  const std::optional<float> end = depth >= 0 && depth < int(layers_.size())
                                       ? band_end(layer, *layers_[std::size_t(depth)]->paint())
                                       : std::nullopt;
  const engine::Transform2D to_screen = layer.get_global_transform_with_canvas();
  const float y_scale = std::hypot(to_screen.x.y, to_screen.y.y);
  for (const DrawnMotif& motif : model_.drawn(depth)) {
    // Wholly past the band's end, however it is turned: its shader would show none of it.
    if (end && to_screen.xform(motif.center).y - motif.half_size.length() * y_scale > *end) continue;
    const std::shared_ptr<engine::Texture> texture = texture_for(motif.variant);
    if (!texture) continue;
    engine::Color color = motif.color;
    if (opal) color.a /= kOpalGain;
    layer.draw_set_transform(motif.center, motif.rotation);
    const engine::Rect2 whole(-motif.half_size, motif.half_size * 2.0f);
    // Only as far round the motif's ink as its blur can reach: the square's empty margins add
    // nothing but cost the rasteriser. Unclamped, as the whole square samples.
    const engine::Vector2 side(float(texture->width()), float(texture->height()));
    const std::optional<engine::Rect2> inked = ink_of(*texture);
    if (inked && inked->has_area()) {
      const float grow = kInkReach[std::size_t(std::clamp(depth, 0, 2))];
      const engine::Vector2 from(std::max(inked->position.x - grow, 0.0f),
                                 std::max(inked->position.y - grow, 0.0f));
      const engine::Vector2 to(std::min(inked->end().x + grow, side.x),
                               std::min(inked->end().y + grow, side.y));
      const engine::Rect2 source(from, to - from);
      const engine::Rect2 drawn(whole.position + whole.size * (from / side),
                                whole.size * (source.size / side));
      layer.draw_texture_rect_region(texture, drawn, source, color, false, false);
    } else if (!inked) {
      layer.draw_texture_rect(texture, whole, false, color);
    }
  }
  layer.draw_set_transform({0, 0});
}

}  // namespace feedback::energy
