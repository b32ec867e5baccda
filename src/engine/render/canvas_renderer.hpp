#pragma once
// The batched GLES 3.0 renderer of the 2D canvas: one streamed vertex buffer, a program per 2D
// shader (the plain one for items without a shader material), stencil-based clipping, screen
// copies, canvas groups, offscreen canvases, instanced quads and 2D lights. Needs a current GL
// context (engine::gl()).

#include <array>
#include <compare>
#include <cstdint>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/render/canvas_batcher.hpp"
#include "engine/render/canvas_program.hpp"
#include "engine/render/image.hpp"
#include "engine/render/light_map.hpp"
#include "engine/render/picture_atlas.hpp"
#include "engine/render/render_target_fence.hpp"
#include "engine/render/shadow_maps.hpp"

namespace engine {

class OffscreenCanvas;
struct PictureCache;

// The game thread's CPU ms of the last frame's parts, in the order they run: offscreen
// canvases, collecting the tree, making pictures, cutting covered triangles (and joining small
// batches), setting up the submission (warm-ups, the clear, lights and shadows, what is hidden,
// the light map, the vertex upload), then the draws up to the early flush (while the
// rasteriser's threads wait) and after it.
struct RenderPhaseTimes {
  double offscreen_ms = 0, collect_ms = 0, pictures_ms = 0, cut_ms = 0;
  double submit_setup_ms = 0, submit_to_flush_ms = 0, submit_rest_ms = 0;
};

struct RenderStats {
  int draw_calls = 0;  // of the last frame
  int batches = 0;
  int vertices = 0;
  int pictures_made = 0;   // cached items drawn into their pictures in the last frame
  int pictures_drawn = 0;  // cached pictures drawn in the last frame
  int screen_copies = 0;   // screen copies made in the last frame (one nothing reads is not)
  int shadow_maps_traced = 0;  // lights' shadows traced in the last frame (the rest kept)
  // Their texels: a map's whole reach, or where only its occluders changed, just there.
  long long shadow_texels_traced = 0;
  int texel_copies = 0;  // batches copied texel for pixel instead of drawn in the last frame
  int early_flushes = 0;  // 1 where the last frame was handed to the rasteriser after its backdrop
  // Whether the last frame opened a stencil clip on a screen without one, and so was drawn into
  // an offscreen target with a stencil and copied over.
  bool drawn_for_clips = false;
  int light_maps_drawn = 0;    // light map channels drawn in the last frame (0: none, or kept)
  // Their texels: a channel's whole reach, or where only its shadow changed, just there.
  long long light_map_pixels = 0;
  bool light_map_read = false;  // whether lit items of the last frame read a light map
  int ambient_draws = 0;  // lit batches of the last frame no light reached: modulation alone
  int mixed_light_draws = 0;  // lit batches of the last frame that read the map and looped too
  // Triangles the rasteriser set up for the last frame, pictures made and offscreen canvases
  // included: its cost grows with them more than with pixels.
  int triangles = 0;
  // Pixels coloured by the last frame's draws (overlaps counted each time), pictures and
  // offscreen canvases included; measured only while coverage measuring is on.
  double covered_pixels = 0;
  RenderPhaseTimes phases;
  double frame_time_ms = 0;      // processing time of the last frame on the CPU
  double frames_per_second = 0;  // over the last second of frames
};

// GL work done since the start, whichever renderer did it: the frame benchmark's log reads it
// to tell which frames compiled a program or uploaded pixels. Main thread only.
struct GlWorkCounts {
  std::uint64_t programs_linked = 0;
  std::uint64_t texture_uploads = 0;
  std::uint64_t texels_uploaded = 0;
};
GlWorkCounts& gl_work_counts();

// An offscreen colour + stencil framebuffer (tests, screenshots, the benchmark).
class RenderTarget {
 public:
  static std::unique_ptr<RenderTarget> create(int width, int height);
  ~RenderTarget();
  void bind() const;
  int width() const { return width_; }
  int height() const { return height_; }
  // Top row first, RGBA8.
  Image read_pixels() const;

 private:
  RenderTarget() = default;
  unsigned framebuffer_ = 0, color_ = 0, stencil_ = 0;
  int width_ = 0, height_ = 0;
};

// Benchmarks switch this on to have every renderer count the pixels it colours per frame.
void set_render_coverage_measured(bool measured);

class CanvasRenderer {
 public:
  // `version_line` is the context's "#version ..." line. Null (with `error`) when the plain
  // program cannot be built.
  static std::unique_ptr<CanvasRenderer> create(const std::string& version_line,
                                                std::string* error = nullptr);
  ~CanvasRenderer();

