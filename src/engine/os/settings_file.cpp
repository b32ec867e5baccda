/*
 * Reads TOML text into an ordered list of sections and writes that list back as TOML. Loading
 * passes the text through an input check and the toml++ parser, then copies the tree into
 * SettingValue objects, so nothing of the parser's own tree is kept. Writing does not use toml++:
 * the append_* helpers build the text, and save() hands it to an atomic file write. Lookups and
 * changes go through find_section, a linear search over the same list, which keeps sections and
 * keys in order.
 */
#include "engine/os/settings_file.hpp"

#include <toml++/toml.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/os/json.hpp"
#include "engine/os/toml_input_guard.hpp"

namespace engine {
namespace {

// Orders keys as they stood in the file; toml++ keeps tables sorted by name.
template <class Visit>
void for_each_in_file_order(const toml::table& table, Visit visit) {
  // Holds pointers into the table, so the table must outlive this call. The visitor gets its own
  // copy of the key, which it may move from.
  std::vector<std::pair<const toml::key*, const toml::node*>> entries;
  entries.reserve(table.size());
  for (const auto& [key, node] : table) entries.emplace_back(&key, &node);
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    const auto& pa = a.first->source().begin;
    const auto& pb = b.first->source().begin;
    return pa.line != pb.line ? pa.line < pb.line : pa.column < pb.column;
  });
  for (const auto& [key, node] : entries) visit(std::string(key->str()), *node);
}

// Nested lists and maps are written inline, and the parser refuses inline values nested deeper
// than 256; dotted table headers can nest deeper than that. Keeping well below means every file
// we save loads again.
constexpr int MAX_NESTING = 128;

// Being a std::exception, this is caught at the end of load_from_text and becomes a ParseError
// with this message.
struct TooDeep : std::runtime_error {
  TooDeep() : std::runtime_error("values nested deeper than " + std::to_string(MAX_NESTING)) {}
};

// Dates and times have no setting type; they are dropped (false).
bool from_toml(const toml::node& node, SettingValue& out, int depth) {
  // The value of a section's key starts at depth 1, and each enclosing list or map adds one.
  // Throwing abandons the whole load instead of cutting off the deep part.
  if (depth > MAX_NESTING) throw TooDeep();
  if (const auto* v = node.as_boolean()) {
    out.data = v->get();
  } else if (const auto* v = node.as_integer()) {
    out.data = static_cast<std::int64_t>(v->get());
  } else if (const auto* v = node.as_floating_point()) {
    out.data = v->get();
  } else if (const auto* v = node.as_string()) {
    out.data = std::string(v->get());
  } else if (const auto* array = node.as_array()) {
    SettingList list;
    list.reserve(array->size());
    for (const toml::node& item : *array) {
      SettingValue value;
      // An item without a setting type is left out and later items move up: a list of 1, a date
      // and 2 is stored as 1, 2.
      if (from_toml(item, value, depth + 1)) list.push_back(std::move(value));
    }
    out.data = std::move(list);
  } else if (const auto* table = node.as_table()) {
    SettingMap map;
    // File order is not tracked here, because SettingMap sorts by key. The order in the file
    // survives for sections and their direct keys, not inside nested maps.
    for (const auto& [key, item] : *table) {
      SettingValue value;
      if (from_toml(item, value, depth + 1))
        map.insert_or_assign(std::string(key.str()), std::move(value));
    }
    out.data = std::move(map);
  } else {
    return false;
  }
  return true;
}

// Counts the list and map levels around the deepest item: 7 gives 0, an empty list gives 1, and
// [1, [2]] gives 2.
int nesting_of(const SettingValue& value) {
  int deepest = 0;
  if (const SettingList* list = value.list()) {
    for (const SettingValue& item : *list) deepest = std::max(deepest, nesting_of(item));
    return deepest + 1;
  }
  if (const SettingMap* map = value.map()) {
    for (const auto& entry : *map) deepest = std::max(deepest, nesting_of(entry.second));
    return deepest + 1;
  }
  return 0;
}

