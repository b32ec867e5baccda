#pragma once
// The GLES 3.0 forward renderer of the 3D worlds. Per picture: the key lamp's shadow map
// (depth only, square, one orthographic box, no splits), then the bodies in linear light
// into a multisampled colour and depth target (opaque ones first, then the blended ones far to
// near), resolved into the viewport's RGBA8 texture with the colour tone-mapped and sRGB
// encoded. A world's sky is baked into a prefiltered cube map the first time it is drawn.
// Ground bodies (GeometryNode3D::set_ground) that stood over two pictures are kept in a
// single-sampled ground layer, their light apart from the key lamp's share, and each picture
// draws them by looking their shadow up again; their depths in the shadow map are kept too.
// Needs a current GL context (engine::gl()); main thread only.

#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/image.hpp"
#include "engine/render3d/gl_program_3d.hpp"
#include "engine/render3d/renderer_3d.hpp"

namespace engine {

class Material3D;
class Mesh;
class Texture;
struct Sky;
// The renderer's own records (gl_renderer_3d_internal.hpp): a body as drawn, a rectangle of
// texels or pixels.
struct DrawItem3D;
struct TexelRect;

// The most texels a side of a lamp's shadow map may ask for.
inline constexpr int kMaxShadowMapSize = 4096;

class GlRenderer3D final : public Renderer3D {
 public:
  // `version_line` is the context's "#version ..." line, `gl_renderer` its GL_RENDERER string.
  static std::unique_ptr<GlRenderer3D> create(std::string version_line, std::string gl_renderer);
  ~GlRenderer3D() override;

  void render_viewports(Node& root) override;
  void render_viewport(Viewport3D& viewport) override;
  // Yes unless every viewport asking for an update would keep its picture.
  bool needs_picture(Node& root) override;
  std::string renderer_name() const override { return gl_renderer_; }
  const Render3DStats& stats() const override { return stats_; }

  // Uploads a texture now (its mip chain too), so a frame of one's choosing pays for it rather
  // than the first frame that draws it. `srgb`: as a colour texture decoded to linear light.
  void prepare_texture(const std::shared_ptr<Texture>& texture, bool srgb = false) {
    texture_name(texture, srgb);
  }

  // The viewport's last picture, top row first (empty before the first render).
  Image read_pixels(const Viewport3D& viewport) const;

  // Viewports whose GL objects (targets, kept layers, sky cube) are held; a viewport that went
  // away has its freed before the next picture is drawn.
  std::size_t viewports_held() const;

  // TIME in shaders: seconds since the renderer was made, unless fixed here (tests).
  void set_time(std::optional<float> seconds) { fixed_time_ = seconds; }
  float time() const;

 private:
  struct Targets;
  struct Frame;
  struct ProgramEntry;
  struct SrgbCopy;
  struct SkyCube;

  GlRenderer3D() = default;
  void release_dropped_objects();
  void release_targets(Targets& targets);
  Targets* prepare_targets(Viewport3D& viewport);
  const ProgramEntry* program_for(const Shader* shader, Pass3D pass, const ProgramVariant& variant);
  ProgramVariant variant_for(const Frame& frame, const DrawItem3D& item, Pass3D pass) const;
  void collect(Viewport3D& viewport, Frame& frame);
  void fingerprint(Frame& frame);
  bool uses_time(const Shader& shader);
  void draw_shadow_map(Frame& frame);
  bool keep_ground_shadow(Frame& frame, const std::vector<DrawItem3D>& casters,
                          std::uint64_t signature);
  enum class LayerUse { None, Make, Keep };
  LayerUse plan_layer(Frame& frame);
  bool shadow_patch(Frame& frame);
  bool fresh_patch(Frame& frame);
  bool vacate_patch(Frame& frame, const std::vector<TexelRect>& vacated);
  TexelRect body_pixels(const Frame& frame, const DrawItem3D& item) const;
  void mend_layer(Frame& frame);
  void copy_layer(const Targets& targets);
  void draw_full_screen(const char* name, std::initializer_list<unsigned> textures);
  bool prepare_ground(Frame& frame);
  void draw_ground_layer(Frame& frame, const std::vector<TexelRect>& rects);
  void draw_ground(const Frame& frame);
  void bind_frame_textures(const Frame& frame);
  void shown_pixels(Frame& frame);
  void fresh_pixels(Frame& frame);
  TexelRect shown_bounds(const Frame& frame) const;
  void scissor_to_shown(const Frame& frame);
  void draw_opaque(Frame& frame, LayerUse use);
  void draw_bodies(Frame& frame, const std::vector<DrawItem3D>& items, bool transparent);
  int draw_items(Frame& frame, const std::vector<DrawItem3D>& items, Pass3D pass);
  void bind_frame_uniforms(const ProgramEntry& entry, const Frame& frame);
  void bind_material(const ProgramEntry& entry, const Material3D& material, Pass3D pass);
  void draw_item(const ProgramEntry& entry, const DrawItem3D& item);
  void draw_around(const ProgramEntry& entry, const DrawItem3D& item);
  unsigned texture_name(const std::shared_ptr<Texture>& texture, bool srgb);
  void upload_mesh(Mesh& mesh);
  unsigned sky_cube(Viewport3D& viewport, const std::shared_ptr<Sky>& sky, int& levels);

  std::string version_line_;
  std::string gl_renderer_;
  bool gles_ = true;
  std::unordered_map<std::uint64_t, std::unique_ptr<Targets>> targets_;  // by viewport id
  std::unordered_map<std::uint64_t, std::unique_ptr<ProgramEntry>> programs_;
  std::set<std::uint64_t> reported_shaders_;
  std::unordered_map<std::uint64_t, bool> uses_time_;  // by shader id
  std::unordered_map<std::uint64_t, SkyProgram> sky_programs_;
  std::unordered_map<std::uint64_t, std::unique_ptr<SkyCube>> skies_;  // by viewport id
  std::unordered_map<const Texture*, std::unique_ptr<SrgbCopy>> srgb_copies_;
  unsigned samplers_[6] = {};
  unsigned shadow_sampler_ = 0, radiance_sampler_ = 0;
  unsigned empty_vao_ = 0;
  unsigned layer_program_ = 0;  // writes a kept layer back
  GroundProgram ground_program_;  // draws the ground layer with the present shadow
  unsigned white_ = 0;  // what a sampler the material leaves unset reads
  Render3DStats stats_;
  std::optional<float> fixed_time_;
  std::chrono::steady_clock::time_point created_{};
};

namespace testing {
// While set, the renderer acts as if GL_MAX_SAMPLES were this (0: no multisampling at all).
void force_max_samples_3d(std::optional<int> samples);
// While set, every shadow map made comes out incomplete, as on a GPU that cannot make it.
void fail_shadow_maps_3d(bool fail);
}  // namespace testing

}  // namespace engine
