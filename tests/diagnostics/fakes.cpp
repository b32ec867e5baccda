#include "fakes.hpp"

namespace diagnostics::testing {
namespace {

std::string parent_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

class MemoryFile final : public WritableFile {
 public:
  MemoryFile(MemoryFileSystem& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
  std::uint64_t position() const override {
    std::lock_guard lock(owner_.mutex_);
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
  files_[to] = std::move(found->second);
  files_.erase(from);
  return true;
}

std::unique_ptr<WritableFile> MemoryFileSystem::open_append(const std::string& path) {
  std::lock_guard lock(mutex_);
  ++opens;
  if (refuse_open.count(path) > 0 || not_regular.count(path) > 0 ||
      folders_.count(parent_of(path)) == 0) {
    return nullptr;
  }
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
  result.bytes = found->second.substr(result.size - count);
  return result;
}

void MemoryFileSystem::put(const std::string& path, std::string bytes) {
  std::lock_guard lock(mutex_);
  for (std::string folder = parent_of(path); !folder.empty(); folder = parent_of(folder)) {
    folders_.insert(folder);
  }
  files_[path] = std::move(bytes);
}

std::optional<std::string> MemoryFileSystem::get(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto found = files_.find(path);
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

std::vector<Json> MemoryFileSystem::lines(const std::string& path) const {
  std::vector<Json> parsed;
  const std::string text = get(path).value_or("");
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    parsed.push_back(parse_json(line).value_or(Json("<not json>")));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parsed;
}

}  // namespace diagnostics::testing
