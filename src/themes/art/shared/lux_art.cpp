#include "themes/art/shared/lux_art.hpp"

#include <array>
#include <optional>
#include <variant>

#include "themes/art/opal/glass_art.hpp"
#include "themes/shared/glass_lux_rules.hpp"

namespace themes {

namespace {

// A tile face or fragment material: its program (the lux mode is specialised) never reads where
// its item stands, only the underlay's does, so every tile wearing it can share one draw.
class LuxFaceMaterial final : public engine::ShaderMaterial {
 public:
  using engine::ShaderMaterial::ShaderMaterial;
  bool reads_item_position() const override { return false; }
};

// The keys from here on, beyond every key lux_material_key gives, are the Chrome clear-mirror
// floor and the warm-up's samples.
constexpr int kFirstSampleKey = 100000;

std::map<int, std::shared_ptr<engine::ShaderMaterial>>& cache() {
  static std::map<int, std::shared_ptr<engine::ShaderMaterial>> instance;
  return instance;
}

}  // namespace

std::shared_ptr<engine::ShaderMaterial> LuxArt::get_material(int kind, bool floor_mode,
                                                             bool fragments, int variant,
                                                             bool dimple) {
  const int key = lux_material_key(kind, floor_mode, fragments, variant, dimple);
  auto& entries = cache();
  if (auto it = entries.find(key); it != entries.end()) return it->second;
  std::shared_ptr<engine::ShaderMaterial> material =
      floor_mode ? std::make_shared<engine::ShaderMaterial>(engine::Shader::load(SHADER))
                 : std::make_shared<LuxFaceMaterial>(engine::Shader::load(SHADER));
  material->set_unshaded(true);
  // The underlay paints every pixel of the board's square opaque: the renderer need not draw
  // what lies under it.
  if (floor_mode) material->set_blend_mode(engine::BlendMode::Opaque);
  // A Chrome or Holo face is opaque inside its rounded square (lux_box of half edge 0.975,
  // radius 0.21, solid wherever its distance is below the antialiasing width): the square of
  // half edge 0.84 of the face's ±1 keeps clear of that width down to a 38-pixel face, the
  // smallest whose core counts as a cut. The underlay is not shaded there. The neon tube is
  // seen through everywhere.
  if (!floor_mode && !fragments && (kind == 1 || kind == 2))
    material->set_opaque_inset(engine::ShaderMaterial::OpaqueInset{{0.08f, 0.08f}, 0xFF000000u});
  material->set_shader_parameter("kind", kind);
  material->set_shader_parameter("tube_seed", lux_tube_seed(variant));
  material->set_shader_parameter("floor_mode", floor_mode);
  material->set_shader_parameter("fragments", fragments);
  material->set_shader_parameter("chrome_dimple", dimple ? 1 : 0);
  material->set_shader_parameter("lux_mode", floor_mode ? 1 : fragments ? 2 : 0);
  entries.emplace(key, material);
  return material;
}

std::shared_ptr<engine::ShaderMaterial> LuxArt::clear_mirror_floor() {
  constexpr int kKey = kFirstSampleKey;
  auto& entries = cache();
  if (auto it = entries.find(kKey); it != entries.end()) return it->second;
  std::shared_ptr<engine::ShaderMaterial> material = get_material(1, true)->duplicate();
  material->set_shader_parameter("lux_mode", 3);
  entries.emplace(kKey, material);
  return material;
}

std::shared_ptr<engine::ShaderMaterial> LuxArt::clipped_face_sample() {
  constexpr int kKey = kFirstSampleKey + 1;
  auto& entries = cache();
  if (auto it = entries.find(kKey); it != entries.end()) return it->second;
  std::shared_ptr<engine::ShaderMaterial> material = get_material(1)->duplicate();
  material->set_shader_parameter("clip_board", 1);
  entries.emplace(kKey, material);
  return material;
}

std::array<std::shared_ptr<engine::ShaderMaterial>, 2> LuxArt::tube_samples() {
  constexpr int kKey = kFirstSampleKey + 2;
  auto& entries = cache();
  std::array<std::shared_ptr<engine::ShaderMaterial>, 2> samples;
  for (int steady = 0; steady <= 1; ++steady) {
    auto it = entries.find(kKey + steady);
    if (it == entries.end()) {
      std::shared_ptr<engine::ShaderMaterial> material = get_material(3)->duplicate();
      material->set_shader_parameter("tube_steady", steady);
      it = entries.emplace(kKey + steady, material).first;
    }
    samples[std::size_t(steady)] = it->second;
  }
  return samples;
}

void LuxArt::settle_tube_flicker() {
  for (const auto& [key, material] : cache()) {
    // The samples keep their programs.
    if (key >= kFirstSampleKey) continue;
    const engine::ShaderValue* kind = material->get_shader_parameter("kind");
    if (kind == nullptr || !std::holds_alternative<int>(*kind) || std::get<int>(*kind) != 3 ||
        material->number("lux_mode") != 0.0f) {
      continue;
    }
    const std::optional<float> live = steady_tube_live(
        material->number("clock"), material->number("motion"), material->number("tube_seed"));
    material->set_shader_parameter("tube_steady", live ? 1 : 0);
    if (live) material->set_shader_parameter("tube_live", *live);
  }
}

const std::map<int, std::shared_ptr<engine::ShaderMaterial>>& LuxArt::materials() {
  return cache();
}

std::vector<std::shared_ptr<engine::ShaderMaterial>> glass_and_lux_samples(const BoardLook& look) {
  if (look.lux >= 1 && look.lux <= 3) {
    GlassArt::prepare();
    std::vector<std::shared_ptr<engine::ShaderMaterial>> samples{
        LuxArt::get_material(look.lux), LuxArt::get_material(look.lux, true)};
    if (look.lux == 1) {
      samples.push_back(LuxArt::clear_mirror_floor());
      samples.push_back(LuxArt::clipped_face_sample());
    }
    if (look.lux == 3)
      for (auto& tube : LuxArt::tube_samples()) samples.push_back(std::move(tube));
    return samples;
  }
  if (look.lux == 0 && look.glass) {
    GlassArt::prepare();
    return {GlassArt::surface(), GlassArt::floor_material()};
  }
  return {};
}

}  // namespace themes
