#pragma once
// Hashes of values. ValueHasher folds a sequence of typed values (and nested lists and records)
// into 64 bits; equal sequences give equal hashes throughout a run, and values of different types
// or different nesting are kept apart ([1, 2] differs from [12] and from 1, 2). stable_key_hash is
// fixed across runs and platforms (FNV-1a), for keys that are stored or compared between runs.

#include <cstdint>
#include <string_view>

#include "engine/os/json.hpp"
#include "engine/os/settings_file.hpp"

namespace engine {

class ValueHasher {
 public:
  ValueHasher& add_flag(bool value);
  ValueHasher& add_integer(std::int64_t value);
  ValueHasher& add_real(double value);  // 0.0 and -0.0 hash alike, as do all NaNs
  ValueHasher& add_text(std::string_view value);
  // A list or record of `count` members: add the members (for a record, key text then value)
  // right after. The count and kind are part of the hash.
  ValueHasher& begin_list(std::size_t count);
  ValueHasher& begin_record(std::size_t count);

  ValueHasher& add(const Json& value);
  ValueHasher& add(const SettingValue& value);

  std::uint64_t value() const;

 private:
  void mix(std::uint64_t word);
  std::uint64_t state_ = 0x9e3779b97f4a7c15ULL;
  std::uint64_t count_ = 0;
};

// Hash of a JSON value or setting value on its own.
std::uint64_t hash_value(const Json& value);
std::uint64_t hash_value(const SettingValue& value);

std::uint64_t stable_key_hash(std::string_view key);

}  // namespace engine
