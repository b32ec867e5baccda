// The lit pictures at 160 x 280 against a CPU reference of the documented lighting: the
// built-in model, shadows, a material's own per-lamp function and sky reflections.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/log.hpp"
#include "render3d_test_support.hpp"

namespace engine::testing {
namespace {

// Renders small scenes through the GL renderer and checks the pixels against expected colours,
// computed on the CPU where lamps or a sky are involved. The LitModel rows each fill the picture
// with one flat plane, so a single colour is expected everywhere. The LitShadows tests built on
// ShadowScene sort pixels by the floor point they show, and expect one value for shadowed floor
// and another for lit floor. Scene and reference are set up separately, so an energy, colour or
// exposure must be changed in both. Every test skips when there is no GL context.
constexpr Vector2i kSize{160, 280};
constexpr float kTilt = 0.2343f;
// Sixteen units from the origin, leaning from straight up towards +z by kTilt radians: about (0,
// 15.56, 3.71).
const Vector3 kEye = Vector3(0, std::cos(kTilt), std::sin(kTilt)) * 16.0f;
// Used only as a direction: the scene's lamp shines along its negation, while the reference takes
// the unit vector towards the lamp.
const Vector3 kLampAt(-1.2f, 7.0f, -4.9f);
const Color kLampColor = Color::html("#FFF8EC");
const Color kAmbient = Color::html("#E9F1E4");

// The reference sums light in linear space, so each sRGB colour has to pass through here before it
// is multiplied or added.
Vector3 linear(Color c) {
  return {Color::srgb_to_linear(c.r), Color::srgb_to_linear(c.g), Color::srgb_to_linear(c.b)};
}

// A basis whose +y is `n`, so a plane mesh faces along it.
Basis facing(Vector3 n) {
  const Vector3 y = n.normalized();
  // The cross product with +z vanishes when the normal lies along z, so x is then taken as (1, 0,
  // 0). For n = (0, 1, 0) the result is the identity basis.
  const Vector3 x = y.cross({0, 0, 1}).length() > 1e-3f ? y.cross({0, 0, 1}).normalized()
                                                       : Vector3(1, 0, 0);
  return {x, y, x.cross(y)};
}

// One surface and its lighting. With lambert_no_specular set, the shader has no uniforms for
// roughness, specular and metallic, and the test ignores the row's values for them. With lamp
// false the ambient light goes black too, which leaves the sky as the only source.
struct LitCase {
  const char* name;
  Vector3 normal;
  Color albedo;  // sRGB
  float roughness, specular, metallic;
  bool lambert_no_specular;
  bool lamp;
  Vector3 sky;  // a uniform sky's colour, zero for none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of LitCase.
// Failures then show the row's name instead of raw bytes.
void PrintTo(const LitCase& c, std::ostream* os) {
  *os << c.name;
}

class LitModel : public ::testing::TestWithParam<LitCase> {};

// Renders the row's plane, then rebuilds the same sum by hand: lamp and ambient, or the sky's
// reflection, then metallic and exposure. Normal, view and lamp directions are constant over the
// plane, so one colour holds for all pixels.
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
    // The sky returns the same tone in every direction, so the expected reflection does not depend
    // on where the surface mirrors or how widely roughness spreads it.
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
  // These fixed values stand in for a row's own numbers when the shader writes nothing but ALBEDO.
  s.roughness = c.lambert_no_specular ? 1.0f : c.roughness;
  s.specular = c.lambert_no_specular ? 0.5f : c.specular;
  s.metallic = c.lambert_no_specular ? 0.0f : c.metallic;
  s.lambert = c.lambert_no_specular;
  s.with_specular = !c.lambert_no_specular;
  const Vector3 n = c.normal.normalized(), v = kEye.normalized();
  Vector3 diffuse, specular;
  if (c.lamp) {
    // The renderer's light colour carries a factor of pi, which the per-lamp shader further down
    // divides out again as LIGHT_COLOR / PI. Energy 1.18 therefore enters as about 3.71.
    const LampSample lamp{kLampAt.normalized(), linear(kLampColor) * (1.18f * kPi), 0.9f, 1.0f};
    reference_lamp(s, n, v, lamp, diffuse, specular);
    diffuse += linear(kAmbient) * 0.18f;
  }
  if (c.sky.length_squared() > 0 && s.with_specular) {
    const Vector2 ab = reference_env_brdf(std::max(n.dot(v), 0.0f), s.roughness);
    // Reflectance at normal incidence for a non-metal: specular 0.5 gives 0.04. The albedo plays
    // no part here, which fits because the one row with a sky has metallic 0.
    const Vector3 f0 = Vector3(0.08f, 0.08f, 0.08f) * s.specular;
    specular += c.sky * (f0 * ab.x + Vector3(ab.y, ab.y, ab.y));
  }
  // Metals have no diffuse part: the Metal row multiplies it by zero, so its expected colour is
  // the specular sum alone.
  const Vector3 lit = s.albedo * diffuse * (1.0f - s.metallic) + specular;
  const Color want = reference_output(lit, 1.05f);
  EXPECT_LE(worst_difference_3d(image, [&](int, int) { return want; }), 3)
      << "got " << pixel_at(image, 80, 140).to_html() << ", want " << want.to_html();
}

// A surface with this normal mirrors the lamp straight into the eye, which puts the peak of the
// highlight in the picture. It is initialised at run time from kLampAt and kEye, so it must stay
// below them in this file.
const Vector3 kHalfway = (kLampAt.normalized() + kEye.normalized()).normalized();

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores. In Grazing the normal's dot product with the lamp direction is about -0.12, so that
// row shows a surface turned away from the lamp.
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


// A floor lit by a tilted lamp and a weak overhead fill, and a raised tile whose shadow falls
// on the floor beside it. Seen from straight above, so every pixel maps to a floor point.
struct ShadowScene {
  static constexpr float kOpacity = 0.78f;
  // Light falling one unit moves 0.6 / 0.8 = 0.75 towards +x. The tile one unit up, from x = -1.5
  // to -0.5, therefore shades the floor from -0.75 to 0.25, and the tile itself hides the part
  // below -0.5 from the camera.
  const Vector3 key_direction = Vector3(0.6f, -0.8f, 0).normalized();
  World world{kSize, {0, 10, 0}, {}, 6.0f};

