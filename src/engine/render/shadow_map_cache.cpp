#include "engine/render/shadow_map_cache.hpp"

namespace engine {

ShadowMapCache::Place ShadowMapCache::place(const ShadowMapKey& key) {
  Slot* oldest = nullptr;
  for (Slot& slot : slots_) {
    if (slot.valid && slot.key == key) {
      slot.used = placed_++;
      slot.pass = pass_;
      return {static_cast<int>(&slot - slots_.data()), false};
    }
    if (slot.pass != pass_ && (oldest == nullptr || slot.used < oldest->used)) oldest = &slot;
  }
  if (oldest == nullptr) return {-1, false};
  oldest->valid = true;
  oldest->key = key;
  oldest->used = placed_++;
  oldest->pass = pass_;
  return {static_cast<int>(oldest - slots_.data()), true};
}

void ShadowMapCache::clear() {
  for (Slot& slot : slots_) slot = {};
}

}  // namespace engine
