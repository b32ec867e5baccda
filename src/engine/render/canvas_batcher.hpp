#pragma once
// Expands recorded draw commands into screen-space triangles and groups them into batches that
// share texture, sampler, material and clip state. Pure CPU work, no GL.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/draw_commands.hpp"
#include "engine/render/material.hpp"

namespace engine {

struct CanvasVertex {
  float x, y;                // screen pixels
  float u, v;                // texels
  std::uint32_t color;       // RGBA8, little-endian bytes r g b a
  float clamp_x0, clamp_y0;  // texel rectangle sampling is kept inside
  float clamp_x1, clamp_y1;
};

enum class SamplerKind : std::uint8_t {
  LinearClamp,
  NearestClamp,
  MipmapClamp,
  LinearRepeat,
  NearestRepeat,
  MipmapRepeat,
  Count
};
SamplerKind sampler_for(TextureFilter filter, TextureRepeat repeat);

// Draw and the clip pushes use the stencil; the rest are steps of the frame at their place in
// the drawing order.
enum class StencilOpKind : std::uint8_t {
  Draw,
  PushClip,
  PopClip,
  ScreenCopy,  // copy what is drawn so far into the screen texture
  BeginGroup,  // start drawing into a group picture
  EndGroup,    // composite the group picture with `group_modulate`
  Instanced,   // the batch's quad drawn once per instance of `instances`
  Picture,     // a cached item's picture drawn from `picture_batches` (before the frame)
};

class InstancedQuads;
class Node;
class CanvasBatcher;
struct PictureCache;

// A light as the renderer applies it, in screen pixels.
struct LightData {
  Vector2 position;
  Vector2 half_size;  // half the light picture's size on screen
  Color color;        // colour times energy
  float height = 0;
  std::uint32_t item_mask = 1;
  Texture* texture = nullptr;  // null: round falloff
  bool shadow = false;
  Color shadow_color;
  float shadow_smooth = 0;
  std::uint32_t shadow_mask = 1;
};

struct OccluderData {
  std::vector<Vector2> polygon;  // screen pixels, closed
  std::uint32_t mask = 1;
};

// The lights, occluders and modulation of one canvas.
struct LightSet {
  std::vector<LightData> lights;
  std::vector<OccluderData> occluders;
  Color modulate{1, 1, 1, 1};
};

struct CanvasBatch {
  Texture* texture = nullptr;
  SamplerKind sampler = SamplerKind::LinearClamp;
  Material* material = nullptr;
  StencilOpKind op = StencilOpKind::Draw;
  int clip_depth = 0;  // stencil value drawing must match
  std::uint32_t first_index = 0;
  std::uint32_t index_count = 0;
  // Shader inputs: local and canvas space of the item (shader materials only).
  Transform2D item_transform;
  Transform2D canvas_transform;
  std::uint32_t light_mask = 1;
  int light_set = -1;  // index into light_sets(), -1: unlit and unmodulated
  // Everything in it samples only the atlas' white block: the texture need not be read.
  bool solid = false;
  // Special steps.
  Rect2 region;  // ScreenCopy: screen pixels, empty for the whole viewport
  // BeginGroup and EndGroup: `region` holds everything the group draws (screen pixels), so
  // its picture is cleared and composited only there; false: the whole target.
  bool region_bounded = false;
  bool mipmaps = false;
  float reader_reach = -1.0f;  // ScreenCopy: see ScreenCopy::set_reader_reach
  bool kept = false;           // ScreenCopy: see ScreenCopy::set_kept
  bool reuses_copy = false;    // ScreenCopy: the kept copy still holds; nothing is copied
  Color group_modulate{1, 1, 1, 1};
  const InstancedQuads* instances = nullptr;
  std::shared_ptr<PictureCache> picture;
  CanvasBatcher* picture_batches = nullptr;  // what to draw into the picture
  // The texture holds premultiplied colour (pictures of cached items).
  bool premultiplied = false;
  // Plain colour at full alpha, drawn with blending off: it comes out the same, and the
  // software rasteriser need not read what lies below (the bulk of a board's frame).
  bool unblended = false;
  // The first item drawn in it (alive while the frame is drawn), named by the draw timing.
  const Node* owner = nullptr;
};

// What the item being expanded contributes.
struct ItemDrawState {
  Transform2D transform;  // local to screen pixels
  Color modulate{1, 1, 1, 1};
  TextureFilter filter = TextureFilter::Linear;
  TextureRepeat repeat = TextureRepeat::Clamp;
  Material* material = nullptr;
  std::uint32_t light_mask = 1;
  Transform2D canvas_transform;  // canvas units to screen pixels
  const Node* owner = nullptr;    // the item itself, named by the draw timing
};

// Where a plain item samples a texture through a sampler: the texture itself, or its copy in
// the glyph atlas when it is small and clamped (the batch then joins its neighbours).
struct TexelSource {
  Texture* texture = nullptr;
  Vector2 offset;  // added to texel coordinates
  bool in_atlas = false;
  float clamp[4] = {};  // the copy's texels, which sampling must not leave
};

// One step of a run of drawing: an item's command, or a clip opened or closed around some.
struct DrawStep {
  enum class Kind : std::uint8_t { Command, PushClip, PopClip, PictureQuad };
  Kind kind = Kind::Command;
  const DrawCommand* command = nullptr;  // Command
  const ItemDrawState* item = nullptr;   // Command
  // Command: where it samples its texture, placed in the glyph atlas on the game thread in
  // drawing order (the atlas is not to be changed from other threads).
  std::optional<TexelSource> texels;
  // PictureQuad, as add_picture_quad takes them.
  const PictureCache* picture = nullptr;
  Texture* atlas = nullptr;
  // PushClip, as push_clip takes them.
  Rect2 rect;
  std::array<float, 4> radii{};
  Transform2D transform;
  bool geometric = false;
};

class CanvasBatcher {
 public:
  void clear();
  void add_command(const DrawCommand& command, const ItemDrawState& item);
  // The steps in order, with the same vertices, indices and batches as add_command, push_clip
  // and pop_clip one by one; a large run is expanded in chunks on the collect workers. Only
  // commands `expands_off_thread` allows.
  void add_steps(const std::vector<DrawStep>& steps);
  // Readies a command for add_steps: true where expanding it then touches nothing shared
  // (its texture's place in the glyph atlas found here, in drawing order); false for those that
  // must be drawn by add_command on the game thread (text and its font caches).
  static bool ready_off_thread(DrawStep& step);
  // A rough count of the triangles it makes, to tell a run worth sharing.
  static int expansion_work(const DrawCommand& command);
  // Clip to a rounded rect (local space of `transform`) until the matching pop. A geometric
  // clip cuts the triangles themselves, so what it holds batches with its neighbours; one in
  // the stencil (for instances, groups and pictures, which are not triangles of this batcher)
  // is a step of its own. Both keep the same pixels: those whose centre is inside.
  void push_clip(const Rect2& rect, const std::array<float, 4>& radii,
                 const Transform2D& transform, bool geometric = false);
  void pop_clip();
  int clip_depth() const { return clip_depth_; }  // stencil clips open

