// A shader that cannot be built reports one shader error and the item still draws.

#include <gtest/gtest.h>

#include "log_counter.hpp"
#include "shader_test_support.hpp"

namespace engine::testing {
namespace {

TEST(ShaderErrors, BrokenSourceReportsOnceAndDrawsTheFallback) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  Node2D root;
  Node2D* item = add_rect(root, {0, 0}, {16, 16}, Color(0, 1, 0, 1));
  item->set_material(material_from("void fragment() { COLOR = vec4(1.0) + undefined_name; }"));
  Image image = render_with(root, 16, 16);
  image = render_with(root, 16, 16);  // a second frame does not report again
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(errors.shader_errors(), 1);
  EXPECT_NEAR(pixel(image, 8, 8).g, 1.0f, 1.0 / 255);
}

TEST(ShaderErrors, MissingFileReportsOnceAndDrawsTheFallback) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  Node2D root;
  Node2D* item = add_rect(root, {0, 0}, {16, 16}, Color(0, 0, 1, 1));
  auto missing = Shader::load("engine/shaders/missing");
  EXPECT_EQ(Shader::load("engine/shaders/missing"), missing);  // cached: not reported again
  item->set_material(std::make_shared<ShaderMaterial>(missing));
  const Image image = render_with(root, 16, 16);
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(errors.shader_errors(), 1);
  EXPECT_NEAR(pixel(image, 8, 8).b, 1.0f, 1.0 / 255);
}

}  // namespace
}  // namespace engine::testing