  void set_clear_color(Color color) { clear_color_ = color; }
  // Clears the bound framebuffer and draws every canvas under `root` at `width` x `height`
  // pixels (offscreen canvases that need it first). A zero-size viewport draws nothing.
  void render(Node& root, int width, int height);
  // Once a frame is handed to the rasteriser: makes the storage the next frame will want (a
  // grown picture atlas), while the rasteriser draws instead of in that frame.
  void make_storage_ahead();
  // Draws prepared batches (benchmarks, tests) into the bound framebuffer without clearing.
  void draw(const CanvasBatcher& batches, int width, int height);
  // The colour and the clips' stencil, each unless told it is not needed.
  void clear(int width, int height, bool with_colour = true, bool with_stencil = true);
  const RenderStats& stats() const { return stats_; }
  // Programs compiled so far (a failed one included): a frame that needs a program not yet
  // built pays its compile.
  int programs_built() const { return int(programs_.size()); }
  // Framebuffers held for offscreen canvases: one per canvas texture still alive.
  int offscreen_targets() const { return int(offscreen_.size()); }
  // Whether the last frame showed something that changes by itself: a shader reading TIME or
  // an offscreen canvas drawn every frame. The app keeps drawing while it does.
  bool showed_motion() const { return showed_motion_; }

  // Off, lit items always run their own light loops (tests compare the two).
  void set_light_maps_enabled(bool enabled) { light_maps_enabled_ = enabled; }

  // TIME in shaders: seconds since the renderer was made, unless fixed here (tests).
  void set_time(std::optional<float> seconds) { fixed_time_ = seconds; }

  // The texels a warm-up sample uploads of a texture a frame: a larger texture's first upload
  // is cut into bands of rows over the frames that sample it, and is whole (and drawn by play)
  // only after its last band; a draw of play's uploads what is left at once. 0 (the default):
  // whole in one go. The game sets it while it idles, where no frame should pay a big upload.
  static void set_warm_upload_band(std::uint64_t texels);
  float time() const;

 private:
  struct Target {  // a framebuffer with a colour texture and a stencil buffer
    unsigned framebuffer = 0, color = 0, stencil = 0;
    int width = 0, height = 0;
  };
  struct PreparedLights;
  // The light set whose lit batches may read the light map, the lights the map holds (bit i:
  // light i) and which is in each channel.
  static constexpr std::size_t kLightMapChannels = LightMap::kChannels;
  struct LightMapUse {
    int set = -1;
    std::uint64_t lights = 0;
    std::uint64_t wide_lights = 0;  // those beyond the first texture's channels
    std::array<int, kLightMapChannels> channel = no_lights();  // the light in each, -1 none
    static constexpr std::array<int, kLightMapChannels> no_lights() {
      std::array<int, kLightMapChannels> none{};
      none.fill(-1);
      return none;
    }
  };

