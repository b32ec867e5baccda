/*
 * Builds small 3D scenes, renders them off screen and measures the result against one of two
 * references: colours computed on the CPU, or a stored PNG. World::render fetches the shared
 * renderer itself, which in turn creates the GL context on first use, so a test needs no setup
 * call. The reference functions work in linear light until reference_output encodes for the
 * screen, and worst_difference_3d then compares in byte steps.
 */
#include "render3d_test_support.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/app/window.hpp"

namespace engine::testing {

Window* gl_window_3d() {
  static std::unique_ptr<Window> window = create_offscreen_gl_context({64, 64});
  // Repeated on every call, because another context may have become current since the last one.
  if (window) window->make_current();
  return window.get();
}

GlRenderer3D* renderer_3d() {
  Window* window = gl_window_3d();
  if (!window) return nullptr;
  // Built once, after the window, so it is also destroyed before the window. A failed creation is
  // not retried: later calls return null too.
  static std::unique_ptr<GlRenderer3D> renderer =
      GlRenderer3D::create(window->shader_version_line(), window->gl_renderer());
  // A fixed time keeps pictures that depend on it the same from run to run.
  if (renderer) renderer->set_time(1.5f);
  return renderer.get();
}

World::World(Vector2i size, Vector3 eye, Vector3 target, float camera_size, int samples) {
  viewport = root.make_child<Viewport3D>("World");
  viewport->set_size(size);
  viewport->set_msaa_samples(samples);
  viewport->set_update_mode(Viewport3DUpdate::Disabled);
  environment = viewport->make_child<EnvironmentNode3D>();
  camera = viewport->make_child<Camera3D>();
  camera->set_transform(Transform3D::looking_at(eye, target));
  camera->set_size(camera_size);
  camera->set_near(0.05f);
  camera->set_far(40.0f);
}

DirectionalLight3D* World::add_lamp(Vector3 direction, Color color, float energy, float specular) {
  auto* lamp = viewport->make_child<DirectionalLight3D>();
  lamp->set_transform(Transform3D(Basis::looking_at(direction), {}));
  lamp->set_color(color);
  lamp->set_energy(energy);
  lamp->set_specular(specular);
  return lamp;
}

MeshNode3D* World::add_body(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material3D> material,
                            const Transform3D& transform) {
  auto* body = viewport->make_child<MeshNode3D>();
  body->set_mesh(std::move(mesh));
  body->set_material(std::move(material));
  body->set_transform(transform);
  return body;
}

Image World::render() {
  GlRenderer3D* r = renderer_3d();
  if (!r) return {};
  r->render_viewport(*viewport);
  return r->read_pixels(*viewport);
}

std::shared_ptr<Material3D> material_3d(const std::string& text) {
  return std::make_shared<Material3D>(Shader::from_source(text, "test 3D"));
}

void reference_lamp(const SurfaceSample& s, Vector3 n, Vector3 v, const LampSample& lamp,
                    Vector3& diffuse, Vector3& specular) {
  // Zeroed first, so a lamp at or below the horizon leaves both outputs black.
  diffuse = specular = {};
  const Vector3 l = lamp.to_lamp;
  const float nl = n.dot(l);
  if (nl <= 0) return;
  const float nv = std::max(n.dot(v), 1e-4f);
  const Vector3 h = (l + v).normalized();
  const float lh = std::max(l.dot(h), 0.0f);
  float retro = 1.0f;
  if (!s.lambert) {
    const float f90 = 0.5f + 2.0f * s.roughness * lh * lh;
    retro = (1 + (f90 - 1) * std::pow(1 - nl, 5.0f)) * (1 + (f90 - 1) * std::pow(1 - nv, 5.0f));
  }
  // The lamp colour already carries a factor of pi, which this division cancels: a Lambert surface
  // facing an unattenuated lamp gets exactly colour x energy.
  diffuse = lamp.color * (nl * lamp.attenuation * retro / kPi);
  if (!s.with_specular) return;
  const float nh = std::max(n.dot(h), 0.0f);
  // The floor keeps roughness 0 finite: with a2 = 0 and nh = 1, d would be 0 and ndf 0/0.
  const float a = std::max(s.roughness * s.roughness, 1e-3f), a2 = a * a;
  const float d = nh * nh * (a2 - 1) + 1;
  const float ndf = a2 / (kPi * d * d);
  const float k = a / 2;
  const float vis = 0.25f / ((nl * (1 - k) + k) * (nv * (1 - k) + k));
  // A specular of 0.5 gives a reflectance of 0.04; metallic 1 replaces it with the albedo.
  const Vector3 f0 = Vector3(0.08f * s.specular, 0.08f * s.specular, 0.08f * s.specular)
                         .lerp(s.albedo, s.metallic);
  const float schlick = std::pow(1 - lh, 5.0f);
  const Vector3 fresnel = f0 + (Vector3(1, 1, 1) - f0) * schlick;
  specular = fresnel * lamp.color * (ndf * vis * nl * lamp.attenuation * lamp.specular);
}

Vector2 reference_env_brdf(float nv, float roughness) {
  const float r[4] = {roughness * -1.0f + 1.0f, roughness * -0.0275f + 0.0425f,
                      roughness * -0.572f + 1.04f, roughness * 0.022f - 0.04f};
  // At roughness 0 and nv 1 this is about 0.0016 + 0.0425 = 0.0441, giving a scale near 0.994 and
  // a bias near 0.006.
  const float a004 = std::min(r[0] * r[0], std::exp2(-9.28f * nv)) * r[0] + r[1];
  return {-1.04f * a004 + r[2], 1.04f * a004 + r[3]};
}

Color reference_output(Vector3 linear, float exposure) {
  auto encode = [&](float c) { return Color::linear_to_srgb(std::clamp(c * exposure, 0.0f, 1.0f)); };
  return {encode(linear.x), encode(linear.y), encode(linear.z), 1};
}

Color pixel_at(const Image& image, int x, int y) {
  // Four bytes per pixel, row by row: at width 64, pixel (2, 1) starts at byte 264. Nothing checks
  // the range, so x and y must lie inside the image.
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.pixels[i] / 255.0f, image.pixels[i + 1] / 255.0f, image.pixels[i + 2] / 255.0f,
          image.pixels[i + 3] / 255.0f};
}

