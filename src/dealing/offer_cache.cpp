/*
 * Holds offers in arrival order, so the front is the oldest, and hands one out only when both key
 * and signature match.
 */
#include "dealing/offer_cache.hpp"

namespace dealing {

void OfferCache::add(PreparedOffer offer) {
  entries_.push_back(std::move(offer));
  while (entries_.size() > OFFER_CACHE_LIMIT) entries_.pop_front();
}

std::vector<std::string> OfferCache::keys() const {
  std::vector<std::string> keys;
  for (const PreparedOffer& entry : entries_) keys.push_back(entry.key);
  return keys;
}

bool OfferCache::has_key(const std::string& key) const {
  for (const PreparedOffer& entry : entries_) {
    if (entry.key == key) return true;
  }
  return false;
}

std::optional<PreparedOffer> OfferCache::take(const std::string& key, std::uint64_t signature) {
  for (PreparedOffer& entry : entries_) {
    // A matching key alone is a miss and leaves the entries in place.
    if (entry.key == key && entry.puzzle_signature == signature) {
      PreparedOffer hit = std::move(entry);
      // The hit is moved out first, because clearing destroys the entry it came from.
      entries_.clear();
      return hit;
    }
  }
  return std::nullopt;
}

}  // namespace dealing