// Writes a TOML basic string on one line. The text goes through utf8_sanitize first because TOML
// must be valid UTF-8; quotes, backslashes and control characters are then escaped so that they
// cannot end or break the string.
void append_quoted(std::string& out, std::string_view raw) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  const std::string text = utf8_sanitize(raw);
  out.push_back('"');
  for (const char c : text) {
    // Plain char may be signed, and a UTF-8 byte of 0x80 or above would then be negative and pass
    // for a control character in the test below.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          out += "\\u00";
          out.push_back(HEX[byte >> 4]);
          out.push_back(HEX[byte & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

void append_key(std::string& out, std::string_view key) {
  // TOML allows just these characters in an unquoted key. A dot needs quotes: a.b without them
  // would be read as key b inside table a. An empty key is written as "".
  const bool bare = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
  if (bare) {
    out += key;
  } else {
    append_quoted(out, key);
  }
}

void append_real(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  if (std::isinf(value)) {
    // to_chars is not used for these values; nan, inf and -inf are the spellings TOML reads back
    // as reals.
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars gives the shortest digits that read back as the same double, whatever the locale, and
  // 64 characters are ample for that. So 0.1 gives "0.1" and 1e20 gives "1e+20", but 3.0 gives
  // "3", which would load as an integer and therefore gets ".0" below.
  std::string_view digits(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
  out += digits;
  // A real must stay a real when read back.
  if (digits.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Picks the TOML form from the stored type and calls itself for nested items, all on one line. A
// map of a = 1 and b = [2.0] becomes { a = 1, b = [2.0] }.
void append_value(std::string& out, const SettingValue& value) {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          out += std::to_string(v);
        } else if constexpr (std::is_same_v<T, double>) {
          append_real(out, v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          append_quoted(out, v);
        } else if constexpr (std::is_same_v<T, SettingList>) {
          out.push_back('[');
          for (std::size_t i = 0; i < v.size(); ++i) {
            if (i > 0) out += ", ";
            append_value(out, v[i]);
          }
          out.push_back(']');
        } else {
          // The last branch handles SettingMap, the one type left in the variant. A new
          // alternative in SettingValue::Data needs its own branch above.
          if (v.empty()) {
            out += "{}";
            return;
          }
          out += "{ ";
          bool first = true;
          for (const auto& [key, item] : v) {
            // The separator goes before each item but the first, as TOML 1.0 forbids a trailing
            // comma in an inline table.
            if (!first) out += ", ";
            first = false;
            append_key(out, key);
            out += " = ";
            append_value(out, item);
          }
          out += " }";
        }
      },
      value.data);
}

}  // namespace

SettingsLoadResult SettingsFile::load(const std::filesystem::path& path, std::size_t max_bytes) {
  // Cleared before reading, so that the early returns below leave no values from an earlier load.
  clear();
  const FileRead read = read_owned_file(path, max_bytes);
  // Picked out first and returned without a message, so a caller can tell a first launch from a
  // file that cannot be read.
  if (read.status == ReadStatus::Missing) return {SettingsLoadStatus::Missing, {}};
  if (!read.ok()) return {SettingsLoadStatus::ReadError, read.error};
  return load_from_text(read.bytes);
}

SettingsLoadResult SettingsFile::load_from_text(std::string_view text) {
  clear();
  // Runs before the parser sees the text; a problem found here is returned as the message and
  // toml::parse is not called.
  if (auto problem = detail::toml_input_problem(text))
    return {SettingsLoadStatus::ParseError, std::move(*problem)};
  try {
    const toml::table root = toml::parse(text);
    for_each_in_file_order(root, [this](std::string name, const toml::node& node) {
      // Values outside any section have no place in this format; they are dropped.
      const toml::table* table = node.as_table();
      // Lists of tables written as [[name]] are arrays, not tables, so they are dropped here too.
      // A header [a.b] arrives as table b inside a and becomes key "b" of section "a", holding a
      // map.
      if (table == nullptr) return;
      Section section{std::move(name), {}};
      for_each_in_file_order(*table, [&section](std::string key, const toml::node& item) {
        SettingValue value;
        if (from_toml(item, value, 1)) section.keys.emplace_back(std::move(key), std::move(value));
      });
      // A section is stored even when it has no keys, so an empty header in the file survives a
      // load and a save.
      sections_.push_back(std::move(section));
    });
  } catch (const toml::parse_error& error) {
    // This handler must stand before the one for std::exception, which is a base of
    // toml::parse_error and would lose the line and column.
    clear();
    const auto& where = error.source().begin;
    return {SettingsLoadStatus::ParseError, std::string(error.description()) + " (line " +
                                                std::to_string(where.line) + ", column " +
                                                std::to_string(where.column) + ")"};
  } catch (const std::exception& error) {
    // Values are converted section by section, so earlier sections may already be stored when a
    // later one throws. Clearing keeps the promise that a failed load leaves the object empty.
    clear();
    return {SettingsLoadStatus::ParseError, error.what()};
  }
  return {SettingsLoadStatus::Parsed, {}};
}

// Builds the text from sections_ alone, so comments, spacing and dropped values of a loaded file
// do not reappear. Sections are parted by a blank line, and an object without sections gives an
// empty string.
std::string SettingsFile::to_text() const {
  std::string out;
  for (const Section& section : sections_) {
    if (!out.empty()) out.push_back('\n');
    out.push_back('[');
    append_key(out, section.name);
    out += "]\n";
    for (const auto& [key, value] : section.keys) {
      append_key(out, key);
      out += " = ";
      append_value(out, value);
      out.push_back('\n');
    }
  }
  return out;
}

// Checks the nesting of each value before anything is written, so a refused save leaves the file
// on disk as it was. The message names the section and key at fault.
IoResult SettingsFile::save(const std::filesystem::path& path,
                            const AtomicWriteOptions& options) const {
  for (const Section& section : sections_)
    for (const auto& [key, value] : section.keys)
      if (nesting_of(value) > MAX_NESTING)
        return IoResult::failure("cannot save " + path.string() + ": " + section.name + "/" + key +
                                 " is nested too deeply");
  return write_file_atomic(path, to_text(), options);
}

// The pointer leads into sections_ and is valid until a section is added or removed.
SettingsFile::Section* SettingsFile::find_section(std::string_view name) {
  for (Section& section : sections_)
    if (section.name == name) return &section;
  return nullptr;
}

const SettingsFile::Section* SettingsFile::find_section(std::string_view name) const {
  for (const Section& section : sections_)
    if (section.name == name) return &section;
  return nullptr;
}

// Null means that the section or the key is missing. The pointer leads into this object, so it
// must not be kept across a load, clear, set_value or erase_section_key.
const SettingValue* SettingsFile::find_value(std::string_view section, std::string_view key) const {
  const Section* found = find_section(section);
  if (found == nullptr) return nullptr;
  for (const auto& [name, value] : found->keys)
    if (name == key) return &value;
  return nullptr;
}

SettingValue SettingsFile::get_value(std::string_view section, std::string_view key,
                                     const SettingValue& fallback) const {
  const SettingValue* value = find_value(section, key);
  // Returns a copy whatever its type; the fallback does not restrict the type here, unlike in the
  // typed getters.
  return value != nullptr ? *value : fallback;
}

bool SettingsFile::get_flag(std::string_view section, std::string_view key, bool fallback) const {
  const SettingValue* value = find_value(section, key);
  // No conversion takes place: the text "true" or the integer 1 gives the fallback.
  return value != nullptr && value->flag() != nullptr ? *value->flag() : fallback;
}

std::int64_t SettingsFile::get_integer(std::string_view section, std::string_view key,
                                       std::int64_t fallback) const {
  const SettingValue* value = find_value(section, key);
  // A stored real such as 3.0 also gives the fallback, as it is not rounded to an integer.
  return value != nullptr && value->integer() != nullptr ? *value->integer() : fallback;
}

double SettingsFile::get_real(std::string_view section, std::string_view key,
                              double fallback) const {
  const SettingValue* value = find_value(section, key);
  if (value == nullptr) return fallback;
  if (value->real() != nullptr) return *value->real();
  // Lets a file say 5 where 5.0 is meant. Integers beyond 2^53 in size may be rounded.
  if (value->integer() != nullptr) return static_cast<double>(*value->integer());
  return fallback;
}

std::string SettingsFile::get_text(std::string_view section, std::string_view key,
                                   std::string_view fallback) const {
  const SettingValue* value = find_value(section, key);
  return value != nullptr && value->text() != nullptr ? *value->text() : std::string(fallback);
}

void SettingsFile::set_value(std::string_view section, std::string_view key, SettingValue value) {
  Section* found = find_section(section);
  if (found == nullptr) {
    sections_.push_back(Section{std::string(section), {}});
    // Taken after push_back, which may move the sections and invalidate older pointers.
    found = &sections_.back();
  }
  for (auto& [name, stored] : found->keys) {
    if (name == key) {
      // Replacing keeps the key's position, and the new value may have another type.
      stored = std::move(value);
      return;
    }
  }
  found->keys.emplace_back(std::string(key), std::move(value));
}

void SettingsFile::erase_section_key(std::string_view section, std::string_view key) {
  Section* found = find_section(section);
  if (found == nullptr) return;
  std::erase_if(found->keys, [key](const auto& entry) { return entry.first == key; });
  // found is not used after this, since erasing the section would leave it pointing at the wrong
  // element or past the end.
  if (found->keys.empty())
    std::erase_if(sections_, [section](const Section& s) { return s.name == section; });
}

bool SettingsFile::has_section_key(std::string_view section, std::string_view key) const {
  return find_value(section, key) != nullptr;
}

// Also true for a section that was loaded without keys, for which get_section_keys gives an empty
// list just as it does for a missing one.
bool SettingsFile::has_section(std::string_view section) const {
  return find_section(section) != nullptr;
}

std::vector<std::string> SettingsFile::get_sections() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& section : sections_) names.push_back(section.name);
  return names;
}

std::vector<std::string> SettingsFile::get_section_keys(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* found = find_section(section))
    for (const auto& entry : found->keys) keys.push_back(entry.first);
  return keys;
}

}  // namespace engine
