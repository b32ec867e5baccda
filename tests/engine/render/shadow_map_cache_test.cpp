// Which layer keeps which light's shadow map, and when a map must be traced again.

#include "engine/render/shadow_map_cache.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

ShadowMapKey key_at(float x) {
  ShadowMapKey key;
  key.width = 64;
  key.height = 32;
  key.light = {x, 16};
  key.half_size = {64, 64};
  key.smooth = 2;
  key.edges = {10, 10, 10, 20};
  return key;
}

// Anything a shadow depends on makes another map; the same light seen again keeps its layer.
TEST(ShadowMapCache, ALightKeepsItsMapUntilItsShadowCanChange) {
  ShadowMapCache cache(4);
  const ShadowMapCache::Place first = cache.place(key_at(20));
  EXPECT_TRUE(first.fresh);
  cache.begin_pass();
  const ShadowMapCache::Place again = cache.place(key_at(20));
  EXPECT_FALSE(again.fresh);
  EXPECT_EQ(again.layer, first.layer);

  struct Change {
    const char* what;
    void (*apply)(ShadowMapKey&);
  };
  const Change changes[] = {
      {"moved light", [](ShadowMapKey& k) { k.light.y += 0.25f; }},
      {"reach", [](ShadowMapKey& k) { k.half_size.x += 1; }},
      {"softness", [](ShadowMapKey& k) { k.smooth = 0; }},
      {"moved edge", [](ShadowMapKey& k) { k.edges[3] = 21; }},
      {"another edge", [](ShadowMapKey& k) { k.edges.insert(k.edges.end(), {1, 1, 2, 2}); }},
      {"target size", [](ShadowMapKey& k) { k.width = 96; }},
  };
  for (const Change& change : changes) {
    ShadowMapCache fresh_cache(4);
    fresh_cache.place(key_at(20));
    fresh_cache.begin_pass();
    ShadowMapKey changed = key_at(20);
    change.apply(changed);
    EXPECT_TRUE(fresh_cache.place(changed).fresh) << change.what;
  }
}

// The layer given away is the one longest unused, never one placed in the drawing under way;
// with every layer taken in it, a light gets none.
TEST(ShadowMapCache, TheLongestUnusedLayerGoesAndNoneOfTheDrawingUnderWay) {
  ShadowMapCache cache(3);
  const int a = cache.place(key_at(1)).layer;
  const int b = cache.place(key_at(2)).layer;
  const int c = cache.place(key_at(3)).layer;
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_NE(a, c);
  EXPECT_EQ(cache.place(key_at(4)).layer, -1);  // all three drawn with in this pass

  cache.begin_pass();
  EXPECT_FALSE(cache.place(key_at(1)).fresh);  // a used again: b is now the longest unused
  const ShadowMapCache::Place d = cache.place(key_at(4));
  EXPECT_TRUE(d.fresh);
  EXPECT_EQ(d.layer, b);
  EXPECT_TRUE(cache.place(key_at(2)).fresh);  // b's map is gone
  EXPECT_EQ(cache.place(key_at(2)).layer, c);

  cache.clear();
  cache.begin_pass();
  EXPECT_TRUE(cache.place(key_at(1)).fresh);
}

// A light whose occluders changed gets its own last map back with the edges it was traced
// with, so only the change need be traced; a light moved gets a layer as any new one does.
TEST(ShadowMapCache, ALightWhoseOccludersChangedTakesBackItsLastMap) {
  ShadowMapCache cache(4);
  const int other = cache.place(key_at(40)).layer;
  const int first = cache.place(key_at(20)).layer;
  cache.begin_pass();
  EXPECT_FALSE(cache.place(key_at(40)).fresh);
  ShadowMapKey moved = key_at(20);
  moved.edges = {12, 10, 12, 20};
  const ShadowMapCache::Place again = cache.place(moved);
  EXPECT_TRUE(again.fresh);
  EXPECT_EQ(again.layer, first);
  EXPECT_TRUE(again.after_edges);
  EXPECT_EQ(again.edges_before, key_at(20).edges);

  cache.begin_pass();
  const ShadowMapCache::Place elsewhere = cache.place(key_at(21));
  EXPECT_TRUE(elsewhere.fresh);
  EXPECT_FALSE(elsewhere.after_edges);
  EXPECT_NE(elsewhere.layer, first);
  EXPECT_NE(elsewhere.layer, other);
  // Taken back, the old edges are forgotten: their map is gone.
  cache.begin_pass();
  EXPECT_TRUE(cache.place(key_at(20)).fresh);
}

}  // namespace
}  // namespace engine