  MeshNode3D* floor = nullptr;
  MeshNode3D* tile = nullptr;

  // Builds the whole scene, so a test only picks materials and may change flags before it renders.
  // The key lamp alone has its shadow enabled here; the expected colours count the overhead fill
  // in full everywhere.
  explicit ShadowScene(std::shared_ptr<Material3D> floor_material,
                       std::shared_ptr<Material3D> tile_material = nullptr) {
    Environment3D& env = world.environment->environment();
    env.exposure = 1.05f;
    env.ambient_color = kAmbient;
    env.ambient_energy = 0.18f;
    DirectionalLight3D* key = world.add_lamp(key_direction, kLampColor, 1.18f, 0.9f);
    LampShadow& shadow = key->shadow();
    shadow.enabled = true;
    shadow.opacity = kOpacity;
    shadow.blur = 4.0f;
    shadow.angular_size = 2.0f;
    shadow.max_distance = 24.0f;
    shadow.bias = 0.025f;
    shadow.normal_bias = 0.3f;
    world.add_lamp({0, -1, 0}, Color::html("#FFFDF7"), 0.12f, 0.0f);
    floor = world.add_body(make_plane_mesh({20, 20}, 7, 7), floor_material);
    // Leaves the tile as the only caster, so the floor cannot darken itself.
    floor->set_cast_shadows(false);
    // The tile: x from -1.5 to -0.5, z from -1 to 1, one unit above the floor. Its shadow
    // reaches x = 0.25; x from -0.5 to 0.25 shows shadowed floor.
    tile = world.add_body(make_plane_mesh({1, 2}),
                          tile_material ? tile_material
                                        : material_3d("#pragma unshaded\nvoid fragment() {}"),
                          Transform3D::from_translation({-1, 1, 0}));
  }
  // The floor point a pixel shows.
  Vector3 floor_at(int x, int y) const {
    // The half pixel aims the ray through the pixel's centre instead of its corner.
    const auto hit = Plane::horizontal(0).intersect_ray(
        world.camera->project_ray({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
    // A miss gives a point that both in_shadow and lit reject, so such a pixel is left out of the
    // comparison.
    return hit ? *hit : Vector3(99, 99, 99);
  }
  // Stays 0.1 inside the visible shadow in x and 0.15 in z, because blur and the lamp's angular
  // size soften the edge. lit keeps a similar distance outside, and points between the two belong
  // to neither.
  static bool in_shadow(Vector3 p) { return p.x > -0.4f && p.x < 0.15f && std::fabs(p.z) < 0.85f; }
  static bool lit(Vector3 p) {
    return (p.x > 0.4f || p.x < -1.7f || std::fabs(p.z) > 1.2f) && std::fabs(p.x) < 5;
  }
};

TEST(LitShadows, ShadowTakesTheLampsOpacityShare) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  auto floor = material_3d(
      "uniform srgb_vec3 base;\nvoid fragment() { ALBEDO = base; ROUGHNESS = 0.9; }\n");
  floor->set_shader_parameter("base", Color::html("#D8CBB0"));
  ShadowScene scene(floor);
  const Image image = scene.world.render();
  ASSERT_EQ(image.height, kSize.y);

  SurfaceSample s;
  s.albedo = linear(Color::html("#D8CBB0"));
  s.roughness = 0.9f;
  const Vector3 up(0, 1, 0), view(0, 1, 0);
  // The share scales the key lamp only, diffuse and specular alike; the fill and the ambient are
  // added in full. An opacity of 0.78 leaves a share of 0.22 in shadow.
  auto expected = [&](float share) {
    Vector3 d1, s1, d2, s2;
    reference_lamp(s, up, view, {-scene.key_direction, linear(kLampColor) * (1.18f * kPi), 0.9f, share},
                   d1, s1);
    reference_lamp(s, up, view, {up, linear(Color::html("#FFFDF7")) * (0.12f * kPi), 0.0f, 1.0f},
                   d2, s2);
    const Vector3 diffuse = d1 + d2 + linear(kAmbient) * 0.18f;
    return reference_output(s.albedo * diffuse + s1 + s2, 1.05f);
  };
  const Color shadowed = expected(1.0f - ShadowScene::kOpacity), sunny = expected(1.0f);
  int shadow_pixels = 0, lit_pixels = 0;
  const int worst = worst_difference_3d(image, [&](int x, int y) {
    const Vector3 p = scene.floor_at(x, y);
    // The comma operator counts the pixel and then returns its expected colour.
    if (ShadowScene::in_shadow(p)) return ++shadow_pixels, shadowed;
    if (ShadowScene::lit(p)) return ++lit_pixels, sunny;
    // Alpha -1 marks a pixel without an expected colour: the tile, the soft shadow edge and
    // whatever else lies in neither region.
    return Color(0, 0, 0, -1);
  });
  EXPECT_LE(worst, 3) << "shadowed " << shadowed.to_html() << " lit " << sunny.to_html()
                      << " got " << pixel_at(image, 100, 140).to_html();
  // Without these counts the comparison would also pass if the regions matched no pixels at all.
  EXPECT_GT(shadow_pixels, 800);
  EXPECT_GT(lit_pixels, 8000);
}

TEST(LitShadows, PerLampFunctionGetsTheShadowFactor) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  // The clay tray's light step: every lamp adds a flat share of its light, shadow included.
  auto floor = material_3d(R"(
#pragma diffuse lambert
#pragma specular none
#pragma ambient off
uniform srgb_vec3 base;
void fragment() { ALBEDO = base; EMISSION = 0.32 * base; ROUGHNESS = 1.0; }
void light() { DIFFUSE_LIGHT += 0.68 * (LIGHT_COLOR / PI) * ATTENUATION / 1.30; }
)");
  const Color base = Color::html("#B7A27E");
  floor->set_shader_parameter("base", base);
  ShadowScene scene(floor);
  const Image image = scene.world.render();
  ASSERT_EQ(image.height, kSize.y);
  const Vector3 albedo = linear(base);
  auto expected = [&](float share) {
    // The shader's division by PI cancels the pi in the light colour, and light() has no cosine
    // term, so energies add up directly. With white lamps, full light gives 1.18 + 0.12 = 1.30,
    // hence 0.68 + 0.32 = 1 times the albedo. In shadow 1.18 * 0.22 + 0.12 = 0.38, or about 0.52
    // times.
    const Vector3 light = linear(kLampColor) * (1.18f * share) + linear(Color::html("#FFFDF7")) * 0.12f;
    return reference_output(albedo * light * (0.68f / 1.30f) + albedo * 0.32f, 1.05f);
  };
  const Color shadowed = expected(1.0f - ShadowScene::kOpacity), sunny = expected(1.0f);
  EXPECT_LE(worst_difference_3d(image,
                                [&](int x, int y) {
                                  const Vector3 p = scene.floor_at(x, y);
                                  if (ShadowScene::in_shadow(p)) return shadowed;
                                  if (ShadowScene::lit(p)) return sunny;
                                  return Color(0, 0, 0, -1);
                                }),
            3);
}


// Which flags and cut-outs decide where the shadow falls, on the strip of floor beside the tile.
TEST(LitShadows, CastReceiveAndCutOutsDecideTheShadow) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  // Makes a new material for each case, because FloorReceivesNone switches a flag on the floor's
  // material and a shared one would carry that into later cases.
  auto lit_floor = [] {
    return material_3d("#pragma specular none\nvoid fragment() { ALBEDO = vec3(0.8); }\n");
  };
  struct Case {
    const char* name;
    std::function<void(ShadowScene&)> setup;
    // A floor point is shaded by the tile point 0.75 to its left. This strip looks up at tile x
    // from -1.2 to -1.05, in the left half; the far strip looks up at -0.9 to -0.65, in the right
    // half. That is why the cut-out lights only this one.
    float near_strip;  // share at x from -0.45 to -0.3
    float far_strip;   // share at x from -0.15 to 0.1
  };
  const float shadowed = 1.0f - ShadowScene::kOpacity;
  const std::vector<Case> cases = {
      {"Casting", [](ShadowScene&) {}, shadowed, shadowed},
      {"TileCastsNoShadow", [](ShadowScene& s) { s.tile->set_cast_shadows(false); }, 1, 1},
      {"FloorReceivesNone",
       [](ShadowScene& s) { s.floor->get_material()->set_receive_shadows(false); }, 1, 1},
      // The tile's left half (x below -1) is cut away: its shadow would fall at x below -0.25.
      {"CutOutLetsLightThrough",
       [](ShadowScene& s) {
         s.tile->set_material(material_3d(
             "#pragma unshaded\nvoid fragment() { ALPHA = UV.x < 0.5 ? 0.0 : 1.0;"
             " ALPHA_SCISSOR_THRESHOLD = 0.5; }"));
       },
       1, shadowed},
  };
  for (const Case& c : cases) {
    ShadowScene scene(lit_floor());
    c.setup(scene);
    const Image image = scene.world.render();
    ASSERT_EQ(image.width, kSize.x);
    // The floor's brightness where fully lit, measured far from the tile.
    const Vector2 sunny_at = scene.world.camera->project_position({1.2f, 0, 0});
    const float sunny = pixel_at(image, int(sunny_at.x), int(sunny_at.y)).r;
    auto share_at = [&](float x) {
      const Vector2 at = scene.world.camera->project_position({x, 0, 0});
      const float encoded = pixel_at(image, int(at.x), int(at.y)).r;
      // Pixels are sRGB encoded, so both readings are decoded before dividing; a factor common to
      // both then cancels.
      return Color::srgb_to_linear(encoded) / Color::srgb_to_linear(sunny);
    };
    // The floor's light is the lamp's share plus the overhead fill and the ambient, which no
    // shadow touches; compare with what the lamp's share alone would give.
    SurfaceSample s;
    s.albedo = {0.8f, 0.8f, 0.8f};
    s.with_specular = false;
    // Expected brightness relative to fully lit floor, in the red channel like the pixel readings.
    // A share of 1 gives exactly 1; a shadowed share gives more than 0.22, since fill and ambient
    // remain in both sums.
    auto relative = [&](float share) {
      Vector3 d1, s1, d2, s2;
      reference_lamp(s, {0, 1, 0}, {0, 1, 0},
                     {-scene.key_direction, linear(kLampColor) * (1.18f * kPi), 0.9f, share}, d1, s1);
      reference_lamp(s, {0, 1, 0}, {0, 1, 0},
                     {{0, 1, 0}, linear(Color::html("#FFFDF7")) * (0.12f * kPi), 0, 1}, d2, s2);
      Vector3 lit1, lit2;
      reference_lamp(s, {0, 1, 0}, {0, 1, 0},
                     {-scene.key_direction, linear(kLampColor) * (1.18f * kPi), 0.9f, 1}, lit1, s1);
      const Vector3 ambient = linear(kAmbient) * 0.18f;
      return (d1.x + d2.x + ambient.x) / (lit1.x + d2.x + ambient.x);
    };
    for (float x : {-0.42f, -0.35f})
      EXPECT_NEAR(share_at(x), relative(c.near_strip), 0.03f) << c.name << " at x " << x;
    for (float x : {-0.1f, 0.05f})
      EXPECT_NEAR(share_at(x), relative(c.far_strip), 0.03f) << c.name << " at x " << x;
  }
}

TEST(LitShadows, DepthOffsetWinsOverACoplanarSurface) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  World world(kSize, kEye, {}, 4.0f);
  auto decal = material_3d("#pragma unshaded\nvoid fragment() { ALBEDO = vec3(0.0, 0.0, 1.0); }");
  decal->set_depth_offset(0.01f);
  // Drawn first, the decal would lose to the later surface at equal depth without its offset.
  world.add_body(make_plane_mesh({40, 40}), decal);
  world.add_body(make_plane_mesh({40, 40}),
                 material_3d("#pragma unshaded\nvoid fragment() { ALBEDO = vec3(1.0, 0.0, 0.0); }"));
  const Image image = world.render();
  ASSERT_EQ(image.width, kSize.x);
  EXPECT_EQ(worst_difference_3d(image, [](int, int) { return Color(0, 0, 1, 1); }), 0);
  // The same world is drawn again with only the offset removed. Red now has to show in at least
  // one pixel, which proves that the offset, and not the drawing order, kept the first picture
  // blue.
  decal->set_depth_offset(0.0f);
  const Image fighting = world.render();
  EXPECT_GT(worst_difference_3d(fighting, [](int, int) { return Color(0, 0, 1, 1); }), 200);
}

}  // namespace
}  // namespace engine::testing
