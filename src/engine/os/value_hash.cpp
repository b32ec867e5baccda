/*
 * Turns values into 64-bit hashes. The typed add methods feed a type tag and then the content
 * through mix(), which folds one word at a time into the running state. The add() overloads for
 * JSON and setting values walk nested data recursively and end in those same typed methods, so a
 * JSON 5 and a setting 5 hash alike. stable_key_hash() shares none of this state.
 */
#include "engine/os/value_hash.hpp"

#include <bit>
#include <cmath>

namespace engine {
namespace {

enum Tag : std::uint64_t { FLAG = 1, INTEGER, REAL, TEXT, LIST, RECORD, NIL };

// Each step can be undone, the multipliers being odd, so two different words never give the same
// result. Zero maps to zero.
std::uint64_t mix64(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

}  // namespace

void ValueHasher::mix(std::uint64_t word) {
  // The count is raised first, so it starts at 1. Adding a multiple of it ties a word to its
  // position in the sequence.
  state_ = mix64(state_ ^ mix64(word + 0x9e3779b97f4a7c15ULL * ++count_));
}

ValueHasher& ValueHasher::add_flag(bool value) {
  mix(FLAG);
  mix(value ? 1 : 0);
  return *this;
}

ValueHasher& ValueHasher::add_integer(std::int64_t value) {
  mix(INTEGER);
  mix(static_cast<std::uint64_t>(value));
  return *this;
}

ValueHasher& ValueHasher::add_real(double value) {
  if (value == 0.0) value = 0.0;  // -0.0 equals 0.0
  mix(REAL);
  mix(std::isnan(value) ? 0x7ff8000000000000ULL : std::bit_cast<std::uint64_t>(value));
  return *this;
}

ValueHasher& ValueHasher::add_text(std::string_view value) {
  mix(TEXT);
  // The length tells apart texts that pack into equal words: "a" and a zero byte followed by "a"
  // both give 0x61, but with lengths 1 and 2.
  mix(value.size());
  std::uint64_t word = 0;
  std::size_t filled = 0;
  for (const char c : value) {
    word = (word << 8) | static_cast<unsigned char>(c);
    if (++filled == 8) {
      mix(word);
      word = 0;
      filled = 0;
    }
  }
  // Ten bytes give one full word and one with the last two; an empty text adds only its tag and
  // length.
  if (filled > 0) mix(word);
  return *this;
}

ValueHasher& ValueHasher::begin_list(std::size_t count) {
  mix(LIST);
  mix(count);
  return *this;
}

ValueHasher& ValueHasher::begin_record(std::size_t count) {
  mix(RECORD);
  mix(count);
  return *this;
}

ValueHasher& ValueHasher::add(const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean:
      return add_flag(value.get<bool>());
    case Json::value_t::number_integer:
      return add_integer(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      // An unsigned 5 thus hashes like a signed 5.
      return add_integer(static_cast<std::int64_t>(value.get<std::uint64_t>()));
    case Json::value_t::number_float:
      return add_real(value.get<double>());
    case Json::value_t::string:
      return add_text(value.get_ref<const std::string&>());
    case Json::value_t::array:
      begin_list(value.size());
      for (const Json& item : value) add(item);
      return *this;
    case Json::value_t::object:
      begin_record(value.size());
      // Members are hashed in iteration order, so that order is part of the result.
      for (auto it = value.begin(); it != value.end(); ++it) {
        add_text(it.key());
        add(it.value());
      }
      return *this;
    default:
      mix(NIL);
      return *this;
  }
}

ValueHasher& ValueHasher::add(const SettingValue& value) {
  std::visit(
      [this](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          add_flag(v);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          add_integer(v);
        } else if constexpr (std::is_same_v<T, double>) {
          add_real(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          add_text(v);
        } else if constexpr (std::is_same_v<T, SettingList>) {
          begin_list(v.size());
          for (const SettingValue& item : v) add(item);
        } else {
          begin_record(v.size());
          for (const auto& [key, item] : v) {
            add_text(key);
            add(item);
          }
        }
      },
      value.data);
  return *this;
}

std::uint64_t ValueHasher::value() const {
  // Leaves the state as it is, so more values can be added after reading a hash.
  return mix64(state_ ^ count_);
}

std::uint64_t hash_value(const Json& value) {
  return ValueHasher().add(value).value();
}
std::uint64_t hash_value(const SettingValue& value) {
  return ValueHasher().add(value).value();
}

std::uint64_t stable_key_hash(std::string_view key) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : key) {
    // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and the
    // hash would differ between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace engine