  void add_screen_copy(const Rect2& region, bool mipmaps, float reader_reach = -1.0f,
                       bool kept = false);
  void begin_group();
  void end_group(Color modulate);
  void add_instances(const InstancedQuads& quads, const ItemDrawState& item);
  // Lights of the canvas whose items follow; returns its index.
  int begin_light_set(LightSet set);
  const std::vector<LightSet>& light_sets() const { return light_sets_; }
  int light_set() const { return light_set_; }

  // What to draw into a cached item's picture before the frame (kept by this batcher; its
  // vertices at the picture's own origin).
  void add_picture(std::shared_ptr<PictureCache> picture, std::unique_ptr<CanvasBatcher> content);
  // The picture itself at this place in the drawing order, from the picture atlas.
  void add_picture_quad(const PictureCache& picture, Texture* atlas);
  int picture_quads() const { return picture_quads_; }
  // Each picture quad by the index its two triangles start at, in drawing order: the occlusion
  // pass finds there the opaque pixels of the picture it shows.
  struct PictureQuadAt {
    std::uint32_t first_index = 0;
    const PictureCache* picture = nullptr;
  };
  const std::vector<PictureQuadAt>& picture_quads_at() const { return picture_quads_at_; }
  // Whether everything here can be held in a picture and drawn again later unchanged: no
  // shader materials but those that draw still (ShaderMaterial::draws_still; the picture
  // notes their versions), instances, screen copies, groups, clips in the stencil, lights or
  // pictures of offscreen canvases.
  bool holds_only_picture_content() const;
  // Moves every vertex by `offset` screen pixels (a picture is drawn at its own origin).
  void translate(Vector2 offset);
  // Screen area of all its triangles, overlaps counted each time; shaded pixels count
  // `shaded_pixel_cost` times (Draw batches only then).
  double triangle_area(double shaded_pixel_cost = 1) const;
  // Joins a batch of flat colour to the plain batch of the same texture and state next to it
  // where the flat one covers at most `max_flat_pixels`: it then reads the atlas' white block
  // like the texels around it, the same colour for one draw call less. Large flat areas keep
  // their own batches, where skipping the texture fetch pays more than a draw call costs.
  void join_small_flat_batches(double max_flat_pixels);
  // Appends plain drawing (Draw batches only, as in pictures) moved by `offset`, joining the
  // last batch where the state allows: many pictures are made in a few draw calls.
  void append(const CanvasBatcher& other, Vector2 offset);
  // Small textures drawn from their copies in the glyph atlas (see GlyphAtlas::place_texture).
  const std::vector<const Texture*>& atlas_sources() const { return atlas_sources_; }

