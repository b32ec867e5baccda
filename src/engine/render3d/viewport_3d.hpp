#pragma once
// Viewport3D: an offscreen picture of a 3D world of its own. Its subtree is the world: 3D
// nodes under it are drawn through its current camera into `texture()`, which 2D items show
// (a texture rectangle, a sprite, a 2D shader). The picture is rendered with depth and
// multisampling, then resolved into the texture, top row first like every other texture.
//
// The renderer checks the request against the GPU before it renders: a sample count the GPU
// does not offer becomes the next it offers (more samples: Mesa's software rasteriser has
// only 4; fewer beyond GL_MAX_SAMPLES), a size beyond GL_MAX_RENDERBUFFER_SIZE or the pixel
// budget is scaled down (keeping the aspect), and a framebuffer that will not complete with
// multisampling is rendered single-sampled. Each loss is reported once as a warning;
// `render_size()` and `effective_samples()` tell what is in use.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/live_list.hpp"
#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/core/object.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class Camera3D;

enum class Viewport3DUpdate { Disabled, Once, Always };

// Largest picture the renderer makes, in pixels (1782 x 3056 at the widest layouts fits).
inline constexpr long long kMaxViewport3DPixels = 8LL * 1024 * 1024;

class Viewport3D : public Node {
 public:
  Viewport3D();
  explicit Viewport3D(std::string name);
  // Every one that exists, in the tree or not.
  static std::vector<Viewport3D*> instances() { return LiveList<Viewport3D>::all(); }

  // The requested size in pixels (at least 1 x 1).
  void set_size(Vector2i size);
  Vector2i get_size() const { return size_; }
  // The size the picture really has: the request, unless the renderer had to shrink it.
  Vector2i render_size() const { return render_size_; }

  // 0 or 1: single-sampled; 2 by default. `effective_samples()`: what the GPU made.
  void set_msaa_samples(int samples) { samples_ = samples < 1 ? 1 : samples; }
  int get_msaa_samples() const { return samples_; }
  int effective_samples() const { return effective_samples_; }

  // Off by default. When on, the opaque bodies that stood still over the last two pictures are
  // kept as one resolved picture with its depth, and a picture where only a few bodies move
  // (crumbs, stains) draws just those over it: far cheaper, and the same picture. Single-sampled
  // exactly; multisampled, but for the edge pixels of still bodies that a moving one crosses,
  // which start from the pixel's resolved colour and a single depth (differences up to a
  // third of the colour range at such pixels, about 0.1 % of a full board's picture). Costs a
  // colour and a depth picture of the viewport's size, and the picture where the still bodies
  // change pays a copy.
  void set_keep_still_bodies(bool keep) { keep_still_bodies_ = keep; }
  bool get_keep_still_bodies() const { return keep_still_bodies_; }

  // The part of the picture that is ever shown, in pixels of the requested size (no area: all
  // of it). Bodies are drawn only there; the rest keeps the clear colour. A picture shown
  // filtered needs a pixel or two to spare around what lands on the screen.
  void set_shown_rect(Rect2 rect) { shown_rect_ = rect; }
  Rect2 get_shown_rect() const { return shown_rect_; }

  // Ground material parameters whose changes show only within the fresh rectangles given with
  // them (a paint's wet sheen, its mask growing a blot): while the ground's other values stand,
  // its kept layer and the kept still bodies are mended there instead of drawn anew. The owner
  // gives, before each picture, every rectangle (pixels of the requested size) where these
  // values make the ground look other than they would at any other value; the renderer mends
  // those of the last picture too, so a spot that stops changing is drawn once more.
  void set_confined_ground_parameters(std::vector<std::string> names) {
    confined_ground_ = std::move(names);
  }
  const std::vector<std::string>& confined_ground_parameters() const { return confined_ground_; }
  void set_fresh_ground_rects(std::vector<Rect2> rects) { fresh_ground_ = std::move(rects); }
  const std::vector<Rect2>& fresh_ground_rects() const { return fresh_ground_; }

  // Used when the world has no environment; otherwise its background colour clears.
  void set_clear_color(Color color) { clear_color_ = color; }
  Color get_clear_color() const { return clear_color_; }

  // Disabled keeps the last picture; Once renders at the next frame, then turns Disabled;
  // Always renders every frame.
  void set_update_mode(Viewport3DUpdate mode) { mode_ = mode; }
  Viewport3DUpdate get_update_mode() const { return mode_; }
  bool needs_update() const { return mode_ != Viewport3DUpdate::Disabled; }

  // The camera drawn through: the one made current, else the first camera in the world.
  void set_camera(Camera3D* camera);
  Camera3D* get_camera() const;

  // The picture (a GPU-only texture; the same object across resizes). Show it outside cached
  // 2D subtrees (CanvasItem::set_cached): their pictures do not see it change.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Pictures rendered so far (the null renderer counts too).
  std::uint64_t frames_rendered() const { return frames_rendered_; }

  // The renderer's side.
  void note_rendered(Vector2i render_size, int samples);
  // Remembers which warnings were given, so each is given once.
  int& reported_limits() { return reported_limits_; }

 private:
  Vector2i size_{1, 1};
  Vector2i render_size_{1, 1};
  int samples_ = 2;
  bool keep_still_bodies_ = false;
  Rect2 shown_rect_;
  std::vector<std::string> confined_ground_;
  std::vector<Rect2> fresh_ground_;
  int effective_samples_ = 2;
  Color clear_color_{0, 0, 0, 1};
  Viewport3DUpdate mode_ = Viewport3DUpdate::Always;
  ObjectId camera_;
  std::shared_ptr<Texture> texture_;
  std::uint64_t frames_rendered_ = 0;
  int reported_limits_ = 0;
  LiveList<Viewport3D> live_{this};
};

}  // namespace engine
