/*
 * Keeps records as files in one folder and uses their modification times as the age order. A store
 * checks the folder and the name, loads the ages if needed, picks a stamp newer than the last,
 * writes through a temporary file and, if asked, trims from the oldest. The ages in memory match
 * the folder only as long as nothing else changes it, which is why forget_ages exists. Listing,
 * reading and removing go to the file system and give up when the folder's path holds a link.
 */
#include "diagnostics/uploads/outbox.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>
#include <utility>

#include "diagnostics/uploads/outbox_names.hpp"
#include "engine/os/files.hpp"

namespace diagnostics::uploads {
namespace {

namespace fs = std::filesystem;

bool earlier(const std::timespec& a, const std::timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}


// Carries into the seconds, because futimens refuses a nanosecond part of a full second: 7 s and
// 999999999 ns become 8 s and 0 ns.
std::timespec one_tick_after(std::timespec t) {
  if (++t.tv_nsec >= 1'000'000'000) {
    t.tv_nsec = 0;
    ++t.tv_sec;
  }
  return t;
}

// Temporary file, content, sync, time stamp, rename. The temporary file goes on failure; one
// left by a kill is never sent and goes with the next disable.
bool write_record(const fs::path& target, std::string_view text, const std::timespec& stamp) {
  fs::path temp = target;
  temp += TEMP_SUFFIX;
  std::string error;
  const int fd = engine::open_owned_file(temp, O_WRONLY, true, true, error);
  if (fd < 0) return false;
  // UTIME_OMIT leaves the access time alone; only the modification time carries the age.
  const std::timespec times[2] = {{0, UTIME_OMIT}, stamp};
  // The stamp comes after the write, which would itself set the modification time to the present.
  bool ok = engine::write_all(fd, text) && ::fsync(fd) == 0 && ::futimens(fd, times) == 0;
  // close runs even after a failure, so the descriptor is not leaked, and its own error counts
  // too.
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  engine::sync_folder(target.parent_path());
  return true;
}

bool is_real_folder(const fs::path& folder) {
  struct stat info {};
  // lstat looks at the entry itself, so a link to a folder is not taken for a folder.
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool Outbox::ensure_folder() const {
  std::error_code ec;
  // The error code is not looked at because the test below decides, whether the folder was just
  // made or stood there before.
  fs::create_directories(folder_, ec);
  return is_real_folder(folder_);
}

std::vector<std::string> Outbox::list() const {
  std::vector<std::string> names;
  if (!is_real_folder(folder_)) return names;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    // symlink_status does not follow links, so a link to a folder is listed like a file and can be
    // removed.
    if (it->symlink_status(type_ec).type() == fs::file_type::directory) continue;
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void Outbox::load_ages() {
  ages_.clear();
  ages_loaded_ = true;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Temporary and foreign files get no age, so they neither count towards the limit nor are
    // trimmed.
    if (!is_record_file_name(name)) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    ages_.push_back({info.st_mtim, std::move(name)});
  }
  // Oldest first; equal times fall back to the name, so the order is always the same.
  std::sort(ages_.begin(), ages_.end(), [](const Age& a, const Age& b) {
    if (earlier(a.time, b.time)) return true;
    if (earlier(b.time, a.time)) return false;
    return a.name < b.name;
  });
}

StoreResult Outbox::store(std::string_view id, std::string_view text, bool trim) {
  StoreResult result;
  if (!ensure_folder()) {
    result.status = StoreStatus::FolderFailed;
    return result;
  }
  const std::string name = record_file_name(id);
  const fs::path target = folder_ / name;
  // Checked before writing, because the final rename would silently replace an existing file.
  if (engine::path_kind(target) != engine::PathKind::Missing) {
    result.status = StoreStatus::AlreadyStored;
    return result;
  }

  if (!ages_loaded_) load_ages();
  std::timespec stamp{};
  ::clock_gettime(CLOCK_REALTIME, &stamp);
  // Covers a clock that stands still or was set back: with the newest record at 100.5 s and the
  // clock at 99 s, the stamp is 100.500000001 s. This also keeps ages_ sorted when the new entry
  // is appended at its end.
  if (!ages_.empty() && !earlier(ages_.back().time, stamp)) stamp = one_tick_after(ages_.back().time);
  if (!write_record(target, text, stamp)) {
    result.status = StoreStatus::WriteFailed;
    return result;
  }
  result.status = StoreStatus::Stored;
  ages_.push_back({stamp, name});

  // The entry leaves the list before its file is deleted, so the loop ends even if deletions fail.
  // With 500 records present, one store makes 501 and the oldest goes.
  while (trim && ages_.size() > OUTBOX_RECORD_LIMIT) {
    const std::string oldest = ages_.front().name;
    ages_.erase(ages_.begin());
    // One that is gone already (deleted by hand, say) only leaves the list.
    if (::unlink((folder_ / oldest).c_str()) == 0) ++result.dropped;
  }
  return result;
}

std::optional<std::string> Outbox::read_record(std::string_view name) const {
  if (!is_record_file_name(name) || !is_real_folder(folder_)) return std::nullopt;
  engine::FileRead read = engine::read_owned_file(folder_ / std::string(name), RECORD_SIZE_LIMIT);
  if (!read.ok()) return std::nullopt;
  return std::move(read.bytes);
}

bool Outbox::contains(std::string_view name) const {
  return engine::path_kind(folder_ / std::string(name)) != engine::PathKind::Missing;
}

bool Outbox::remove(std::string_view name) {
  if (!is_real_folder(folder_) || ::unlink((folder_ / std::string(name)).c_str()) != 0)
    return false;
  // Reached only after a successful deletion; a file that could not be removed keeps its age and
  // still counts.
  std::erase_if(ages_, [name](const Age& age) { return age.name == name; });
  return true;
}

}  // namespace diagnostics::uploads
