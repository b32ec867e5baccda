// Each built-in input and uniform type read by a shader, against the same formula on the CPU.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/render/instanced_quads.hpp"
#include "engine/render/simple_controls.hpp"
#include "log_counter.hpp"
#include "shader_test_support.hpp"

namespace engine::testing {
namespace {

// Renders small scenes whose items carry GLSL fragment bodies, reads the pixels back and compares
// them with the same formulas computed on the CPU. The parameterised cases share one scene: a body
// is compiled into a material, its uniforms are set, the item is drawn, and each pixel's position
// is mapped back to item coordinates to find the expected colour. The other tests build their own
// scenes for canvas layers, instancing, blending, uniform defaults, specialised ints and includes.
// Tests that draw share one renderer and skip when there is no GL context; the introspection test
// at the end needs only the shader source.
constexpr int kW = 64, kH = 32;
// The item: at (8, 4), scaled 2 x 1, drawing 24 x 24 local units (48 x 24 pixels).
constexpr float kX = 8, kY = 4, kSx = 2;

// Turns a screen position into item coordinates and asks f for the colour there. Only x is
// divided, as the item is not scaled in y: (20.5, 10.5) becomes (6.25, 6.5). The bounds are half
// open, so x = 56 is already outside. Positions outside get alpha -1, which none of the formulas
// return. The 48 and 24 repeat the item's pixel size and must change with it or with kSx.
Color local_ref(float x, float y, const std::function<Color(Vector2)>& f) {
  if (x < kX || x >= kX + 48 || y < kY || y >= kY + 24) return {0, 0, 0, -1};
  return f({(x - kX) / kSx, y - kY});
}

// One row of the table. A null setup means the body has no uniforms to fill. The local position
// passed to expected runs from 0 to 24 on both axes whatever the scale, while screen is in pixels.
struct InputCase {
  const char* name;
  std::string body;
  std::function<void(ShaderMaterial&)> setup;
  std::function<Color(Vector2 local, Vector2 screen)> expected;
};

// Keeps test names and failure messages readable instead of a dump of the case's bytes.
void PrintTo(const InputCase& c, std::ostream* os) {
  *os << c.name;
}

// Ends in a slash because the caller appends the file name directly inside the #include quotes.
std::string include_dir() {
  return std::string(PLINVOR_SOURCE_DIR) + "/tests/engine/render/shaders/";
}

// Each formula relies on the scene built by MatchesCpuReference: the time 1.7, the rect colour
// (0.25, 0.5, 0.75) and the x scale of 2. For Derivatives, that scale makes one pixel half a local
// unit across but a whole one down, so dFdx gives 0.5 and dFdy gives 1, halved in the shader to
// 0.5. For ScreenUv, the third channel is 1 / 64 * 32 = 0.5.
std::vector<InputCase> input_cases() {
  return {
      {"Time", "void fragment() { COLOR = vec4(fract(TIME * 0.25), 0.0, 0.0, 1.0); }", nullptr,
       [](Vector2, Vector2) { return Color(std::fmod(1.7f * 0.25f, 1.0f), 0, 0, 1); }},
      {"ScreenUv", "void fragment() { COLOR = vec4(SCREEN_UV, SCREEN_PIXEL_SIZE.x * 32.0, 1.0); }",
       nullptr, [](Vector2, Vector2 s) { return Color(s.x / kW, s.y / kH, 0.5f, 1); }},
      {"LocalPosition", "void fragment() { COLOR = vec4(LOCAL_POSITION / 24.0, 0.0, 1.0); }",
       nullptr, [](Vector2 l, Vector2) { return Color(l.x / 24, l.y / 24, 0, 1); }},
      {"Derivatives",
       "void fragment() { COLOR = vec4(abs(dFdx(LOCAL_POSITION.x)), "
       "abs(dFdy(LOCAL_POSITION.y)) * 0.5, fwidth(UV.x) > 0.0 ? 1.0 : 0.0, 1.0); }",
       nullptr, [](Vector2, Vector2) { return Color(0.5f, 0.5f, 1, 1); }},
      {"VertexColour", "void fragment() { COLOR = VERTEX_COLOR; }", nullptr,
       [](Vector2, Vector2) { return Color(0.25f, 0.5f, 0.75f, 1); }},
      {"ScalarAndVectorUniforms",
       "uniform float f; uniform int i; uniform bool b; uniform vec2 v2; uniform vec3 v3;\n"
       "uniform vec4 v4; uniform vec4 tint;\n"
       "void fragment() { COLOR = vec4(f * float(i), b ? v2.y : 0.0, v3.z + v4.w + tint.g, 1.0); }",
       [](ShaderMaterial& m) {
         // Each channel needs several uniforms to arrive: red is 0.125 * 3 = 0.375, green is v2.y
         // only if the bool is true, and blue is 0.2 + 0.1 + 0.3 = 0.6.
         m.set_shader_parameter("f", 0.125f);
         m.set_shader_parameter("i", 3);
         m.set_shader_parameter("b", true);
         m.set_shader_parameter("v2", Vector2(0.1f, 0.6f));
         m.set_shader_parameter("v3", ShaderVec3{0, 0, 0.2f});
         m.set_shader_parameter("v4", ShaderVec4{0, 0, 0, 0.1f});
         // A Color fills a vec4 uniform just as the ShaderVec4 above does.
         m.set_shader_parameter("tint", Color(0, 0.3f, 0, 1));
       },
       [](Vector2, Vector2) { return Color(0.375f, 0.6f, 0.6f, 1); }},
      {"UniformArrays",
       "uniform vec2 offsets[9]; uniform vec4 rows[12]; uniform int picks[8];\n"
       "uniform float weights[5]; uniform vec4 five[5];\n"
       "void fragment() {\n"
       "  int k = int(LOCAL_POSITION.x) % 8;\n"
       "  COLOR = vec4(offsets[picks[k]].x, weights[k % 5], rows[11].z + five[4].w, 1.0);\n"
       "}",
       [](ShaderMaterial& m) {
         // Element i holds x = i / 8, so the red channel tells which element was read.
         std::vector<Vector2> offsets;
         for (int i = 0; i < 9; ++i) offsets.push_back({i / 8.0f, 0});
         m.set_shader_parameter("offsets", offsets);
         // Element k is 8 - k, so the first pick reads the last of the nine offsets, and an int
         // array is used to index another array.
         m.set_shader_parameter("picks", std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1});
         m.set_shader_parameter("weights", std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
         // Only the last element of rows and of five is nonzero. Blue reaches 0.25 + 0.5 = 0.75
         // only if both arrays are uploaded to their full length.
         std::vector<ShaderVec4> rows(12, ShaderVec4{0, 0, 0, 0});
         rows[11] = {0, 0, 0.25f, 0};
         m.set_shader_parameter("rows", rows);
         std::vector<Color> five(5, Color(0, 0, 0, 0));
         five[4] = Color(0, 0, 0, 0.5f);
         m.set_shader_parameter("five", five);
       },
       [](Vector2 l, Vector2) {
         // Local x is never negative here, so the cast truncates as int() does in the shader. At
         // local x 7.25, k is 7: the pick is 1, red is 1 / 8 and green is weights[2] = 0.3.
         const int k = static_cast<int>(l.x) % 8;
         const float weights[5] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
         return Color((8 - k) / 8.0f, weights[k % 5], 0.75f, 1);
       }},
      // A list of numbers fills vector uniforms a vector at a time.
      {"VectorUniformsFromLists",
       "uniform ivec2 cell; uniform ivec3 triple[2]; uniform vec2 pair;\n"
       "void fragment() { COLOR = vec4(float(cell.y) * 0.125, float(triple[1].z) * 0.125,\n"
       "                               pair.y, 1.0); }",
       [](ShaderMaterial& m) {
         // The shader reads the second number: 5 * 0.125 = 0.625.
         m.set_shader_parameter("cell", std::vector<int>{3, 5});
         // Six numbers make two ivec3 values, so triple[1].z is the sixth: 6 * 0.125 = 0.75.
         m.set_shader_parameter("triple", std::vector<int>{1, 2, 3, 4, 5, 6});
         m.set_shader_parameter("pair", std::vector<float>{0.25f, 0.75f});
       },
       [](Vector2, Vector2) { return Color(0.625f, 0.75f, 0.75f, 1); }},
      {"NearestRepeatSamplerAndLod",
       "uniform sampler2D pattern;\n"
       "void fragment() { COLOR = vec4(texture(pattern, LOCAL_POSITION / 4.0).rgb, 1.0);\n"
       "  COLOR.b = textureLod(pattern, vec2(0.25), 0.0).b; }",
       [](ShaderMaterial& m) {
         // Opaque black to start with. Pixels are four bytes each, row by row, so pixel (1, 1) of
         // this 2 x 2 image starts at byte 4 * 3.
         Image img = Image::filled(2, 2, 0x000000FFu);
         img.pixels[0] = 255;          // (0,0) red
         img.pixels[4 * 3 + 1] = 255;  // (1,1) green
         img.pixels[2] = 200;          // (0,0) blue 200
         // The lookup coordinate runs from 0 to 6 across the item, so the pattern shows six times
         // on each axis only with Repeat, and its texel edges stay hard only with Nearest.
         m.set_shader_parameter("pattern",
                                ShaderTexture{Texture::from_image(img), TextureFilter::Nearest,
                                              TextureRepeat::Repeat});
       },
       [](Vector2 l, Vector2) {
         // A texel is two local units wide: local x 5.25 gives floor(2.625) = 2, which wraps to
         // column 0. Blue does not depend on the position, because textureLod reads the centre of
         // texel (0, 0) everywhere.
         const int tx = static_cast<int>(std::floor(l.x / 2)) % 2;
         const int ty = static_cast<int>(std::floor(l.y / 2)) % 2;
         return Color(tx == 0 && ty == 0 ? 1.f : 0.f, tx == 1 && ty == 1 ? 1.f : 0.f, 200 / 255.0f,
                      1);
       }},
      {"Include",
       "#include \"" + include_dir() +
           "ramp.glsl\"\n"
           "void fragment() { COLOR = vec4(ramp(LOCAL_POSITION.x / 24.0), 0.0, 0.0, 1.0); }",
       nullptr,
       [](Vector2 l, Vector2) { return Color(std::clamp(l.x / 24 * 0.5f, 0.f, 1.f), 0, 0, 1); }},
  };
}

class ShaderInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(ShaderInput, MatchesCpuReference) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  const InputCase& c = GetParam();
  // Must equal the 1.7 in the Time case's formula.
  shader_test_renderer()->set_time(1.7f);
  // Created before the material, so that errors logged while the shader is built or drawn both
  // fall within its lifetime.
  plinvor::test::LogCounter errors;
  Node2D root;
  Node2D* item = add_rect(root, {kX, kY}, {24, 24}, Color(0.25f, 0.5f, 0.75f, 1));
  item->set_scale({kSx, 1});
  auto material = material_from(c.body);
  // Calling an empty std::function would throw, and several cases have no setup.
  if (c.setup) c.setup(*material);
  item->set_material(material);
  const Image image = render_with(root, kW, kH);
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(errors.shader_errors(), 0);
  const int worst = worst_difference(image, 0, 0, kW, kH, [&](float x, float y) {
    // The inner lambda captures x and y, so a formula gets the screen position beside the local
    // one.
    return local_ref(x, y, [&](Vector2 l) { return c.expected(l, {x, y}); });
  });
  EXPECT_LE(worst, 2) << c.name;
  shader_test_renderer()->set_time(std::nullopt);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Inputs, ShaderInput, ::testing::ValuesIn(input_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A shader on a colour rect measures the rect by its UV, (0, 0) at the top-left corner to
// (1, 1) at the bottom-right, and reads a white TEXTURE all across it.
TEST(ShaderInputs, ColorRectUvRunsAcrossTheRect) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  Node2D root;
  auto* rect = root.make_child<ColorRect>(Color(1, 1, 1, 1));
  rect->set_position({kX, kY});
  rect->set_size({48, 24});
  rect->set_material(
      material_from("void fragment() { COLOR = vec4(UV, texture(TEXTURE, UV).a, 1.0); }"));
  const Image image = render_with(root, kW, kH);
  ASSERT_FALSE(image.empty());
  struct Corner {
    int x, y;  // the pixel just inside the corner
    float u, v;
  };
  // The rect covers x 8 to 56 and y 4 to 28, so its last pixels are 55 and 27. A pixel is sampled
  // at its centre, half a pixel inside the edge: u is 0.5 / 48 on the left and 47.5 / 48 on the
  // right.
  const Corner corners[] = {{8, 4, 0.5f / 48, 0.5f / 24},
                            {55, 4, 47.5f / 48, 0.5f / 24},
                            {8, 27, 0.5f / 48, 23.5f / 24},
                            {55, 27, 47.5f / 48, 23.5f / 24}};
  for (const Corner& c : corners) {
    const Color got = pixel(image, c.x, c.y);
    EXPECT_NEAR(got.r, c.u, 1.5 / 255) << c.x << "," << c.y;
    EXPECT_NEAR(got.g, c.v, 1.5 / 255) << c.x << "," << c.y;
    EXPECT_EQ(got.b, 1.0f) << c.x << "," << c.y;
  }
  const int worst = worst_difference(image, 0, 0, kW, kH, [](float x, float y) {
    // local_ref serves only for its bounds here. This rect is 48 pixels wide without any scale, so
    // its UV comes straight from the screen position.
    return local_ref(x, y, [&](Vector2) { return Color((x - kX) / 48, (y - kY) / 24, 1, 1); });
  });
  EXPECT_LE(worst, 2);
}

// The layer doubles the 20 x 12 item and shifts it by 10, so it covers x 10 to 50 and y 0 to 24 on
// screen. The expected colour undoes both steps: x = 30.5 gives 10.25 / 20, about 0.51. With the
// layer's transform left in, red would be above 1 there.
TEST(ShaderInputs, CanvasPositionLeavesOutTheCanvasLayer) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  Node root;
  auto* layer = root.make_child<CanvasLayer>();
  layer->set_offset({10, 0});
  layer->set_scale({2, 2});
  Node2D* item = add_rect(*layer, {0, 0}, {20, 12});
  item->set_material(material_from(
      "void fragment() { COLOR = vec4(CANVAS_POSITION / vec2(20.0, 12.0), 0.0, 1.0); }"));
  const Image image = render_with(root, kW, kH);
  ASSERT_FALSE(image.empty());
  const int worst = worst_difference(image, 10, 0, 50, 24, [](float x, float y) {
    return Color((x - 10) / 2 / 20, y / 2 / 12, 0, 1);
  });
  EXPECT_LE(worst, 2);
}

TEST(ShaderInputs, InstanceIndexAndCustomData) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  Node2D root;
  auto* quads = root.make_child<InstancedQuads>();
  quads->set_position({0, 8});
  quads->set_quad_size({8, 8});
  quads->set_instance_count(6);
  quads->set_visible_instance_count(5);  // the sixth is never drawn
  for (int i = 0; i < 6; ++i) {
    // With the node at y = 8, instance i has its origin at pixel (6 + 12 * i, 12), which is where
    // the loop below samples.
    quads->set_instance_transform(i, Transform2D::from_translation({6.0f + 12.0f * i, 4}));
    quads->set_instance_color(i, Color(1, 0.5f, 1, 1));
    // The shader adds x and a quarter of w, so green is 0.1 * i + 0.2 and shows that two separate
    // components arrive.
    quads->set_instance_custom_data(i, Color(0.1f * i, 0, 0, 0.8f));
  }
  quads->set_material(
      material_from("void fragment() { COLOR = vec4(float(INSTANCE_ID) / 8.0, INSTANCE_CUSTOM.x + "
                    "INSTANCE_CUSTOM.w * 0.25, VERTEX_COLOR.g, 1.0); }"));
  quads->set_custom_cull_rect(Rect2(-100, -100, 10, 10));  // off screen: nothing drawn
  EXPECT_EQ(pixel(render_with(root, kW + 16, kH), 6, 12).r, 0.0f);
  quads->set_custom_cull_rect(Rect2(0, 0, 80, 8));
  // The image is 80 wide because the sixth instance would lie at x = 66, outside kW. Its place has
  // to be in the picture to show that it stays empty.
  const Image image = render_with(root, kW + 16, kH);
  ASSERT_FALSE(image.empty());
  for (int i = 0; i < 6; ++i) {
    const Color got = pixel(image, 6 + 12 * i, 12);
    const Color want = i < 5 ? Color(i / 8.0f, 0.1f * i + 0.2f, 0.5f, 1) : Color(0, 0, 0, 1);
    EXPECT_NEAR(got.r, want.r, 2.5 / 255) << i;
    EXPECT_NEAR(got.g, want.g, 2.5 / 255) << i;
    EXPECT_NEAR(got.b, want.b, 2.5 / 255) << i;
  }
}

