#pragma once
// A material made of a 2D shader and its uniform values. Items may share one material (one
// set of values for all) or each hold a duplicate.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"

namespace engine {

// Opaque: the shader writes every pixel it covers at full alpha, so blending would change
// nothing; the target is overwritten without reading what lies below, and a full-screen layer
// of it hides everything drawn before it (see canvas_occlusion.hpp).
enum class BlendMode { Mix, Add, Opaque };

// A texture bound to a sampler uniform, with its own sampling.
struct ShaderTexture {
  std::shared_ptr<Texture> texture;
  TextureFilter filter = TextureFilter::Linear;  // LinearMipmap needs a texture with mipmaps
  TextureRepeat repeat = TextureRepeat::Clamp;
  bool operator==(const ShaderTexture&) const = default;
};

using ShaderVec3 = std::array<float, 3>;
using ShaderVec4 = std::array<float, 4>;
// Colours go to vec3 or vec4 uniforms; vectors of values to arrays of the matching type.
using ShaderValue = std::variant<float, int, bool, Vector2, ShaderVec3, ShaderVec4, Color,
                                 ShaderTexture, std::vector<float>, std::vector<int>,
                                 std::vector<Vector2>, std::vector<ShaderVec4>, std::vector<Color>>;

class ShaderMaterial : public Material {
 public:
  ShaderMaterial() = default;
  explicit ShaderMaterial(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

  void set_shader(std::shared_ptr<Shader> shader) {
    if (shader == shader_) return;
    shader_ = std::move(shader);
    version_.bump();
  }
  const std::shared_ptr<Shader>& get_shader() const { return shader_; }
  bool reads_item_position() const override { return !shader_ || shader_->reads_local_position(); }

  void set_shader_parameter(std::string_view name, ShaderValue value);
  // Sets the value only when the shader declares that uniform; returns whether it did.
  bool set_shader_parameter_if_present(std::string_view name, ShaderValue value);
  const ShaderValue* get_shader_parameter(std::string_view name) const;
  // A number input as the shader sees it: the material's value (float, int or bool), else the
  // shader's default, else zero.
  float number(std::string_view name) const;
  bool has_uniform(std::string_view name) const { return shader_ && shader_->has_uniform(name); }
  const std::map<std::string, ShaderValue, std::less<>>& parameters() const { return values_; }

  void set_blend_mode(BlendMode mode) {
    if (mode == blend_) return;
    blend_ = mode;
    version_.bump();
  }
  BlendMode get_blend_mode() const { return blend_; }
  // Unshaded items ignore lights and the canvas modulation.
  void set_unshaded(bool unshaded) {
    if (unshaded == unshaded_) return;
    unshaded_ = unshaded;
    version_.bump();
  }
  bool is_unshaded() const { return unshaded_; }

  // A shader that paints its rectangle fully opaque but for a margin on each side (rounded
  // corners, a soft edge) says so here: what lies under that core is not drawn at all (see
  // canvas_occlusion.hpp). `margin` is the share of the rectangle's width (x) and height (y)
  // left on each side; the core is opaque only where the vertex colour's bytes in `full_bytes`
  // (RGBA8, alpha the top byte) are all 0xFF, as the shader reads them. Mix blending only.
  struct OpaqueInset {
    Vector2 margin;
    std::uint32_t full_bytes = 0xFF000000u;
    bool operator==(const OpaqueInset&) const = default;
  };
  // Set again every frame by tiles at rest: only a change makes a new version.
  void set_opaque_inset(std::optional<OpaqueInset> inset) {
    if (inset == opaque_inset_) return;
    opaque_inset_ = inset;
    version_.bump();
  }
  const std::optional<OpaqueInset>& opaque_inset() const { return opaque_inset_; }

  // Another value after any change to what it draws with (shader, values, blending), unique
  // in the process: a copy or a material made later at a freed one's address has its own.
  std::uint64_t version() const { return version_.value; }
  // Whether what it draws depends on nothing but the item, its values and their textures, so
  // a picture of it stays right until its version or a texture's changes: no TIME, nothing of
  // the fragment's place on screen or canvas, no screen copy, no offscreen canvas's texture
  // but those whose drawings move their version. Mixed or opaque blending only:
  // what Add leaves of the alpha below would be lost in a picture.
  bool draws_still() const;
  // For an item that rests where it is for many frames: a shader reading its canvas place
  // (CANVAS_POSITION) then counts as drawing still, its picture drawn only where it was made.
  // Off by default, as a picture rounds the blend at soft edges by a level.
  void set_still_in_place(bool still) {
    if (still == still_in_place_) return;
    still_in_place_ = still;
    version_.bump();
  }
  bool still_in_place() const { return still_in_place_; }

  // A copy with its own values (same shader), for per-item parameters.
  std::shared_ptr<ShaderMaterial> duplicate() const {
    return std::make_shared<ShaderMaterial>(*this);
  }

 private:
  std::shared_ptr<Shader> shader_;
  std::map<std::string, ShaderValue, std::less<>> values_;
  BlendMode blend_ = BlendMode::Mix;
  bool unshaded_ = false;
  bool still_in_place_ = false;
  std::optional<OpaqueInset> opaque_inset_;
  struct Version {
    Version() : value(next()) {}
    Version(const Version&) : value(next()) {}
    Version& operator=(const Version&) {
      bump();
      return *this;
    }
    void bump() { value = next(); }
    static std::uint64_t next();
    std::uint64_t value;
  };
  Version version_;
};

}  // namespace engine
