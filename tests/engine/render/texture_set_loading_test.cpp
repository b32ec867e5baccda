#include <gtest/gtest.h>

#include <vector>

#include "engine/render/texture.hpp"
#include "log_counter.hpp"

namespace engine {
namespace {

// A set decoded side by side gives what one load at a time would, shares one cache with single
// loads, and reports a missing member once, on the caller's thread.
TEST(Textures, ASetLoadsTogetherIntoTheSameCache) {
  plinvor::test::LogCounter counter;
  const std::vector<TextureRequest> set{{"engine/render/test-pattern.png"},
                                        {"res://engine/render/test-pattern.webp"},
                                        {"engine/render/test-pattern.webp", true},
                                        {"engine/missing-from-a-set.webp"},
                                        {"engine/missing-from-a-set.webp"}};
  const auto loaded = load_textures(set);
  ASSERT_EQ(loaded.size(), set.size());
  EXPECT_EQ(loaded[0], load_texture("engine/render/test-pattern.png"));
  EXPECT_EQ(loaded[1], load_texture("engine/render/test-pattern.webp"));
  EXPECT_NE(loaded[1], loaded[2]);  // the mip chain is a texture of its own
  EXPECT_TRUE(loaded[2]->mipmaps());
  EXPECT_EQ(loaded[0]->image().pixels, loaded[2]->image().pixels);
  EXPECT_TRUE(loaded[3]->is_placeholder());
  EXPECT_EQ(loaded[3], loaded[4]);
  EXPECT_EQ(counter.errors(), 1);
}

}  // namespace
}  // namespace engine
