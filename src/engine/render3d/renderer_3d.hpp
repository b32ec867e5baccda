#pragma once
// What draws the 3D worlds: a back end that renders every Viewport3D of the tree that needs a
// picture, before the 2D frame that shows them. The GL renderer (gl_renderer_3d.hpp) draws real
// pictures; the null renderer keeps the viewports' bookkeeping (a Once request is used up, the
// picture count moves) and touches no GPU, for headless runs and for contexts the GL renderer
// cannot serve.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.hpp"

namespace engine {

class Viewport3D;

struct Render3DStats {
  int viewports = 0;      // pictures rendered in the last frame
  int pictures_kept = 0;  // of those, unchanged worlds whose last picture still stood
  int draw_calls = 0;     // colour and shadow passes together
  int bodies_drawn = 0;   // bodies (instanced ones count once) in the colour pass
  int bodies_culled = 0;  // outside the camera's view
  int bodies_kept = 0;    // opaque bodies whose pixels came from the settled layer, undrawn
  int grounds_kept = 0;   // pictures whose ground came from its kept layer, only its shadow new
  int instances_drawn = 0;
  int shadow_casters = 0;
  double cpu_ms = 0.0;    // time spent issuing the last frame's 3D work
};

class Renderer3D {
 public:
  virtual ~Renderer3D() = default;
  // Renders every viewport under `root` whose update mode asks for a picture, worlds nested in
  // a world first.
  virtual void render_viewports(Node& root) = 0;
  // Renders one viewport now, whatever its update mode says.
  virtual void render_viewport(Viewport3D& viewport) = 0;
  // Whether render_viewports would draw a picture other than the one each viewport shows
  // (renderers that cannot tell answer yes for every viewport that asks for an update).
  virtual bool needs_picture(Node& root);
  // The renderer as the platform names it (the GL renderer string; "none" for the null one).
  virtual std::string renderer_name() const = 0;
  virtual const Render3DStats& stats() const = 0;
};

std::unique_ptr<Renderer3D> make_null_renderer_3d();

// Viewports under `root`, inner ones before the viewports that contain them.
void find_viewports_3d(Node& root, std::vector<Viewport3D*>& out);

// The name of the renderer most recently made ("none" before any); what reports show.
std::string current_renderer_name();
void set_current_renderer_name(std::string name);
// Ours is never a reduced compatibility path: one renderer serves every context.
constexpr bool uses_compatibility_renderer() {
  return false;
}

}  // namespace engine
