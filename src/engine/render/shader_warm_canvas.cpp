/*
 * Sets up a small offscreen canvas that draws only on demand, and builds the tiny nodes meant to
 * be drawn in it, each touching one combination of shader, blend, form and texture. The builders
 * that take a ShaderSample first turn it into a material, then pass it to the builder that takes a
 * material. Nodes are handed to the caller, who owns them; materials and textures are shared.
 * sampled_shape_key stands apart and lets callers tell which textures need samples of their own.
 */
#include "engine/render/shader_warm_canvas.hpp"

#include "engine/render/instanced_quads.hpp"

namespace engine {

namespace {

constexpr float kSampleSize = 8.0f;

}  // namespace

// The target is 16 by 8 pixels, so an 8 by 8 sample covers half of it.
ShaderWarmCanvas::ShaderWarmCanvas(bool for_pictures)
    : OffscreenCanvas("ShaderWarmCanvas"), for_pictures_(for_pictures) {
  // Wider than a sample: an opaque one covering the whole target would hide the samples
  // before it, which would then not be drawn.
  set_size(int(kSampleSize) * 2, int(kSampleSize));
  set_update_mode(OffscreenUpdate::OnDemand);
  mark_updated();  // nothing is drawn until asked
}

std::shared_ptr<ShaderMaterial> make_sample_material(const ShaderSample& sample) {
  auto material = std::make_shared<ShaderMaterial>(Shader::load(sample.path));
  material->set_blend_mode(sample.blend);
  material->set_unshaded(true);
  // The settings are a fixed array, so slots left unnamed are skipped. The integer value is handed
  // over as a float.
  for (const ShaderSetting& setting : sample.settings)
    if (!setting.name.empty()) material->set_shader_parameter(setting.name, float(setting.value));
  return material;
}

std::unique_ptr<Node2D> make_shader_sample(const ShaderSample& sample) {
  return make_material_sample(make_sample_material(sample), sample.form);
}

// Draws a rectangle whatever `sample.form` says; only the path, blend and settings are used.
std::unique_ptr<Node2D> make_textured_shader_sample(const ShaderSample& sample,
                                                    std::shared_ptr<Texture> texture,
                                                    TextureFilter filter) {
  return make_textured_material_sample(make_sample_material(sample), std::move(texture), filter);
}

std::unique_ptr<Node2D> make_textured_material_sample(std::shared_ptr<Material> material,
                                                      std::shared_ptr<Texture> texture,
                                                      TextureFilter filter) {
  auto rect = std::make_unique<Node2D>("TexturedShaderSample");
  rect->set_material(std::move(material));
  rect->set_texture_filter(filter);
  // The delegate holds its own reference, so the texture lives at least as long as the delegate.
  rect->set_draw_delegate([texture = std::move(texture)](CanvasItem& canvas) {
    canvas.draw_texture_rect(texture, Rect2(0, 0, kSampleSize, kSampleSize));
  });
  return rect;
}

std::string sampled_shape_key(const Texture& texture) {
  // A power of two has a single bit set, so side & (side - 1) clears it to 0: 256 passes, while
  // 100 leaves 96. Width and height stay separate in the key: 256 by 100 gives `pot=10`, 100 by
  // 256 gives `pot=01`.
  const auto pot = [](int side) { return side > 0 && (side & (side - 1)) == 0; };
  return "format=" + std::to_string(int(texture.format())) + " pot=" +
         std::to_string(int(pot(texture.width()))) + std::to_string(int(pot(texture.height()))) +
         " mips=" + std::to_string(int(texture.mipmaps()));
}

// The texture matters only to the instanced form; the rectangle below is drawn in plain white and
// ignores it.
std::unique_ptr<Node2D> make_material_sample(std::shared_ptr<Material> material,
                                             ShaderSampleForm form,
                                             std::shared_ptr<Texture> texture) {
  if (form == ShaderSampleForm::Instanced) {
    auto quads = std::make_unique<InstancedQuads>("ShaderSample");
    quads->set_texture(std::move(texture));
    quads->set_quad_size({kSampleSize, kSampleSize});
    quads->set_instance_count(1);
    quads->set_position({kSampleSize / 2, kSampleSize / 2});
    quads->set_material(std::move(material));
    return quads;
  }
  auto rect = std::make_unique<Node2D>("ShaderSample");
  rect->set_material(std::move(material));
  rect->set_draw_delegate([](CanvasItem& canvas) {
    canvas.draw_rect(Rect2(0, 0, kSampleSize, kSampleSize), Color(1, 1, 1, 1));
  });
  return rect;
}

// Sets no material, since here the texture's upload is the point and not a program.
std::unique_ptr<Node2D> make_texture_sample(std::shared_ptr<Texture> texture) {
  auto rect = std::make_unique<Node2D>("TextureSample");
  rect->set_draw_delegate([texture = std::move(texture)](CanvasItem& canvas) {
    canvas.draw_texture_rect(texture, Rect2(0, 0, kSampleSize, kSampleSize));
  });
  return rect;
}

}  // namespace engine
