/*
 * Checks and converts the names that tie a record's id to its file. The file name test decides
 * what the outbox reads and counts by age, and record_id_of recovers the id that a server reply
 * has to repeat.
 */
#include "diagnostics/uploads/outbox_names.hpp"

namespace diagnostics::uploads {

bool is_record_id(std::string_view text) {
  if (text.size() != RECORD_ID_LENGTH) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool is_record_file_name(std::string_view name) {
  // The exact length keeps out "<id>.json.tmp", which has 41 characters instead of 37.
  return name.size() == RECORD_ID_LENGTH + RECORD_SUFFIX.size() && name.ends_with(RECORD_SUFFIX) &&
         is_record_id(name.substr(0, RECORD_ID_LENGTH));
}

std::string record_file_name(std::string_view id) {
  std::string name(id);
  name += RECORD_SUFFIX;
  return name;
}

std::string_view record_id_of(std::string_view file_name) {
  if (file_name.ends_with(RECORD_SUFFIX)) file_name.remove_suffix(RECORD_SUFFIX.size());
  return file_name;
}

bool is_queue_folder_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // Bytes of non-ASCII letters are 0x80 and above here; as negative char values they would fall
    // below 0x20 and be refused.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace diagnostics::uploads