int worst_difference_3d(const Image& image, const std::function<Color(int x, int y)>& expected) {
  // Stays 0 for an empty image, which World::render returns without a renderer, so callers must
  // check for that first.
  int worst = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const Color e = expected(x, y);
      // A negative alpha masks a pixel out; otherwise alpha is not compared.
      if (e.a < 0) continue;
      const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
      const float want[3] = {e.r, e.g, e.b};
      for (int c = 0; c < 3; ++c) {
        const int w = static_cast<int>(std::lround(std::clamp(want[c], 0.0f, 1.0f) * 255));
        worst = std::max(worst, std::abs(w - static_cast<int>(image.pixels[i + c])));
      }
    }
  return worst;
}

std::string compare_with_screen_golden(const std::string& name, const Image& actual) {
  const std::string path = std::string(PLINVOR_SOURCE_DIR) + "/docs/screens/" + name + ".png";
  if (const char* update = std::getenv("PLINVOR_UPDATE_GOLDENS"); update && std::string(update) == "1")
    return write_png_file(path, actual) ? "" : "could not write " + path;
  const auto bytes = read_file_bytes(path);
  const auto expected = bytes ? decode_png(*bytes) : std::nullopt;
  if (!expected) return "missing golden " + path;
  // Equal sizes let one index address both pixel buffers below.
  if (expected->width != actual.width || expected->height != actual.height) return "size differs";
  std::size_t differing = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 4; ++c)
      worst = std::max(worst, std::abs(int(actual.pixels[i + c]) - int(expected->pixels[i + c])));
    if (worst > 2) ++differing;
  }
  // Integer division: a 64 x 64 picture has 4096 pixels and tolerates 4 differing ones, while one
  // under 1000 pixels tolerates none.
  if (differing > actual.pixels.size() / 4 / 1000) {
    write_png_file(name + ".actual.png", actual);
    return std::to_string(differing) + " pixels differ";
  }
  return "";
}

}  // namespace engine::testing