TEST(ShaderMaterial, MixSaturatesAlphaAndAddAdds) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  Node2D root;
  // Added first so that it lies beneath both halves.
  add_rect(root, {0, 0}, {32, 8}, Color(0.25f, 0.25f, 0.25f, 1));
  Node2D* mix = add_rect(root, {0, 0}, {16, 8});
  mix->set_material(material_from("void fragment() { COLOR = vec4(0.5, 0.5, 0.5, 1.6); }"));
  Node2D* add = add_rect(root, {16, 0}, {16, 8});
  auto additive = material_from("void fragment() { COLOR = vec4(0.5, 0.25, 0.0, 1.0); }");
  additive->set_blend_mode(BlendMode::Add);
  add->set_material(additive);
  const Image image = render_with(root, 32, 8);
  ASSERT_FALSE(image.empty());
  EXPECT_NEAR(pixel(image, 8, 4).r, 0.5f, 2.5 / 255);  // alpha above 1 covers fully
  EXPECT_NEAR(pixel(image, 24, 4).r, 0.75f, 2.5 / 255);
  EXPECT_NEAR(pixel(image, 24, 4).g, 0.5f, 2.5 / 255);
}

// The blend function must be set even when an additive item is the frame's first draw, where
// the previous frame or a composite left another one behind.
TEST(ShaderMaterial, AdditiveFirstDrawAddsToTheClearColour) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  // The second frame begins after the first has ended with a mixed draw, so the additive item then
  // meets a blend function that is not its own.
  for (int frame = 0; frame < 2; ++frame) {
    Node2D root;
    Node2D* add = add_rect(root, {0, 0}, {16, 8});
    auto additive = material_from("void fragment() { COLOR = vec4(0.5, 0.25, 0.0, 1.0); }");
    additive->set_blend_mode(BlendMode::Add);
    add->set_material(additive);
    add_rect(root, {16, 0}, {16, 8}, Color(0, 0, 1, 0.5f));  // a mixed draw after it
    // The clear colour takes the place of a base rect, which would otherwise be the first draw:
    // 0.25 + 0.5 = 0.75 in red, 0.25 + 0.25 = 0.5 in green.
    const Image image = render_with(root, 32, 8, Color(0.25f, 0.25f, 0.25f, 1));
    ASSERT_FALSE(image.empty());
    EXPECT_NEAR(pixel(image, 8, 4).r, 0.75f, 2.5 / 255) << "frame " << frame;
    EXPECT_NEAR(pixel(image, 8, 4).g, 0.5f, 2.5 / 255) << "frame " << frame;
  }
}

