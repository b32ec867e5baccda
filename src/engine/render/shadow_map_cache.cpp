/*
 * Hands out shadow map layers by scanning all slots, where a slot's index is its layer. An exact
 * key match returns at once; otherwise a slot not yet placed in this pass is overwritten, and the
 * caller must trace its layer.
 */
#include "engine/render/shadow_map_cache.hpp"

namespace engine {

namespace {

bool same_light(const ShadowMapKey& a, const ShadowMapKey& b) {
  return a.width == b.width && a.height == b.height && a.light == b.light &&
         a.half_size == b.half_size && a.smooth == b.smooth;
}

}  // namespace

ShadowMapCache::Place ShadowMapCache::place(const ShadowMapKey& key) {
  Slot* oldest = nullptr;
  Slot* same = nullptr;  // this light's latest map with other occluders
  for (Slot& slot : slots_) {
    if (slot.valid && slot.key == key) {
      slot.used = placed_++;
      slot.pass = pass_;
      Place kept;
      kept.layer = static_cast<int>(&slot - slots_.data());
      return kept;
    }
    // Tested after the exact match, so lights with equal keys can share a layer within one pass.
    if (slot.pass == pass_) continue;
    if (oldest == nullptr || slot.used < oldest->used) oldest = &slot;
    if (slot.valid && same_light(slot.key, key) && (same == nullptr || slot.used > same->used))
      same = &slot;
  }
  Place place;
  if (oldest == nullptr) {
    place.layer = -1;
    return place;
  }
  Slot& given = same != nullptr ? *same : *oldest;
  place.layer = static_cast<int>(&given - slots_.data());
  place.fresh = true;
  if (same != nullptr) {
    // Must come before the key is assigned below, which would overwrite the old edges.
    place.edges_before = std::move(given.key.edges);
    place.after_edges = true;
  }
  given.valid = true;
  given.key = key;
  given.used = placed_++;
  given.pass = pass_;
  return place;
}

void ShadowMapCache::clear() {
  for (Slot& slot : slots_) slot = {};
}

}  // namespace engine