  CanvasRenderer() = default;
  void upload(Texture& texture);
  // A band of a warm-up sample's first upload; false when it is uploaded whole instead.
  bool upload_band(Texture& texture);
  void finish_upload(Texture& texture);
  void note_frame(std::chrono::steady_clock::time_point start);
  const CanvasProgram& program_for(Material* material, CanvasProgramVariant variant);
  const CanvasProgram& plain_program(CanvasProgramVariant variant);
  // A shader with specialised uniforms: one program per variant and set of their values.
  const CanvasProgram& specialised_program(const ShaderMaterial& material,
                                           CanvasProgramVariant variant);
  const CanvasProgram& program_for_code(std::string code, const Shader& shader,
                                        CanvasProgramVariant variant);
  // `origin`: where the drawing's viewport starts in the framebuffer (a picture's place).
  // `frame`: the frame's own drawing (see the early flush in it).
  void draw_batches(const CanvasBatcher& batches, int width, int height, unsigned framebuffer,
                    bool flip, Vector2i origin = {}, bool frame = false);
  void render_offscreen(OffscreenCanvas& canvas);
  // `screen_order`: an own colour texture in the layout of the window's pixels where the
  // driver has one (blue first): blits between the two then copy rows instead of drawing.
  bool ensure_target(Target& target, int width, int height, unsigned texture = 0,
                     bool stencil = true, bool screen_order = false);
  bool blue_first_colour();
  // Where batch `b` only shows an offscreen canvas texel for pixel, opaque and untinted: its
  // texels blitted into `target` (`width` x `height`) instead (true), which saves the
  // rasteriser a shading pass.
  bool copy_texels(const CanvasBatcher& batches, const CanvasBatch& b,
                   const ShaderMaterial* material, unsigned target, int width, int height,
                   bool flip);
  // The part `region` (screen pixels, empty for all) of the screen copy `batch` asks for.
  void copy_screen(const CanvasBatch& batch, const Rect2& region, unsigned framebuffer, int width,
                   int height, bool flip);
  // Binds the screen copy's texture to the unit shaders read it from.
  void bind_screen_copy(bool mipmaps);
  // Marks the frame's first screen copy reused when it is kept and its picture still holds:
  // what is drawn under it is the same as when it was taken (drawn_fingerprint, and nothing
  // changed that the batches cannot show), none of it moves with the clock, no offscreen
  // canvas is drawn anew every frame (`canvases_move`) and no copy came after it.
  void reuse_kept_copy(CanvasBatcher& batches, int width, int height, bool canvases_move);
  void composite_group(const Target& group, Color modulate);
  // Once: a screen copy of one pixel and the mipmaps of its target, as copy_screen makes them.
  // The software rasteriser compiles the program of each of those blits at its first use
  // (60-90 ms of the game thread): made here at a warm-up's moment, not in the frame that
  // first shows glass or a blurred backdrop.
  void warm_driver_blits(unsigned framebuffer);
  // Once: a pixel of the picture atlas drawn as a cached item's picture is. Its program is
  // linked, and compiled for the screen's format and the premultiplied blend, at its first
  // draw (a few milliseconds of the game thread): made here, not in the frame after a board
  // first comes to rest.
  void warm_picture_quads(unsigned framebuffer);
  // Draws a canvas's texture as the frame draws one, on the screen and in a group, before the
  // frame's clear.
  void warm_canvas_texture_quads(unsigned framebuffer, int width, int height);
  // Draws the warm canvases' samples once the frame is handed to the rasteriser, outside the
  // screen, where their programs' compiles cost no frame time; their draw calls.
  int draw_warm_samples(const std::vector<OffscreenCanvas*>& warming, unsigned screen);
  // The picture atlas's texture, its GL storage made at the first call.
  Texture& picture_atlas_storage();
  // The GPU storage of a picture atlas texture, made once (some milliseconds of the main
  // thread for the tallest atlas).
  static void make_picture_storage(Texture& texture);
  // Draws the content of every picture step into its place in the picture atlas.
  void make_pictures(const CanvasBatcher& batches);
  // Uploads the lights `which` (indices into the set, in its order): only those that can reach
  // the pixels drawn, as the others' share would be zero, so those pixels pay for no more.
  // A program without the loop reads the light map's lights that light items of `map_mask`
  // (0: none).
  void apply_lights(const CanvasProgram& program, const PreparedLights& lights,
                    std::span<const std::size_t> which, std::uint32_t map_mask = 0);
  // Puts the set's light pictures in the light array and fills `layer_of` (per light, -1
  // without a picture). False where they don't fit one array: more than it holds, sizes that
  // differ, or pixels not plain RGBA. A set without pictures takes the array's programs too,
  // so a light's picture coming on builds none.
  bool hold_light_pictures(const LightSet& set, std::vector<int>& layer_of);
  // Where the lit batches of one light set would pay more light-pixels for its still lights
  // than drawing their shares once into the light map and reading it, draws them there (or
  // keeps the map drawn before) and says which lights it holds. Leaves `framebuffer` bound.
  LightMapUse prepare_light_map(const CanvasBatcher& batches,
                                std::span<const PreparedLights> prepared,
                                const std::vector<bool>& hidden, int width, int height,
                                unsigned framebuffer);

