#pragma once
// The sectioned settings file: named sections of keys whose values keep their type (flag,
// integer, real, text, list, map). Stored as TOML; the flag true and the text "true" stay
// distinct, and sections and keys keep their file order. Free of SDL so the fuzz build can use it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/os/files.hpp"
#include "engine/os/io_result.hpp"

namespace engine {

struct SettingValue;
using SettingList = std::vector<SettingValue>;
using SettingMap = std::map<std::string, SettingValue, std::less<>>;

// One stored value. Integers are 64 bit; maps are sorted by key.
struct SettingValue {
  using Data = std::variant<bool, std::int64_t, double, std::string, SettingList, SettingMap>;
  Data data;

  SettingValue() : data(false) {}
  SettingValue(bool v) : data(v) {}
  SettingValue(int v) : data(std::int64_t{v}) {}
  SettingValue(std::int64_t v) : data(v) {}
  SettingValue(double v) : data(v) {}
  SettingValue(const char* v) : data(std::string(v)) {}
  SettingValue(std::string v) : data(std::move(v)) {}
  SettingValue(std::string_view v) : data(std::string(v)) {}
  SettingValue(SettingList v) : data(std::move(v)) {}
  SettingValue(SettingMap v) : data(std::move(v)) {}

  bool is_flag() const { return std::holds_alternative<bool>(data); }
  bool is_integer() const { return std::holds_alternative<std::int64_t>(data); }
  bool is_real() const { return std::holds_alternative<double>(data); }
  bool is_text() const { return std::holds_alternative<std::string>(data); }
  bool is_list() const { return std::holds_alternative<SettingList>(data); }
  bool is_map() const { return std::holds_alternative<SettingMap>(data); }

  // Null when the value has another type.
  const bool* flag() const { return std::get_if<bool>(&data); }
  const std::int64_t* integer() const { return std::get_if<std::int64_t>(&data); }
  const double* real() const { return std::get_if<double>(&data); }
  const std::string* text() const { return std::get_if<std::string>(&data); }
  const SettingList* list() const { return std::get_if<SettingList>(&data); }
  const SettingMap* map() const { return std::get_if<SettingMap>(&data); }

  bool operator==(const SettingValue& other) const = default;
};

enum class SettingsLoadStatus {
  Missing,     // no file: a first launch, not an error
  Parsed,      // read and parsed
  ReadError,   // something is there but could not be read: not a regular file, too large,
               // permission denied; what is there is not the file's content
  ParseError,  // read but not a valid settings file; the object stays empty
};

struct SettingsLoadResult {
  SettingsLoadStatus status = SettingsLoadStatus::Missing;
  std::string message;  // why reading or parsing failed
  bool parsed() const { return status == SettingsLoadStatus::Parsed; }
};

class SettingsFile {
 public:
  // Empties the object, then reads `path` into it (see read_owned_file). On any failure the
  // object stays empty.
  SettingsLoadResult load(const std::filesystem::path& path,
                          std::size_t max_bytes = DEFAULT_READ_LIMIT);
  // The same from text already in memory (the fuzz target and tests use it).
  SettingsLoadResult load_from_text(std::string_view text);

  // Writes the whole file atomically (see write_file_atomic).
  IoResult save(const std::filesystem::path& path, const AtomicWriteOptions& options = {}) const;
  std::string to_text() const;

  void clear() { sections_.clear(); }

  // The stored value, or `fallback` when the section or key is missing.
  SettingValue get_value(std::string_view section, std::string_view key,
                         const SettingValue& fallback) const;
  const SettingValue* find_value(std::string_view section, std::string_view key) const;

  // Typed getters: the fallback unless the stored value has exactly that type; get_real also
  // accepts an integer.
  bool get_flag(std::string_view section, std::string_view key, bool fallback) const;
  std::int64_t get_integer(std::string_view section, std::string_view key,
                           std::int64_t fallback) const;
  double get_real(std::string_view section, std::string_view key, double fallback) const;
  std::string get_text(std::string_view section, std::string_view key,
                       std::string_view fallback) const;

  // Sets the value; a new section or key goes after the existing ones.
  void set_value(std::string_view section, std::string_view key, SettingValue value);
  // Removes the key; a section left empty is removed too.
  void erase_section_key(std::string_view section, std::string_view key);
  bool has_section_key(std::string_view section, std::string_view key) const;
  bool has_section(std::string_view section) const;

  std::vector<std::string> get_sections() const;
  // Keys of one section in file (or insertion) order; empty for a missing section.
  std::vector<std::string> get_section_keys(std::string_view section) const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, SettingValue>> keys;
  };
  Section* find_section(std::string_view name);
  const Section* find_section(std::string_view name) const;

  std::vector<Section> sections_;
};

}  // namespace engine