TEST(ShaderMaterial, ItemsWithoutAValueDrawTheDefaultNotAnotherMaterialsValue) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  auto shader = Shader::from_source(
      "uniform float level = 0.25;\nuniform vec2 pair = vec2(0.5, 0.75);\n"
      "void fragment() { COLOR = vec4(level, pair, 1.0); }");
  // The default is parsed out of the GLSL text and kept as a flat list of floats, one for each
  // component.
  EXPECT_EQ(shader->uniforms().at("pair").default_value, (std::vector<float>{0.5f, 0.75f}));
  Node2D root;
  auto set = std::make_shared<ShaderMaterial>(shader);
  set->set_shader_parameter("level", 1.0f);
  // The material with a value comes first and shares its shader with the next one, so a level left
  // over from it would turn the second rect's red to 1 instead of 0.25.
  add_rect(root, {0, 0}, {8, 8})->set_material(set);
  add_rect(root, {8, 0}, {8, 8})->set_material(std::make_shared<ShaderMaterial>(shader));
  const Image image = render_with(root, 16, 8);
  ASSERT_FALSE(image.empty());
  EXPECT_NEAR(pixel(image, 4, 4).r, 1.0f, 2.5 / 255);
  EXPECT_NEAR(pixel(image, 12, 4).r, 0.25f, 2.5 / 255);
  EXPECT_NEAR(pixel(image, 12, 4).b, 0.75f, 2.5 / 255);
}

