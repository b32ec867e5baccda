#include "themes/zudev/materials_2d/clay_art.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/imaging/noise_image.hpp"
#include "engine/imaging/normal_map.hpp"
#include "engine/os/base64.hpp"
#include "engine/render/image.hpp"
#include "themes/zudev/clay_relief.hpp"

namespace themes {

namespace {

ClayMaterials& fields() {
  static ClayMaterials materials;
  return materials;
}

engine::Image grain_image() {
  engine::NoiseImageSettings settings;
  settings.width = ClayArt::GRAIN_SIZE;
  settings.height = ClayArt::GRAIN_SIZE;
  settings.seed = ClayArt::GRAIN_SEED;
  settings.frequency = ClayArt::GRAIN_FREQUENCY;
  settings.octaves = 2;
  settings.seamless = true;  // the tile program samples it repeated
  return engine::make_noise_image(settings);
}

// The relief's heights as a grey image: the red channel of the decoded picture.
std::optional<engine::Image> decode_relief(std::string_view base64) {
  const std::optional<std::vector<std::uint8_t>> bytes = engine::base64_decode(base64);
  if (!bytes) return std::nullopt;
  const std::optional<engine::Image> picture = engine::decode_png(*bytes);
  if (!picture || picture->empty() || picture->format != engine::ImageFormat::Rgba8) {
    return std::nullopt;
  }
  engine::Image heights;
  heights.width = picture->width;
  heights.height = picture->height;
  heights.format = engine::ImageFormat::L8;
  const std::size_t count = std::size_t(picture->width) * std::size_t(picture->height);
  heights.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) heights.pixels[i] = picture->pixels[i * 4];
  return heights;
}

engine::Image flat_relief() {
  engine::Image heights;
  heights.width = ClayArt::RELIEF_WIDTH;
  heights.height = ClayArt::RELIEF_HEIGHT;
  heights.format = engine::ImageFormat::L8;
  const auto grey = std::uint8_t(ClayArt::FLAT_RELIEF * 255.0f + 0.5f);
  heights.pixels.assign(std::size_t(heights.width) * std::size_t(heights.height), grey);
  return heights;
}

// A tile's lump is opaque, shadow and all, in the middle of its quad: its half side is at least
// 0.782 (pressed, in p = 2u - 1), its corners at most 0.251 round, and the square inside it
// that keeps 0.09 off the outline (the outline's wobble and tilt, 0.01, and its smoothing, up
// to 0.07 at a quarter of the 88-unit size) reaches 0.645: a margin of 0.18 on each side.
constexpr engine::ShaderMaterial::OpaqueInset kLumpCore{{0.18f, 0.18f}, 0xFF000000u};

engine::ShaderTexture sampled(const std::shared_ptr<engine::Texture>& texture,
                              engine::TextureRepeat repeat) {
  return {texture, engine::TextureFilter::LinearMipmap, repeat};
}

std::shared_ptr<engine::ShaderMaterial> wall_material(const ClayMaterials& m) {
  auto material = std::make_shared<engine::ShaderMaterial>(m.wall_shader);
  // The clay is lit by its own lamp, never by the canvas's lights.
  material->set_unshaded(true);
  // Every pixel it draws is opaque (alpha 1), so nothing under it needs blending, and the
  // stage can keep a picture of it in place of the wall.
  material->set_blend_mode(engine::BlendMode::Opaque);
  material->set_shader_parameter("relief_tex", sampled(m.relief, engine::TextureRepeat::Clamp));
  material->set_shader_parameter("grain_normal",
                                 sampled(m.grain_normal, engine::TextureRepeat::Clamp));
  material->set_shader_parameter("relief_in_alpha", 1);
  return material;
}

}  // namespace

ClayMaterials ClayArt::build(std::string_view relief_base64) {
  ClayMaterials m;
  std::optional<engine::Image> heights = decode_relief(relief_base64);
  m.relief_decoded = heights.has_value();
  if (!heights) {
    // The relief is part of the program and decodes at every start in every look; should it
    // ever fail, the clay stays smooth and the game goes on.
    engine::push_error("Ton-Relief nicht lesbar: glattes Relief statt dessen",
                       "CLAY_RELIEF_PNG is no decodable PNG");
    heights = flat_relief();
  }
  // The normal map comes from the relief before any mipmaps exist; a flat relief gives the
  // flat (0.5, 0.5, 1).
  engine::Image normals = engine::height_to_normal_map(*heights, BUMP_STRENGTH);
  // The heights ride along in the normal map's alpha, so the programs read both in one go.
  for (std::size_t i = 0; i < heights->pixels.size(); ++i) normals.pixels[i * 4 + 3] = heights->pixels[i];
  m.relief = engine::Texture::from_image(std::move(*heights), true);
  m.grain_normal = engine::Texture::from_image(std::move(normals), true);
  m.grain = engine::Texture::from_image(grain_image(), true);
  m.shader = engine::Shader::from_source(std::string(SURFACE_CODE), "clay surface");
  m.wall_shader = engine::Shader::from_source(std::string(BACKDROP_CODE), "clay wall");
  m.backdrop = wall_material(m);
  m.open_wall = wall_material(m);
  m.open_wall->set_shader_parameter("open_wall", 1);
  m.floor_material = wall_material(m);
  m.floor_material->set_shader_parameter("floor_layer", 1.0f);
  return m;
}

void ClayArt::prepare() {
  prepare(CLAY_RELIEF_PNG);
}

void ClayArt::prepare(std::string_view relief_base64) {
  if (fields().shader) return;
  fields() = build(relief_base64);
}

bool ClayArt::is_prepared() {
  return fields().shader != nullptr;
}

std::shared_ptr<engine::ShaderMaterial> ClayArt::paint(float identity, bool instanced) {
  prepare();
  const ClayMaterials& m = fields();
  auto material = std::make_shared<engine::ShaderMaterial>(m.shader);
  material->set_unshaded(true);
  material->set_shader_parameter("grain_tex", sampled(m.grain, engine::TextureRepeat::Repeat));
  material->set_shader_parameter("relief_tex", sampled(m.relief, engine::TextureRepeat::Clamp));
  material->set_shader_parameter("grain_normal",
                                 sampled(m.grain_normal, engine::TextureRepeat::Clamp));
  material->set_shader_parameter("relief_in_alpha", 1);
  set_identity(*material, identity);
  material->set_shader_parameter("press", 0.0f);
  material->set_shader_parameter("instanced", instanced ? 1 : 0);
  // What a tile hides is never drawn; a pool's crumbs and pebbles are too small to hide much.
  if (!instanced) material->set_opaque_inset(kLumpCore);
  return material;
}

const std::shared_ptr<engine::Shader>& ClayArt::shader() {
  return fields().shader;
}
const std::shared_ptr<engine::Shader>& ClayArt::wall_shader() {
  return fields().wall_shader;
}
const std::shared_ptr<engine::Texture>& ClayArt::grain() {
  return fields().grain;
}
const std::shared_ptr<engine::Texture>& ClayArt::relief() {
  return fields().relief;
}
const std::shared_ptr<engine::Texture>& ClayArt::grain_normal() {
  return fields().grain_normal;
}
const std::shared_ptr<engine::ShaderMaterial>& ClayArt::backdrop() {
  return fields().backdrop;
}
const std::shared_ptr<engine::ShaderMaterial>& ClayArt::open_wall() {
  return fields().open_wall;
}
const std::shared_ptr<engine::ShaderMaterial>& ClayArt::floor_material() {
  return fields().floor_material;
}

}  // namespace themes
