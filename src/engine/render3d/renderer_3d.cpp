/*
 * Provides the parts of 3D rendering that need no GPU: a renderer that only does the bookkeeping,
 * the default test for pending pictures, the viewport search and the shared renderer name.
 */
#include "engine/render3d/renderer_3d.hpp"

#include <mutex>

#include "engine/core/nodes_of_type.hpp"
#include "engine/render3d/viewport_3d.hpp"

namespace engine {
namespace {

class NullRenderer3D final : public Renderer3D {
 public:
  void render_viewports(Node& root) override {
    std::vector<Viewport3D*> viewports;
    find_viewports_3d(root, viewports);
    // Counts restart with each pass over the tree; a direct render_viewport call adds to the
    // current ones.
    stats_ = {};
    for (Viewport3D* viewport : viewports)
      if (viewport->needs_update()) render_viewport(*viewport);
  }
  void render_viewport(Viewport3D& viewport) override {
    viewport.note_rendered(viewport.get_size(), 1);
    ++stats_.viewports;
  }
  std::string renderer_name() const override { return "none"; }
  const Render3DStats& stats() const override { return stats_; }

 private:
  Render3DStats stats_;
};

std::mutex g_name_mutex;
std::string g_name = "none";

}  // namespace

// Stops at the first viewport that asks for an update, without comparing pictures.
bool Renderer3D::needs_picture(Node& root) {
  std::vector<Viewport3D*> viewports;
  find_viewports_3d(root, viewports);
  for (const Viewport3D* viewport : viewports)
    if (viewport->needs_update()) return true;
  return false;
}

std::unique_ptr<Renderer3D> make_null_renderer_3d() {
  return std::make_unique<NullRenderer3D>();
}

void find_viewports_3d(Node& root, std::vector<Viewport3D*>& out) {
  // Appends to the list, so whatever the caller already holds in it stays.
  const std::vector<Viewport3D*>& found = nodes_of_type<Viewport3D>(root);
  out.insert(out.end(), found.begin(), found.end());
}

std::string current_renderer_name() {
  std::lock_guard lock(g_name_mutex);
  // The copy is made while the lock is held, so a concurrent set cannot change the string midway.
  return g_name;
}

void set_current_renderer_name(std::string name) {
  std::lock_guard lock(g_name_mutex);
  g_name = std::move(name);
}

}  // namespace engine