// A specialised int is a constant of each program: every material draws its own value's
// branch (the default without one), and the uniform still reads as the shader's.
TEST(ShaderMaterial, SpecialisedIntsPickTheirBranchPerMaterial) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  auto shader = Shader::from_source(
      "uniform int kind = 2;\n#pragma specialise(kind)\nuniform float level = 1.0;\n"
      "void fragment() {\n"
      "  if (kind == 0) COLOR = vec4(level, 0.0, 0.0, 1.0);\n"
      "  else if (kind == 1) COLOR = vec4(0.0, level, 0.0, 1.0);\n"
      "  else COLOR = vec4(0.0, 0.0, level, 1.0);\n}");
  EXPECT_TRUE(shader->has_uniform("kind"));
  EXPECT_EQ(shader->specialised(), std::vector<std::string>{"kind"});
  EXPECT_EQ(shader->code().find("pragma"), std::string::npos);
  Node2D root;
  for (int kind : {0, 1}) {
    auto m = std::make_shared<ShaderMaterial>(shader);
    m->set_shader_parameter("kind", kind);
    // Differs from the default of 1, so the test also shows that an ordinary uniform reaches each
    // specialised program.
    m->set_shader_parameter("level", 0.5f);
    add_rect(root, {float(8 * kind), 0}, {8, 8})->set_material(m);
  }
  add_rect(root, {16, 0}, {8, 8})->set_material(std::make_shared<ShaderMaterial>(shader));
  const Image image = render_with(root, 24, 8);
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(errors.shader_errors(), 0);
  EXPECT_NEAR(pixel(image, 4, 4).r, 0.5f, 2.5 / 255);
  EXPECT_NEAR(pixel(image, 12, 4).g, 0.5f, 2.5 / 255);
  EXPECT_NEAR(pixel(image, 20, 4).b, 1.0f, 2.5 / 255);  // the default kind and level
  // Both other branches must stay dark, which rules out a blend of several.
  EXPECT_NEAR(pixel(image, 20, 4).r + pixel(image, 20, 4).g, 0.0f, 2.5 / 255);
}

