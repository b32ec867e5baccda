#pragma once
// Programs made before play needs them. On the software rasteriser a program's first draw also
// compiles its code for the framebuffer's formats and the draw's state, several milliseconds on
// the game's thread, so linking alone would not spare the frame of an effect's first show. The
// children of a ShaderWarmCanvas are drawn, when it asks, into the frame's own framebuffer once
// the frame is handed to the rasteriser, through a viewport beside the screen: the same formats
// and state as play's draws, made while the rasteriser's threads fill the frame, and not a
// pixel of the frame changes.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/canvas_item.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/shader_material.hpp"

namespace engine {

class ShaderWarmCanvas : public OffscreenCanvas {
 public:
  // `for_pictures`: its samples are drawn a second time into a target of the picture atlas's
  // format, for programs whose items come to rest in a picture (a settled word): the
  // rasteriser compiles a program again for that target at its first picture.
  explicit ShaderWarmCanvas(bool for_pictures = false);
  bool for_pictures() const { return for_pictures_; }

 private:
  bool for_pictures_ = false;
};

// How an effect draws its shader: the rasteriser's code differs between them.
enum class ShaderSampleForm { Rect, Instanced };

// A specialised uniform's value (shader.hpp): each value is a program of its own.
struct ShaderSetting {
  std::string_view name;  // empty: unused
  int value = 0;
};

struct ShaderSample {
  std::string_view path;  // shader resource path
  BlendMode blend = BlendMode::Mix;
  ShaderSampleForm form = ShaderSampleForm::Rect;
  std::array<ShaderSetting, 3> settings{};
};

// The unshaded material a sample of `sample` draws with: its shader, its blend and its settings.
std::shared_ptr<ShaderMaterial> make_sample_material(const ShaderSample& sample);

// A small item drawing `sample`'s shader in its form, with the shader's defaults but for its
// settings.
std::unique_ptr<Node2D> make_shader_sample(const ShaderSample& sample);

// A small item drawing with `material` in `form`: for programs built from code, or a material
// whose state play's draws share. Instanced, through `texture` if given (a flat colour else).
std::unique_ptr<Node2D> make_material_sample(std::shared_ptr<Material> material,
                                             ShaderSampleForm form = ShaderSampleForm::Rect,
                                             std::shared_ptr<Texture> texture = nullptr);

// A small item drawing `texture`: its first draw uploads it, a picture of megabytes taking
// milliseconds of the frame that shows it first.
std::unique_ptr<Node2D> make_texture_sample(std::shared_ptr<Texture> texture);

// A small item drawing `texture` through `sample`'s shader, filtered as `filter`: the
// rasteriser makes a program's code for the format and the shape of the textures it reads (a
// power of two on either side or not) and for their sampling, so a shader that reads an atlas
// needs a sample of that atlas, sampled as play samples it.
std::unique_ptr<Node2D> make_textured_shader_sample(
    const ShaderSample& sample, std::shared_ptr<Texture> texture,
    TextureFilter filter = TextureFilter::Linear);

// The same through `material`: for programs built from code, or a material play shares.
std::unique_ptr<Node2D> make_textured_material_sample(
    std::shared_ptr<Material> material, std::shared_ptr<Texture> texture,
    TextureFilter filter = TextureFilter::Linear);

// What of a texture the rasteriser's code differs by: its format, whether either side is a
// power of two, and whether it has mipmaps. Textures alike in it share a program's code.
std::string sampled_shape_key(const Texture& texture);

}  // namespace engine