  std::string version_line_;
  // The program of items without a shader, per variant; all but the unlit one built on first use.
  std::array<CanvasProgram, kCanvasProgramVariants> plain_;
  std::array<bool, kCanvasProgramVariants> plain_failed_{};
  // Shader programs by code and variant (id 0: failed), so a shader loaded again, or two
  // shaders with the same code, compile once; and by shader id and variant for the lookup.
  std::map<std::pair<std::string, int>, CanvasProgram> programs_;
  std::unordered_map<std::uint64_t, const CanvasProgram*> programs_by_id_;
  struct SpecialisedKey {
    std::uint64_t shader = 0;
    int variant = 0;
    std::vector<int> values;
    auto operator<=>(const SpecialisedKey&) const = default;
  };
  std::map<SpecialisedKey, const CanvasProgram*> specialised_programs_;
  unsigned composite_program_ = 0;
  int composite_color_ = -1;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, instance_vbo_ = 0;
  unsigned piece_ibo_ = 0;  // a lit batch's triangles, piece by piece
  unsigned samplers_[static_cast<int>(SamplerKind::Count)] = {};
  ShadowMaps shadow_maps_;
  LightMap light_map_;
  CanvasProgram light_map_program_;
  bool light_map_program_failed_ = false;
  bool light_maps_enabled_ = true;
  unsigned light_map_vao_ = 0;
  LightMapUse light_map_use_;  // of the drawing under way
  // The lights' pictures as layers of one array: a lit program reads one per light instead of
  // every picture it names.
  struct LightArray {
    unsigned name = 0;
    int width = 0, height = 0;
    struct Layer {
      const Texture* texture = nullptr;
      unsigned gl_name = 0;
      std::uint64_t version = 0;
    };
    std::array<Layer, kLightTextureSlots> layers{};
  } light_array_;
  Target screen_copy_;
  // Whether colour textures can be made blue first (GL_BGRA8_EXT), asked once.
  std::optional<bool> blue_first_colour_;
  bool screen_copy_mipmaps_ = false;
  std::uint64_t screen_copies_taken_ = 0;
  // What the last kept copy was taken against (ScreenCopy::set_kept): the fingerprint of what
  // lay under it (0: none holds; the viewport's size is in it) and the content revision.
  struct KeptCopy {
    std::uint64_t drawn = 0;
    std::uint64_t content = 0;
    std::uint64_t copies_taken = 0;
    bool mipmaps = false;
  } kept_copy_;
  std::uint64_t kept_copy_drawn_ = 0;  // the frame's fingerprint under its kept copy, if any
  bool frame_keeps_copy_ = false;  // the frame took or reused a kept copy
  bool driver_blits_warmed_ = false;
  bool picture_quads_warmed_ = false;
  bool canvas_texture_quads_warmed_ = false;
  bool drawing_warm_samples_ = false;
  // Each texture under a banded upload: the version it is uploaded at and the frame of its
  // last band (one band a frame, however often the samples draw it).
  struct Banded {
    std::uint64_t version = 0;
    std::uint64_t frame = 0;
  };
  std::unordered_map<const Texture*, Banded> banded_;
  std::uint64_t frames_rendered_ = 0;
  std::vector<Target> groups_;
  // Where a frame that opens a stencil clip is drawn when the screen has no stencil of its own,
  // then copied onto the screen.
  Target clip_screen_;
  bool has_stencil(unsigned framebuffer) const;
  struct OffscreenTarget {
    Target target;
    std::weak_ptr<Texture> texture;  // the canvas texture drawn into
  };
  // Keyed by the canvas texture. A canvas freed or resized lets its texture go, and its
  // framebuffer goes with it at the next frame: it would keep the texture's pixels alive.
  std::unordered_map<const Texture*, OffscreenTarget> offscreen_;
  void release_offscreen_targets();
  PictureAtlas picture_atlas_;
  Target picture_target_;  // the atlas texture's framebuffer
  // Where warm-up samples are drawn a second time, in the picture atlas's format: a program
  // that a picture is later made with has its code for that target made then.
  Target picture_warm_target_;
  int made_pictures_ = 0, made_draw_calls_ = 0;  // of the frame being drawn
  int frame_triangles_ = 0;                       // of the frame being drawn
  bool showed_motion_ = false;
  Color clear_color_{0, 0, 0, 1};
  CanvasBatcher batcher_;
  RenderStats stats_;
  // The game thread's CPU ms when the frame's draws began and at its early flush, if any.
  double draws_began_ms_ = -1, flushed_at_ms_ = -1;
  // The offscreen canvases and pictures the frame drew before its screen.
  RenderTargetFence own_textures_;
  int frames_in_second_ = 0;
  std::optional<float> fixed_time_;
  std::chrono::steady_clock::time_point created_{};
  std::chrono::steady_clock::time_point second_start_{};
};

}  // namespace engine