TEST(ShaderMaterial, SharedClarityIncludeFadesTowardTheTray) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  auto material = material_from(
      "#include \"themes/shared/background_clarity\"\n"
      "void fragment() { COLOR = vec4(vec3(background_presence(SCREEN_UV)), 1.0); }");
  // The fade band in SCREEN_UV.y: on this 64-pixel-high image it runs from row 16 to row 48. The
  // uniform is declared by the include, not by the body above.
  material->set_shader_parameter("clutter_fade", Vector2(0.25f, 0.75f));
  Node2D root;
  add_rect(root, {0, 0}, {8, 64})->set_material(material);
  const Image image = render_with(root, 8, 64);
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(errors.shader_errors(), 0);
  EXPECT_NEAR(pixel(image, 4, 4).r, 1.0f, 1.0 / 255);  // above the band
  // Row 32 is sampled at its centre, 32.5 / 64, so t is about 0.516. The expected value is one
  // minus the smoothstep of t, about 0.477.
  const float t = (32.5f / 64 - 0.25f) / 0.5f;
  EXPECT_NEAR(pixel(image, 4, 32).r, 1 - t * t * (3 - 2 * t), 2.5 / 255);  // through the band
  EXPECT_NEAR(pixel(image, 4, 60).r, 0.0f, 1.0 / 255);                     // the tray
}

