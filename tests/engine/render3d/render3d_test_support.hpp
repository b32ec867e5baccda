#pragma once
// A hidden GL context and one 3D renderer for the pixel tests, a small world builder, and a
// CPU reference of the lighting the renderer documents.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/image.hpp"
#include "engine/render3d/camera_3d.hpp"
#include "engine/render3d/environment_3d.hpp"
#include "engine/render3d/gl_renderer_3d.hpp"
#include "engine/render3d/light_3d.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "engine/render3d/viewport_3d.hpp"

namespace engine {
class Window;
}

namespace engine::testing {

// The hidden GL context and one 3D renderer of the test binary; null (tests skip) without one.
Window* gl_window_3d();
GlRenderer3D* renderer_3d();

// A viewport of `size` with an orthographic camera at `eye` looking at `target`.
struct World {
  Node root;
  Viewport3D* viewport = nullptr;
  Camera3D* camera = nullptr;
  EnvironmentNode3D* environment = nullptr;
  World(Vector2i size, Vector3 eye, Vector3 target, float camera_size, int samples = 2);
  DirectionalLight3D* add_lamp(Vector3 direction, Color color, float energy, float specular = 0.5f);
  MeshNode3D* add_body(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material3D> material,
                       const Transform3D& transform = {});
  // Renders the viewport now and reads its picture back.
  Image render();
};

std::shared_ptr<Material3D> material_3d(const std::string& text);

// The documented built-in lighting of one lamp, in linear light (no tone map).
struct SurfaceSample {
  Vector3 albedo{1, 1, 1};
  float roughness = 1.0f;
  float specular = 0.5f;
  float metallic = 0.0f;
  bool lambert = false;
  bool with_specular = true;
};
struct LampSample {
  Vector3 to_lamp;  // unit
  Vector3 color;    // linear colour x energy x pi
  float specular = 0.5f;
  float attenuation = 1.0f;
};
// Diffuse light (before ALBEDO) and specular light of one lamp.
void reference_lamp(const SurfaceSample& s, Vector3 normal, Vector3 view, const LampSample& lamp,
                    Vector3& diffuse, Vector3& specular);
// The split-sum term the renderer fits: (scale, bias) for F0.
Vector2 reference_env_brdf(float n_dot_v, float roughness);
// Linear colour times exposure, clamped and sRGB encoded, in 0..255 steps.
Color reference_output(Vector3 linear, float exposure);

// Largest channel difference in 1/255 steps over the pixels where `expected` gives alpha >= 0.
int worst_difference_3d(const Image& image, const std::function<Color(int x, int y)>& expected);
Color pixel_at(const Image& image, int x, int y);

// Compares a picture with the screenshot docs/screens/<name>.png (at most 0.1 % of pixels more
// than 2/255 apart), or writes it with PLINVOR_UPDATE_GOLDENS=1. Empty when it matches; a
// mismatch also writes <name>.actual.png beside the test binary.
std::string compare_with_screen_golden(const std::string& name, const Image& actual);

}  // namespace engine::testing
