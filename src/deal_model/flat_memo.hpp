#pragma once
// A memo of answers computed from board masks, for the caches a dealer fills during one deal:
// open addressing over one array, so a lookup is a hash and a short probe and an insert
// allocates only when the table doubles. Entries are never removed one by one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace dealing {

// Spreads every bit of a mask over the whole word (the 64-bit finaliser of MurmurHash3).
constexpr std::uint64_t mix_mask(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

template <class Key, class Value, class Hash>
class FlatMemo {
 public:
  // The stored answer, or nullptr. Valid until the next insert.
  const Value* find(const Key& key) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = Hash{}(key)&mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (!slot.entry) return nullptr;
      if (slot.entry->first == key) return &slot.entry->second;
    }
  }

  // Stores the answer for a key that is not stored yet. Valid until the next insert.
  const Value& insert(const Key& key, Value value) {
    if ((size_ + 1) * 4 > slots_.size() * 3) grow();
    ++size_;
    return place(key, std::move(value));
  }

  void clear() {
    slots_.clear();
    size_ = 0;
    mask_ = 0;
  }
  std::size_t size() const { return size_; }

 private:
  struct Slot {
    std::optional<std::pair<Key, Value>> entry;
  };

  const Value& place(const Key& key, Value value) {
    std::size_t i = Hash{}(key)&mask_;
    while (slots_[i].entry) i = (i + 1) & mask_;
    slots_[i].entry.emplace(key, std::move(value));
    return slots_[i].entry->second;
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (Slot& slot : old) {
      if (slot.entry) place(slot.entry->first, std::move(slot.entry->second));
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;
};

}  // namespace dealing
