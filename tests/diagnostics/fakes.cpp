/*
 * Keeps a whole file system in maps, so tests can plant faults by path and inspect the outcome.
 * Open handles hold no copy of a file; they refer back to the owning MemoryFileSystem and look the
 * path up on each call, so the owner must outlive them. Appending handles change the stored bytes
 * at once, while a replacement gathers its bytes aside until commit. One mutex guards the files
 * and folders, and since it is not recursive, no method may call another locking one while holding
 * it.
 */
#include "fakes.hpp"

#include <algorithm>

namespace diagnostics::testing {
namespace {

// "/a/b" gives "/a", while "/a" and a bare "a" give an empty string, which ends the loops that
// walk up the folders. The empty string is never stored as a folder, so a file directly under the
// root cannot be opened for writing.
std::string parent_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

// Stays outside the unnamed namespace, like the two handle classes below, because the friend
// declarations in the header name classes of diagnostics::testing.
class MemoryFile final : public WritableFile {
 public:
  MemoryFile(MemoryFileSystem& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
  std::uint64_t position() const override {
    std::lock_guard lock(owner_.mutex_);
    // Writes only append, so the position is the current size. The lookup with [] brings back a
    // file removed in the meantime as an empty one.
    return owner_.files_[path_].size();
  }
  bool write(std::string_view bytes) override {
    std::lock_guard lock(owner_.mutex_);
    owner_.files_[path_].append(bytes);
    return true;
  }
  bool close() override { return true; }

 private:
  MemoryFileSystem& owner_;
  std::string path_;
};

class MemoryReadable final : public ReadableFile {
 public:
  MemoryReadable(MemoryFileSystem& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
  bool read(std::string& bytes, std::size_t limit) override {
    std::lock_guard lock(owner_.mutex_);
    // Records the size asked for, not the size delivered, so an oversized request shows even on a
    // short file.
    owner_.largest_read = std::max(owner_.largest_read, limit);
    bytes.clear();
    const std::string& content = owner_.files_[path_];
    // At the end of the content this equals offset_, and the read succeeds with no bytes.
    const std::uint64_t end = std::min<std::uint64_t>(content.size(), offset_ + limit);
    // With an error offset of 100000 and reads of 65536, the first ends at 65536 and passes; the
    // second would end at 131072 and fails. The offset then stays put, so a retry fails again.
    if (auto error = owner_.read_error_at.find(path_);
        error != owner_.read_error_at.end() && end > error->second) {
      return false;
    }
    bytes = content.substr(offset_, end - offset_);
    offset_ = end;
    return true;
  }

 private:
  MemoryFileSystem& owner_;
  std::string path_;
  std::uint64_t offset_ = 0;
};

// Collects the bytes aside; only the commit puts them under the target's name.
class MemoryReplacement final : public ReplacementFile {
 public:
  MemoryReplacement(MemoryFileSystem& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
  bool write(std::string_view bytes) override {
    std::lock_guard lock(owner_.mutex_);
    // A total of exactly the error offset still passes; one byte more fails. The failure sticks,
    // so a later, smaller write cannot slip in and leave a gap, and commit refuses as well.
    if (auto error = owner_.write_error_at.find(path_);
        failed_ || (error != owner_.write_error_at.end() &&
                    pending_.size() + bytes.size() > error->second)) {
      failed_ = true;
      return false;
    }
    pending_.append(bytes);
    return true;
  }
  bool commit() override {
    std::lock_guard lock(owner_.mutex_);
    if (failed_ || owner_.refuse_commit.count(path_) > 0 || owner_.not_regular.count(path_) > 0)
      return false;
    // The bytes are moved out, so a second commit would store whatever remained in pending_;
    // setting failed_ rules that out.
    owner_.files_[path_] = std::move(pending_);
    failed_ = true;  // once only
    return true;
  }

 private:
  MemoryFileSystem& owner_;
  std::string path_;
  std::string pending_;
  bool failed_ = false;
};

bool MemoryFileSystem::exists(const std::string& path) {
  std::lock_guard lock(mutex_);
  return files_.count(path) > 0 && not_regular.count(path) == 0;
}

std::string MemoryFileSystem::obstacle(const std::string& path) {
  std::lock_guard lock(mutex_);
  return not_regular.count(path) > 0 ? path + " is not a regular file" : std::string();
}

bool MemoryFileSystem::create_folders(const std::string& path) {
  if (refuse_folders) return false;
  std::lock_guard lock(mutex_);
  // "/a/b/c" registers itself, "/a/b" and "/a", since the open methods look up just the direct
  // parent.
  for (std::string folder = path; !folder.empty(); folder = parent_of(folder)) {
    folders_.insert(folder);
  }
  return true;
}

bool MemoryFileSystem::remove(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (refuse_remove.count(path) > 0 || not_regular.count(path) > 0) return false;
  return files_.erase(path) > 0;
}

bool MemoryFileSystem::rename_over(const std::string& from, const std::string& to) {
  std::lock_guard lock(mutex_);
  if (not_regular.count(to) > 0) return false;
  auto found = files_.find(from);
  if (found == files_.end()) return false;
  // Inserting into a std::map leaves other iterators valid, so found may still be read after
  // files_[to] creates an entry.
  files_[to] = std::move(found->second);
  files_.erase(from);
  return true;
}

std::unique_ptr<WritableFile> MemoryFileSystem::open_append(const std::string& path) {
  std::lock_guard lock(mutex_);
  // Counted before the checks, so refused attempts are included.
  ++opens;
  if (refuse_open.count(path) > 0 || not_regular.count(path) > 0 ||
      folders_.count(parent_of(path)) == 0) {
    return nullptr;
  }
  // Creates an empty file if there is none and keeps the bytes of an existing one.
  files_[path];
  return std::make_unique<MemoryFile>(*this, path);
}

std::unique_ptr<WritableFile> MemoryFileSystem::open_truncate(const std::string& path) {
  std::lock_guard lock(mutex_);
  ++opens;
  if (refuse_open.count(path) > 0 || refuse_truncate.count(path) > 0 ||
      not_regular.count(path) > 0 || folders_.count(parent_of(path)) == 0) {
    return nullptr;
  }
  files_[path].clear();
  return std::make_unique<MemoryFile>(*this, path);
}

bool MemoryFileSystem::replace_whole(const std::string& path, std::string_view bytes) {
  std::lock_guard lock(mutex_);
  ++opens;
  if (refuse_open.count(path) > 0 || refuse_truncate.count(path) > 0 ||
      not_regular.count(path) > 0 || folders_.count(parent_of(path)) == 0) {
    return false;
  }
  files_[path] = std::string(bytes);
  return true;
}

void MemoryFileSystem::remove_stale_temp_files(const std::string& folder, std::string_view name) {
  std::lock_guard lock(mutex_);
  // Only notes the request; no stored file is removed.
  temp_cleanups.push_back(join_path(folder, name));
}

TailRead MemoryFileSystem::read_tail(const std::string& path, std::uint64_t limit) {
  std::lock_guard lock(mutex_);
  TailRead result;
  auto found = files_.find(path);
  if (found == files_.end() || not_regular.count(path) > 0) return result;
  result.opened = true;
  result.size = found->second.size();
  const std::uint64_t count = std::min<std::uint64_t>(limit, result.size);
  // With 25 bytes and a limit of 10 this takes the bytes from 15 on; a limit above the size gives
  // the whole file. result.size stays the full 25 either way.
  result.bytes = found->second.substr(result.size - count);
  return result;
}

std::unique_ptr<ReadableFile> MemoryFileSystem::open_read(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (files_.count(path) == 0 || not_regular.count(path) > 0 || refuse_read.count(path) > 0)
    return nullptr;
  return std::make_unique<MemoryReadable>(*this, path);
}

std::unique_ptr<ReplacementFile> MemoryFileSystem::open_replacement(const std::string& path) {
  std::lock_guard lock(mutex_);
  ++opens;
  if (refuse_open.count(path) > 0 || not_regular.count(path) > 0 ||
      folders_.count(parent_of(path)) == 0) {
    return nullptr;
  }
  // Adds no entry to files_, so a replacement dropped without a commit leaves the path as it was.
  return std::make_unique<MemoryReplacement>(*this, path);
}

void MemoryFileSystem::put(const std::string& path, std::string bytes) {
  std::lock_guard lock(mutex_);
  for (std::string folder = parent_of(path); !folder.empty(); folder = parent_of(folder)) {
    folders_.insert(folder);
  }
  files_[path] = std::move(bytes);
}

// Ignores the planted faults, so a test can still see the bytes of a file that refuses to be read.
std::optional<std::string> MemoryFileSystem::get(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto found = files_.find(path);
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

std::vector<Json> MemoryFileSystem::lines(const std::string& path) const {
  std::vector<Json> parsed;
  // get takes the lock itself, so this method must not hold it. A missing file gives no lines.
  const std::string text = get(path).value_or("");
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Without a final newline end is npos, and substr cuts the oversized length down to the rest
    // of the text.
    const std::string line = text.substr(start, end - start);
    // A line that does not parse keeps its place as a marker string, so it shows up in the result
    // instead of vanishing.
    parsed.push_back(parse_json(line).value_or(Json("<not json>")));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parsed;
}

}  // namespace diagnostics::testing