// Nothing is drawn, so there is no renderer check. The declarations cover a precision qualifier,
// an array size, two names in one statement and a sampler.
TEST(ShaderMaterial, IntrospectionSharingAndDuplicates) {
  auto shader = Shader::from_source(
      "uniform highp vec2 offsets[12];\nuniform float a, b;\nuniform sampler2D tex;\n"
      "void fragment() {}");
  EXPECT_TRUE(shader->has_uniform("offsets"));
  EXPECT_EQ(shader->uniforms().at("offsets").array_size, 12);
  EXPECT_TRUE(shader->has_uniform("b"));
  EXPECT_EQ(shader->uniforms().at("tex").type, "sampler2D");
  EXPECT_FALSE(shader->has_uniform("missing"));

  auto shared = std::make_shared<ShaderMaterial>(shader);
  // The result tells whether the shader declares the name. An undeclared one is not stored, so
  // reading it back gives null.
  EXPECT_TRUE(shared->set_shader_parameter_if_present("a", 1.0f));
  EXPECT_FALSE(shared->set_shader_parameter_if_present("missing", 1.0f));
  EXPECT_EQ(shared->get_shader_parameter("missing"), nullptr);
  // A duplicate has its own values but the same shader object: setting a to 2 on it leaves the 1
  // in the original.
  auto own = shared->duplicate();
  own->set_shader_parameter("a", 2.0f);
  EXPECT_EQ(std::get<float>(*shared->get_shader_parameter("a")), 1.0f);
  EXPECT_EQ(own->get_shader(), shared->get_shader());
}

}  // namespace
}  // namespace engine::testing
