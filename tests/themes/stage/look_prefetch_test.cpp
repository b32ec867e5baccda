// Looks' pictures made ahead on a worker: the pencil atlases give the same textures the loader
// caches, with the extents of their drawings and the eraser's smudge in place; the plush
// pictures hold their files' pixels and their halves those of the pictures.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/os/resource_paths.hpp"
#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "themes/art/bleistift/drawn_extent.hpp"
#include "themes/art/bleistift/pencil_art.hpp"
#include "themes/art/halved_image.hpp"
#include "themes/pluesch/plush_rules.hpp"
#include "themes/pluesch/stage/plush_stage.hpp"
#include "themes/pluesch/stage/plush_tiles.hpp"

namespace themes {
namespace {

void expect_same(const engine::Rect2& a, const engine::Rect2& b, int cell) {
  EXPECT_FLOAT_EQ(a.position.x, b.position.x) << "cell " << cell;
  EXPECT_FLOAT_EQ(a.position.y, b.position.y) << "cell " << cell;
  EXPECT_FLOAT_EQ(a.size.x, b.size.x) << "cell " << cell;
  EXPECT_FLOAT_EQ(a.size.y, b.size.y) << "cell " << cell;
}

TEST(PencilPrefetch, ThePrefetchedAtlasesKnowWhereTheirDrawingsLie) {
  PencilArt::set_current_style(PENCIL_STYLE);
  PencilArt::prefetch();
  const std::shared_ptr<engine::Texture>& masks = PencilArt::graphite_masks();
  const std::shared_ptr<engine::Texture>& contacts = PencilArt::eraser_contacts();
  ASSERT_TRUE(masks && contacts);
  ASSERT_FALSE(masks->is_placeholder());
  EXPECT_EQ(masks, engine::load_texture(PencilArt::GRAPHITE_MASKS));
  EXPECT_EQ(contacts, engine::load_texture(PencilArt::ERASER_CONTACTS));

  const auto drawn = drawn_extents(masks->image(), 1 | 4);
  const auto smudge = drawn_extents(contacts->image(), 1);
  int cut = 0;
  for (int cell = 0; cell < ATLAS_CELLS; ++cell) {
    expect_same(PencilArt::drawn_part(*masks, cell), drawn[std::size_t(cell)], cell);
    expect_same(PencilArt::smudge_part(cell), smudge[std::size_t(cell)], cell);
    if (drawn[std::size_t(cell)].size.x < 1.0f) ++cut;
  }
  EXPECT_GT(cut, 0);  // the drawings do not fill their cells: a whole cell would be no extent
}

TEST(PlushPrefetch, PicturesMadeOnTheWorkerHoldTheFilesPixelsAndTheirHalves) {
  plush::PlushStage::prefetch();
  plush::PlushStage::warm();  // finds them made, or waits for the worker
  for (const char* asset : {"tray", "star", "tile-mint"}) {
    SCOPED_TRACE(asset);
    const std::shared_ptr<engine::Texture> whole = plush::PlushArt::texture(asset);
    ASSERT_TRUE(whole && !whole->is_placeholder());
    const auto bytes = engine::read_file_bytes(
        engine::resolve_resource_path(std::string(plush::ASSET_DIRECTORY) + asset + ".webp"));
    ASSERT_TRUE(bytes);
    const std::optional<engine::Image> decoded = engine::decode_image(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(whole->image().pixels, decoded->pixels);
  }
  const std::shared_ptr<engine::Texture> half = plush::PlushArt::half_texture("star");
  EXPECT_EQ(half->image().pixels, halve(plush::PlushArt::texture("star")->image()).pixels);
}

}  // namespace
}  // namespace themes