  const std::vector<CanvasVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<CanvasBatch>& batches() const { return batches_; }
  // The frame's first screen copy, for the renderer to mark a kept one reused; null if none.
  CanvasBatch* first_screen_copy();

 private:
  // The occlusion pass rewrites batches' triangles in place (canvas_occlusion.hpp).
  friend void cut_covered_triangles(CanvasBatcher& batches, int width, int height);

  struct Style {
    Texture* texture;
    SamplerKind sampler;
    Material* material;
    bool premultiplied = false;
    bool unblended = false;
  };
  void use(const Style& style, bool solid = false);
  void do_step(const DrawStep& step);
  // Whether `opened` (a batch as use() opens it, for an item's drawing or not) draws on in
  // `last` instead: use() asks it, and so does a chunk for its first batch.
  static bool joins(const CanvasBatch& last, const CanvasBatch& opened, bool of_item);
  // Appends what a chunk made from the state this one had when the run began, as if drawn
  // here; false (nothing changed) where its first batch would have come out otherwise.
  bool take_chunk(const CanvasBatcher& chunk);
  TexelSource texel_source(Texture* texture, SamplerKind sampler);
  // Where a command samples its texture (texel_source), if it does, worked out ahead.
  static std::optional<TexelSource> texels_of(const DrawCommand& command,
                                              const ItemDrawState& item);
  CanvasBatch& step(StencilOpKind op);
  // Screen pixels the drawing since batches_[first] can touch; nullopt where it cannot be
  // told from the triangles (instances are placed on the GPU, screen copies read it all).
  std::optional<Rect2> extent_since(std::size_t first) const;
  double indices_area(std::uint32_t first, std::uint32_t count) const;
  std::uint32_t vertex(Vector2 p, Vector2 uv, std::uint32_t color, const float clamp[4]);
  std::uint32_t solid_vertex(Vector2 p, std::uint32_t color);
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void clipped_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // Whether a plain triangle of the open batch may colour a pixel (it holds a pixel centre):
  // those that hold none are left out, the rasteriser would set them up for nothing.
  bool holds_pixel_centre(std::uint32_t a, std::uint32_t b, std::uint32_t c) const;

