// What a 3D shader text reads and writes, each against its value on the CPU: screen position and
// its derivatives (the picture's rows count downwards), the projection matrix, uniforms and
// their sRGB types, float textures, texture fetches in the vertex stage and instance data.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/log.hpp"
#include "render3d_test_support.hpp"

namespace engine::testing {
namespace {

// Renders small scenes through shaders that turn one input into a colour, then compares the pixels
// with the same value worked out in C++. The parameterised test takes its cases from a table of
// shader text, parameter setup and expected colour, and draws each on a floor that fills the
// picture. Float textures, vertex-stage fetches and instancing need scenes of their own, so they
// are separate tests. All share this picture size, and the expected values depend on it.
constexpr Vector2i kSize{160, 280};

// Shaders write linear ALBEDO while the picture holds sRGB, so an expected linear value must be
// encoded before comparing. Clamping mirrors what an 8-bit target does to values outside 0 to 1.
Color encoded(float r, float g, float b) {
  return {Color::linear_to_srgb(std::clamp(r, 0.0f, 1.0f)),
          Color::linear_to_srgb(std::clamp(g, 0.0f, 1.0f)),
          Color::linear_to_srgb(std::clamp(b, 0.0f, 1.0f)), 1};
}

// A world seen from straight above with an unshaded floor that fills the picture.
struct FlatWorld {
  World world{kSize, {0, 10, 0}, {}, 8.0f};
  MeshNode3D* floor = nullptr;
  explicit FlatWorld(std::shared_ptr<Material3D> material) {
    // The view spans 8 units over 280 rows, so about 4.6 over 160 columns; a 40 by 40 floor leaves
    // no background pixel.
    floor = world.add_body(make_plane_mesh({40, 40}, 3, 3), std::move(material));
  }
};

struct InputCase {
  const char* name;
  std::string body;  // after "#pragma unshaded"
  std::function<void(Material3D&)> setup;
  // Called for pixel column x and row y, row 0 at the top. An alpha of -1 marks a pixel to leave
  // out of the comparison.
  std::function<Color(int x, int y)> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// InputCase; without it a failing case is printed as raw bytes.
void PrintTo(const InputCase& c, std::ostream* os) {
  *os << c.name;
}

class ShaderInputs3D : public ::testing::TestWithParam<InputCase> {};

TEST_P(ShaderInputs3D, ReadsWhatTheCpuComputes) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  const InputCase& c = GetParam();
  auto material = material_3d("#pragma unshaded\n" + c.body);
  // An empty std::function throws when called, and cases without parameters pass nullptr here.
  if (c.setup) c.setup(*material);
  FlatWorld scene(material);
  const Image image = scene.world.render();
  // Stops before pixels are read from a picture that was not made at the expected size.
  ASSERT_EQ(image.width, kSize.x);
  EXPECT_LE(worst_difference_3d(image, c.expected), 1)
      << "pixel (10, 20) is " << pixel_at(image, 10, 20).to_html() << ", expected "
      << c.expected(10, 20).to_html();
}

std::vector<InputCase> input_cases() {
  // The lambdas below copy these with [=], because they run long after this function has returned.
  const float w = static_cast<float>(kSize.x), h = static_cast<float>(kSize.y);
  // Expected positions use pixel centres, hence the + 0.5. In the derivative case
  // dFdy(SCREEN_UV.y) is 1/280, which scales to 0.25; with rows counted upwards it would be
  // negative and clamp to 0. The projection case multiplies the error by 100, so being one column
  // off (1/160) gives 0.625 instead of 0. VIEW is expected as (0, 1, 0), the world's up, at every
  // pixel.
  return {
      {"ScreenUvCountsFromTheTop",
       "void fragment() { ALBEDO = vec3(SCREEN_UV, FRAGCOORD.y / VIEWPORT_SIZE.y); }", nullptr,
       [=](int x, int y) { return encoded((x + 0.5f) / w, (y + 0.5f) / h, (y + 0.5f) / h); }},
      {"DerivativesMeasureAlongRowsDownwards",
       "void fragment() { ALBEDO = vec3(dFdx(SCREEN_UV.x) * VIEWPORT_SIZE.x * 0.5,\n"
       "  dFdy(SCREEN_UV.y) * VIEWPORT_SIZE.y * 0.25, fwidth(VERTEX.x) > 0.0 ? 1.0 : 0.0); }",
       nullptr, [](int, int) { return encoded(0.5f, 0.25f, 1.0f); }},
      {"ProjectedVertexIsScreenUv",
       "varying vec2 projected;\n"
       "void vertex() {\n"
       "  vec4 clip = PROJECTION_MATRIX * VIEW_MATRIX * MODEL_MATRIX * vec4(VERTEX, 1.0);\n"
       "  projected = clip.xy / clip.w * 0.5 + 0.5;\n"
       "}\n"
       "void fragment() { ALBEDO = vec3(abs(projected - SCREEN_UV) * 100.0, 0.5); }",
       nullptr, [](int, int) { return encoded(0, 0, 0.5f); }},
      {"ViewPointsAtTheCamera", "void fragment() { ALBEDO = VIEW * 0.5 + 0.5; }", nullptr,
       [](int, int) { return encoded(0.5f, 1.0f, 0.5f); }},
      {"SrgbUniformsArriveLinear",
       "uniform srgb_vec4 tint; uniform vec4 raw; uniform srgb_vec3 three;\n"
       "void fragment() { ALBEDO = SCREEN_UV.x < 0.5 ? tint.rgb : (SCREEN_UV.y < 0.5 ? raw.rgb "
       ": three); }",
       [](Material3D& m) {
         // The same numbers go to an sRGB and a plain uniform. The sRGB one is made linear and
         // encoded again on output, so it comes back unchanged; the plain one is taken as linear
         // and comes out brighter.
         m.set_shader_parameter("tint", Color(0.5f, 0.25f, 0.75f));
         m.set_shader_parameter("raw", Color(0.5f, 0.25f, 0.75f));
         m.set_shader_parameter("three", ShaderVec3{0.2f, 0.4f, 0.6f});
       },
       [=](int x, int y) {
         // Leaves out columns 79 and 80 and rows 139 and 140, where the shader switches from one
         // uniform to another.
         if (std::fabs(x + 0.5f - w / 2) < 1 || std::fabs(y + 0.5f - h / 2) < 1)
           return Color(0, 0, 0, -1);
         if (x < w / 2) return Color(0.5f, 0.25f, 0.75f, 1);
         return y < h / 2 ? encoded(0.5f, 0.25f, 0.75f) : Color(0.2f, 0.4f, 0.6f, 1);
       }},
      {"UniformArraysDefaultsAndOnlyDeclaredUniforms",
       "uniform float weights[4]; uniform vec4 rows[3]; uniform float unset = 0.375;\n"
       "void fragment() { ALBEDO = vec3(weights[2], rows[1].z, unset); }",
       [](Material3D& m) {
         // All four weights differ, so reading the wrong element shows: weights[2] must give 0.3.
         m.set_shader_parameter("weights", std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
         m.set_shader_parameter("rows", std::vector<ShaderVec4>{{0, 0, 0, 0}, {0, 0, 0.6f, 0}, {}});
         // The shader has no such uniform; setting it must leave the other values as they are.
         m.set_shader_parameter("not_in_the_shader", 5.0f);
       },
       [](int, int) { return encoded(0.3f, 0.6f, 0.375f); }},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, ShaderInputs3D, ::testing::ValuesIn(input_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FloatTextures3D, TexelsArriveExactlyAndFollowInPlaceUpdates) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  // Whole parts that 8 bits could not hold; the shader keeps the fractions.
  auto value = [](int x, int y, int frame) {
    // For x = 3, y = 6, frame 0 this is 3.375, -4.75 and 7.77, whose fractions are 0.375, 0.25 and
    // 0.77. Only the third channel depends on the frame.
    return std::array<float, 4>{3.0f + x / 8.0f, -5.0f + y / 24.0f,
                                 std::fmod(0.37f * x + 0.11f * y + 0.5f * frame, 1.0f) + 7.0f, 1};
  };
  auto stains = Texture::from_image(Image::float_rgba(8, 24));
  auto fill = [&](int frame) {
    Image& image = stains->edit_image();
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 8; ++x) image.set_float_pixel(x, y, value(x, y, frame));
  };
  fill(0);
  // Left half fetches texels, right half samples them (a float texture is always read nearest).
  auto material = material_3d(R"(
#pragma unshaded
uniform sampler2D stamps;
void fragment() {
  ivec2 cell = ivec2(SCREEN_UV * vec2(8.0, 24.0));
  vec4 fetched = texelFetch(stamps, cell, 0);
  vec4 sampled = texture(stamps, (vec2(cell) + 0.5) / vec2(8.0, 24.0));
  ALBEDO = fract(SCREEN_UV.x < 0.5 ? fetched.rgb : sampled.rgb);
}
)");
  // A blending filter is asked for, yet the expected values are those of single texels.
  material->set_shader_parameter("stamps", ShaderTexture{stains, TextureFilter::LinearMipmap});
  FlatWorld scene(material);
  for (int frame = 0; frame < 2; ++frame) {
    // The second pass changes the texels of a texture already drawn with, without setting the
    // parameter again. A stale upload would leave the third channel half a unit off.
    if (frame) fill(frame);
    const Image image = scene.world.render();
    ASSERT_EQ(image.width, kSize.x);
    // Fetched and sampled texels alike arrive with every bit (shader samplers are highp).
    for (const bool fetched : {true, false}) {
      EXPECT_LE(worst_difference_3d(image,
                                    [&](int x, int y) {
                                      // Pixel centre in texel units: a texel is 20 columns wide
                                      // and about 11.7 rows high, so the margins below skip
                                      // roughly one pixel on each side of a boundary.
                                      const float cx = (x + 0.5f) / kSize.x * 8;
                                      const float cy = (y + 0.5f) / kSize.y * 24;
                                      // Skip the pixels on a texel boundary.
                                      if ((cx < 4) != fetched ||
                                          std::fabs(cx - std::round(cx)) < 0.06f ||
                                          std::fabs(cy - std::round(cy)) < 0.1f)
                                        return Color(0, 0, 0, -1);
                                      const auto v = value(int(cx), int(cy), frame);
                                      // Matches GLSL fract, which rounds down: -4.75 gives 0.25,
                                      // where std::fmod would give -0.75.
                                      auto f = [](float a) { return a - std::floor(a); };
                                      return encoded(f(v[0]), f(v[1]), f(v[2]));
                                    }),
                1)
          << "frame " << frame << (fetched ? ", fetched" : ", sampled");
    }
  }
}

TEST(VertexStage3D, DisplacesVerticesByATextureFetch) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  Image shift_image = Image::filled(1, 1, 0x40000000u | 0xFF);  // red 64/255
  auto shift = Texture::from_image(std::move(shift_image));
  auto material = material_3d(R"(
#pragma unshaded
uniform sampler2D shift_map;
void vertex() {
  VERTEX.x += textureLod(shift_map, vec2(0.5), 0.0).r * 4.0;
  VERTEX.y += 3.0;
}
void fragment() { ALBEDO = vec3(1.0); }
)");
  material->set_shader_parameter("shift_map", ShaderTexture{shift, TextureFilter::Nearest});
  // No filling floor here, since the pixels around the displaced square must show the clear
  // colour.
  World world(kSize, {0, 10, 0}, {}, 8.0f);
  world.viewport->set_clear_color(Color(0, 0, 0, 1));
  world.add_body(make_plane_mesh({1, 1}), material);
  const Image image = world.render();
  ASSERT_EQ(image.width, kSize.x);
  // About 1.004 units to the right. The lift of 3 in y runs along the line of sight and does not
  // show.
  const float moved = 64.0f / 255.0f * 4.0f;
  const float pixels_per_unit = kSize.y / 8.0f;
  EXPECT_LE(worst_difference_3d(image,
                                [&](int x, int y) {
                                  // The rays are parallel and point straight down, so the origin's
                                  // x and z are those of whatever the pixel shows, at any height.
                                  const Vector3 p =
                                      world.camera->project_ray({x + 0.5f, y + 0.5f}).origin;
                                  const float dx = std::fabs(p.x - moved), dz = std::fabs(p.z);
                                  // Signed distance to the outline of the unit square, negative
                                  // inside: at p.x = 1.2, p.z = 0 it is about -0.3. Pixels within
                                  // one pixel of the outline are skipped, as their coverage
                                  // depends on rasterisation.
                                  const float edge = std::max(dx, dz) - 0.5f;
                                  if (std::fabs(edge) * pixels_per_unit < 1.0f)
                                    return Color(0, 0, 0, -1);
                                  return edge < 0 ? Color(1, 1, 1, 1) : Color(0, 0, 0, 1);
                                }),
            1);
}

TEST(Instancing3D, EachInstanceHasItsTransformColourAndCustomData) {
  if (!renderer_3d()) GTEST_SKIP() << "no GL context";
  auto material = material_3d(R"(
#pragma unshaded
void fragment() { ALBEDO = vec3(INSTANCE_CUSTOM.x, COLOR.g, float(INSTANCE_ID) / 4.0); }
)");
  World world(kSize, {0, 10, 0}, {}, 8.0f);
  auto* quads = world.viewport->make_child<InstancedMeshNode3D>();
  quads->set_mesh(make_plane_mesh({0.8f, 0.8f}));
  quads->set_material(material);
  quads->set_instance_count(4);
  for (int i = 0; i < 4; ++i) {
    quads->set_instance_transform(i, Transform3D::from_translation({-1.5f + i, 0, 0}));
    quads->set_instance_color(i, Color(1, 0.25f * i, 1, 1));
    quads->set_instance_custom_data(i, {0.2f * (i + 1), 0, 0, 0});
  }
  // The fourth instance has its full data but must not be drawn; its place is expected to be
  // black.
  quads->set_visible_instance_count(3);
  const Image image = world.render();
  ASSERT_EQ(image.width, kSize.x);
  for (int i = 0; i < 4; ++i) {
    const Vector2 at = world.camera->project_position({-1.5f + i, 0, 0});
    const Color got = pixel_at(image, int(at.x), int(at.y));
    // Instance 1 gives 0.4 from its custom data, 0.25 from its colour and 1/4 from its index. The
    // colour is encoded like the rest, so it reaches the shader without an sRGB conversion.
    const Color want = i < 3 ? encoded(0.2f * (i + 1), 0.25f * i, i / 4.0f) : Color(0, 0, 0, 1);
    EXPECT_LE(std::fabs(got.r - want.r) * 255, 1.0f) << i;
    EXPECT_LE(std::fabs(got.g - want.g) * 255, 1.0f) << i;
    EXPECT_LE(std::fabs(got.b - want.b) * 255, 1.0f) << i;
  }
  // Bounds of its own decide the culling: far away, nothing is drawn.
  quads->set_custom_aabb(AABB({50, 0, 50}, {1, 1, 1}));
  // The instances have not moved and still lie in view; only the box set above is outside it.
  const Image culled = world.render();
  EXPECT_EQ(renderer_3d()->stats().bodies_culled, 1);
  EXPECT_EQ(pixel_at(culled, 80, 140), Color(0, 0, 0, 1));
}

}  // namespace
}  // namespace engine::testing
