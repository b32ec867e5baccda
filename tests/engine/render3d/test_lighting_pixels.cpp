// The lit pictures at 160 x 280 against a CPU reference of the documented lighting: the
// built-in model, shadows, a material's own per-lamp function and sky reflections.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/log.hpp"
#include "render3d_test_support.hpp"

namespace engine::testing {
namespace {

constexpr Vector2i kSize{160, 280};
constexpr float kTilt = 0.2343f;
const Vector3 kEye = Vector3(0, std::cos(kTilt), std::sin(kTilt)) * 16.0f;
const Vector3 kLampAt(-1.2f, 7.0f, -4.9f);
const Color kLampColor = Color::html("#FFF8EC");
const Color kAmbient = Color::html("#E9F1E4");

Vector3 linear(Color c) {
  return {Color::srgb_to_linear(c.r), Color::srgb_to_linear(c.g), Color::srgb_to_linear(c.b)};
}

// A basis whose +y is `n`, so a plane mesh faces along it.
Basis facing(Vector3 n) {
  const Vector3 y = n.normalized();
  const Vector3 x = y.cross({0, 0, 1}).length() > 1e-3f ? y.cross({0, 0, 1}).normalized()
                                                       : Vector3(1, 0, 0);
  return {x, y, x.cross(y)};
}

struct LitCase {
  const char* name;
  Vector3 normal;
  Color albedo;  // sRGB
  float roughness, specular, metallic;
  bool lambert_no_specular;
  bool lamp;
  Vector3 sky;  // a uniform sky's colour, zero for none
};

void PrintTo(const LitCase& c, std::ostream* os) {
  *os << c.name;
}

class LitModel : public ::testing::TestWithParam<LitCase> {};

TEST_P(LitModel, MatchesTheReference) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  const LitCase& c = GetParam();
  World world(kSize, kEye, {}, 4.0f);
  Environment3D& env = world.environment->environment();
  env.background = Color(0, 0, 0, 1);
  env.exposure = 1.05f;
  env.ambient_color = c.lamp ? kAmbient : Color(0, 0, 0, 1);
  env.ambient_energy = 0.18f;
  if (c.sky.length_squared() > 0) {
    auto sky = std::make_shared<Sky>();
    sky->shader = Shader::from_source("uniform vec3 tone;\nvec3 sky(vec3 d) { return tone; }",
                                      "uniform sky");
    sky->parameters["tone"] = ShaderVec3{c.sky.x, c.sky.y, c.sky.z};
    env.sky = sky;
  }
  if (c.lamp) world.add_lamp(-kLampAt, kLampColor, 1.18f, 0.9f);
  std::shared_ptr<Material3D> material;
  if (c.lambert_no_specular) {
    material = material_3d(
        "#pragma diffuse lambert\n#pragma specular none\nuniform srgb_vec3 base;\n"
        "void fragment() { ALBEDO = base; }\n");
    material->set_shader_parameter("base", c.albedo);
  } else {
    material = material_3d(
        "uniform srgb_vec4 base; uniform float rough; uniform float spec; uniform float metal;\n"
        "void fragment() { ALBEDO = base.rgb; ROUGHNESS = rough; SPECULAR = spec;"
        " METALLIC = metal; }\n");
    material->set_shader_parameter("base", c.albedo);
    material->set_shader_parameter("rough", c.roughness);
    material->set_shader_parameter("spec", c.specular);
    material->set_shader_parameter("metal", c.metallic);
  }
  world.add_body(make_plane_mesh({40, 40}), material, Transform3D(facing(c.normal), {}));
  const Image image = world.render();
  ASSERT_EQ(image.width, kSize.x);

  SurfaceSample s;
  s.albedo = linear(c.albedo);
  s.roughness = c.lambert_no_specular ? 1.0f : c.roughness;
  s.specular = c.lambert_no_specular ? 0.5f : c.specular;
  s.metallic = c.lambert_no_specular ? 0.0f : c.metallic;
  s.lambert = c.lambert_no_specular;
  s.with_specular = !c.lambert_no_specular;
  const Vector3 n = c.normal.normalized(), v = kEye.normalized();
  Vector3 diffuse, specular;
  if (c.lamp) {
    const LampSample lamp{kLampAt.normalized(), linear(kLampColor) * (1.18f * kPi), 0.9f, 1.0f};
    reference_lamp(s, n, v, lamp, diffuse, specular);
    diffuse += linear(kAmbient) * 0.18f;
  }
  if (c.sky.length_squared() > 0 && s.with_specular) {
    const Vector2 ab = reference_env_brdf(std::max(n.dot(v), 0.0f), s.roughness);
    const Vector3 f0 = Vector3(0.08f, 0.08f, 0.08f) * s.specular;
    specular += c.sky * (f0 * ab.x + Vector3(ab.y, ab.y, ab.y));
  }
  const Vector3 lit = s.albedo * diffuse * (1.0f - s.metallic) + specular;
  const Color want = reference_output(lit, 1.05f);
  EXPECT_LE(worst_difference_3d(image, [&](int, int) { return want; }), 3)
      << "got " << pixel_at(image, 80, 140).to_html() << ", want " << want.to_html();
}

const Vector3 kHalfway = (kLampAt.normalized() + kEye.normalized()).normalized();

INSTANTIATE_TEST_SUITE_P(
    Surfaces, LitModel,
    ::testing::Values(
        LitCase{"ClayFloor", {0, 1, 0}, Color::html("#EF408B"), 0.8f, 0.5f, 0, false, true, {}},
        LitCase{"Highlight", kHalfway, Color::html("#202830"), 0.35f, 0.5f, 0, false, true, {}},
        LitCase{"Grazing", Vector3(0.9f, 0.35f, 0.5f), Color::html("#8FB3D9"), 1.0f, 0.5f, 0,
                false, true, {}},
        LitCase{"PlainCosine", {0.2f, 1, 0.3f}, Color::html("#C94568"), 1, 0.5f, 0, true, true, {}},
        LitCase{"Metal", {0, 1, 0.4f}, Color::html("#B08D3A"), 0.5f, 0.5f, 1.0f, false, true, {}},
        LitCase{"SkyReflection", {0, 1, 0.2f}, Color::html("#333333"), 0.5f, 0.5f, 0, false,
                false, {0.6f, 0.5f, 0.4f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
