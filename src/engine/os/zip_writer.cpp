/*
 * Collects zip members in memory and writes the archive in one go. open() only records the path,
 * add_file() checks and copies a member, and close() does the disk work through libzip. Whether or
 * not close() succeeds, open() must be called again before the writer takes more members. Dropping
 * a writer before close() leaves the target untouched.
 */
#include "engine/os/zip_writer.hpp"

#include "engine/os/files.hpp"

#include <zip.h>

#include <algorithm>

namespace engine {
namespace {

// Member names stay inside the archive's root when extracted.
bool is_safe_member_name(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // The test is <= so that a trailing slash is noticed: for "a/" start reaches 2, the size, and
  // the empty last part is refused.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

ZipWriter::~ZipWriter() = default;

IoResult ZipWriter::open(const std::filesystem::path& path) {
  path_ = path;
  // Drops members left from an archive that was never closed or whose close failed.
  members_.clear();
  open_ = true;
  return IoResult::success();
}

IoResult ZipWriter::add_file(std::string_view name, std::string_view bytes) {
  if (!open_) return IoResult::failure("archive is not open");
  if (!is_safe_member_name(name))
    return IoResult::failure("unsafe member name " + std::string(name));
  for (const Member& member : members_)
    if (member.name == name) return IoResult::failure("duplicate member " + std::string(name));
  members_.push_back(Member{std::string(name), std::string(bytes)});
  return IoResult::success();
}

IoResult ZipWriter::close() {
  if (!open_) return IoResult::failure("archive is not open");
  open_ = false;
  // libzip opens an existing target before it replaces it; a FIFO or a link there is not ours.
  if (const PathKind kind = path_kind(path_); kind != PathKind::Missing && kind != PathKind::Regular)
    return IoResult::failure(path_.string() + " is not a regular file; left as it is");
  int error_code = 0;
  zip_t* archive = zip_open(path_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error_code);
  if (archive == nullptr) {
    zip_error_t error;
    // The message text belongs to `error`, so the result is built before zip_error_fini releases
    // it.
    zip_error_init_with_code(&error, error_code);
    IoResult result =
        IoResult::failure("cannot create " + path_.string() + ": " + zip_error_strerror(&error));
    zip_error_fini(&error);
    return result;
  }
  // libzip adds members in call order and writes them in that order.
  for (const Member& member : members_) {
    zip_source_t* source = zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
    if (source == nullptr) {
      IoResult result = IoResult::failure(zip_strerror(archive));
      zip_discard(archive);
      return result;
    }
    const zip_int64_t index =
        zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      // libzip takes over the source only when the add succeeds; after a failure it has to be
      // freed here.
      zip_source_free(source);
      IoResult result = IoResult::failure(zip_strerror(archive));
      zip_discard(archive);
      return result;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
  }
  // The data buffers must outlive zip_close, which reads them.
  if (zip_close(archive) != 0) {
    IoResult result =
        IoResult::failure("cannot write " + path_.string() + ": " + zip_strerror(archive));
    // A failed zip_close leaves the archive open, so it must be discarded, after its error text
    // has been read.
    zip_discard(archive);
    return result;
  }
  members_.clear();
  return IoResult::success();
}

}  // namespace engine
