#include "themes/graphit/toybox/toybox_art.hpp"

#include <map>
#include <vector>

#include "engine/render/shader.hpp"
#include "themes/graphit/toybox/halved_picture.hpp"
#include "themes/graphit/toybox_rules.hpp"

namespace themes::toybox {

namespace {

constexpr const char* kTileShader = "themes/graphit/toybox_tile";
constexpr const char* kLightingShader = "themes/graphit/toybox_lighting";

std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>>& cache() {
  static std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> textures;
  return textures;
}

// Whether the set was decoded ahead of its frame.
bool& set_warmed() {
  static bool warmed = false;
  return warmed;
}

std::shared_ptr<engine::ShaderMaterial>& material_slot() {
  static std::shared_ptr<engine::ShaderMaterial> material;
  return material;
}

bool is_block(std::string_view key) {
  for (const std::string_view block : COLORS) {
    if (block == key) return true;
  }
  return false;
}

}  // namespace

std::string ToyboxArt::path(std::string_view key) {
  return "themes/graphit/toybox/" + std::string(key) + ".webp";
}

std::shared_ptr<engine::Texture> ToyboxArt::texture(std::string_view key) {
  auto& textures = cache();
  if (auto it = textures.find(key); it != textures.end()) return it->second;
  // Blocks are drawn from tray size to a little over full size: their mip chain keeps the small
  // ones from shimmering.
  std::shared_ptr<engine::Texture> loaded = engine::load_texture_on_use(path(key), is_block(key));
  return textures.emplace(std::string(key), std::move(loaded)).first->second;
}

std::shared_ptr<engine::Texture> ToyboxArt::half_texture(std::string_view key) {
  const std::string half_key = std::string(key) + "@half";
  auto& textures = cache();
  if (auto it = textures.find(half_key); it != textures.end()) return it->second;
  return textures.emplace(half_key, load_halved_on_use(path(key))).first->second;
}

void ToyboxArt::warm(const std::shared_ptr<engine::Texture>& also) {
  if (set_warmed()) return;
  set_warmed() = true;
  // All ten at once: decoded side by side, the set costs its largest picture.
  std::vector<std::shared_ptr<engine::Texture>> set;
  // The halved backdrop stands for the whole one, which is then drawn nowhere.
  set.push_back(also ? also : texture("background"));
  for (const std::string_view key : {"board", "tray", "crown", "gear"}) set.push_back(texture(key));
  for (const std::string_view key : COLORS) set.push_back(texture(key));
  engine::make_pixels(set);
  (void)tile_material();
}

void ToyboxArt::forget() {
  cache().clear();
  set_warmed() = false;
}

engine::TextureRect* ToyboxArt::sprite(engine::Node& parent, std::string_view key,
                                       std::unique_ptr<engine::TextureRect> picture) {
  if (!picture) picture = std::make_unique<engine::TextureRect>();
  picture->set_name(std::string(key));
  picture->set_texture(texture(key));
  picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
  picture->set_stretch_mode(engine::StretchMode::KeepAspectCentered);
  picture->set_mouse_filter(engine::MouseFilter::Ignore);
  picture->set_texture_filter(engine::TextureFilter::Linear);
  return parent.add_child(std::move(picture));
}

std::shared_ptr<engine::Texture> ToyboxArt::block_texture(engine::Color tint) {
  return texture(COLORS[std::size_t(color_index(tint))]);
}

engine::Color ToyboxArt::block_modulate(engine::Color tint) {
  const std::shared_ptr<engine::Texture> art = block_texture(tint);
  if (art && art->is_placeholder()) {
    return toybox_palette()[std::size_t(color_index(tint))].with_alpha(tint.a);
  }
  return {1, 1, 1, tint.a};
}

const std::shared_ptr<engine::ShaderMaterial>& ToyboxArt::tile_material() {
  std::shared_ptr<engine::ShaderMaterial>& material = material_slot();
  if (!material) {
    material = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(kTileShader));
    material->set_shader_parameter("contact_depth", CONTACT_DEPTH);
    // The block art is opaque inside its rounded square (2 texels in from the edge of 156,
    // corners of 19), so what lies under a face (the board art, the still picture, the
    // contact shadow) need not be shaded there. A margin of 0.12 leaves the core's corners 15
    // texels inside the art's soft edge: still opaque at a tray piece's size, where the
    // blurrier mip levels are read.
    material->set_opaque_inset(engine::ShaderMaterial::OpaqueInset{{0.12f, 0.12f}, 0xFF000000u});
  }
  return material;
}

std::shared_ptr<engine::ShaderMaterial> ToyboxArt::lighting(Surface kind) {
  auto material = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(kLightingShader));
  material->set_shader_parameter("surface_kind", int(kind));
  return material;
}

void ToyboxArt::forget_for_tests() {
  cache().clear();
  set_warmed() = false;
}

}  // namespace themes::toybox
