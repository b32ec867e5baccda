// The picture atlas starts over when it runs out of room, and grows when it runs out again soon
// after: a frame later, into the taller texture it names meanwhile, so that the renderer can
// make that texture's storage while the frame between is drawn.

#include "engine/render/picture_atlas.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace engine::testing {
namespace {

// Takes whole shelves until a place fails.
void fill(PictureAtlas& atlas) {
  for (int i = 0; i < 64 && atlas.place(PictureAtlas::kWidth, 256, std::nullopt); ++i) {
  }
}

TEST(PictureAtlas, ItGrowsAFrameAfterRunningOutAgainIntoTheTextureItNamedAhead) {
  PictureAtlas atlas;
  for (int f = 0; f < 200; ++f) atlas.begin_frame();
  const std::uint64_t epoch = atlas.epoch();
  const auto first = atlas.texture();

  fill(atlas);
  atlas.begin_frame();  // out of room long after it began: it only starts over
  EXPECT_EQ(atlas.epoch(), epoch + 1);
  EXPECT_EQ(atlas.texture(), first);
  EXPECT_EQ(atlas.growing_into(), nullptr);

  fill(atlas);
  atlas.begin_frame();  // again soon after: it names the taller texture and stays as it is
  ASSERT_NE(atlas.growing_into(), nullptr);
  const auto grown = atlas.growing_into();
  EXPECT_EQ(grown->height(), PictureAtlas::kMaxHeight);
  EXPECT_EQ(atlas.height(), PictureAtlas::kInitialHeight);
  EXPECT_EQ(atlas.epoch(), epoch + 1);
  EXPECT_FALSE(atlas.place(PictureAtlas::kWidth, 256, std::nullopt)) << "still full meanwhile";

  atlas.begin_frame();  // the frame after: it starts over in the taller texture
  EXPECT_EQ(atlas.texture(), grown);
  EXPECT_EQ(atlas.height(), PictureAtlas::kMaxHeight);
  EXPECT_EQ(atlas.growing_into(), nullptr);
  EXPECT_EQ(atlas.epoch(), epoch + 2);

  fill(atlas);
  atlas.begin_frame();  // at its tallest it starts over at once
  EXPECT_EQ(atlas.growing_into(), nullptr);
  EXPECT_EQ(atlas.texture(), grown);
  EXPECT_EQ(atlas.epoch(), epoch + 3);
}

}  // namespace
}  // namespace engine::testing