  // `with_core` false: only the antialiased fringe (what lies inside it is painted over).
  void fill_polygon(const std::vector<Vector2>& screen, const std::vector<std::uint32_t>& colors,
                    bool antialiased, bool convex, float fringe = 1, bool with_core = true);
  void stroke(const std::vector<Vector2>& screen, const std::vector<std::uint32_t>& colors,
              float width_px, bool closed, bool antialiased);
  void fringe_strip(const std::vector<Vector2>& inner, const std::vector<std::uint32_t>& inner_c,
                    const std::vector<Vector2>& outer, const std::vector<std::uint32_t>& outer_c);
  // A plain fill's core drawn as the ring around its `covered_inside`, with its fringe; false
  // (nothing drawn) when the cover does not lie well inside the core.
  bool fill_around_cover(const RoundedRectCommand& c, const Transform2D& t,
                         const std::vector<Vector2>& outer, std::uint32_t color, int segments,
                         float scale, float aa);

  void add_polygon(const PolygonCommand& c, const Transform2D& t, const ItemDrawState& item);
  void add_polyline(const PolylineCommand& c, const Transform2D& t, const ItemDrawState& item);
  void add_texture_rect(const TextureRectCommand& c, const Transform2D& t,
                        const ItemDrawState& item);
  void add_mesh(const MeshCommand& c, const Transform2D& t, const ItemDrawState& item);
  void add_soft_spot(const SoftSpotCommand& c, const Transform2D& t, const ItemDrawState& item);
  void add_rounded_rect(const RoundedRectCommand& c, const Transform2D& t,
                        const ItemDrawState& item);
  void add_text(const TextCommand& c, const Transform2D& t, const ItemDrawState& item);

  std::vector<CanvasVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<CanvasBatch> batches_;
  int clip_depth_ = 0;
  Material* material_ = nullptr;
  const ItemDrawState* item_ = nullptr;
  int light_set_ = -1;
  std::vector<LightSet> light_sets_;
  // Kept so pop_clip can redraw the same shape; empty for geometric clips.
  std::vector<std::vector<Vector2>> clip_shapes_;
  struct GeometricClip {
    std::vector<Vector2> shape;  // convex, screen pixels
    float sign = 1;              // orientation of the shape
    Rect2 bounds;                // triangles outside it are dropped
    Rect2 inner;                 // triangles inside it are kept whole (may be empty)
    std::vector<std::size_t> cutting;  // sides the triangle being cut crosses
    // Per side, the corner of a box that lies furthest beyond it (bit 0: right, bit 1: bottom):
    // when that corner is not beyond the side, nothing inside the box is.
    std::vector<std::uint8_t> far_corner;
  };
  std::vector<GeometricClip> geometric_clips_;
  // The clips open, as a chunk of a run starts from them.
  struct ClipState {
    int depth = 0;
    std::vector<std::vector<Vector2>> shapes;
    std::vector<GeometricClip> geometric;
    std::vector<bool> is_geometric;
  };
  ClipState clip_state() const;
  void set_clip_state(const ClipState& state);
  std::vector<std::size_t> open_groups_;  // their BeginGroup steps in batches_
  std::vector<bool> clip_is_geometric_;
  std::vector<std::unique_ptr<CanvasBatcher>> pictures_;
  std::vector<const Texture*> atlas_sources_;
  int picture_quads_ = 0;
  std::vector<PictureQuadAt> picture_quads_at_;
  // A chunk notes its first batch as opened: take_chunk decides from it whether that batch
  // draws on in the batch before the chunk.
  bool note_first_batch_ = false;
  const TexelSource* texels_ahead_ = nullptr;  // the command being expanded had its found ahead
  std::optional<CanvasBatch> first_batch_;
  bool first_batch_of_item_ = false;
  std::vector<std::unique_ptr<CanvasBatcher>> chunks_;  // kept between frames for their memory
};

std::uint32_t pack_color(Color c);

}  // namespace engine
