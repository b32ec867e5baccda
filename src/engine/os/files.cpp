/*
 * Does file work on POSIX descriptors, with std::filesystem for making folders and walking them.
 * Whole-file reads and FileHandle both open through open_owned_file, which checks the type by
 * path, opens, and checks again on the descriptor. Replacement runs through AtomicFileWriter: open
 * creates a temporary file beside the target, write fills it, and commit syncs, closes, renames
 * and syncs the folder, in that order. Error texts are built from errno, so each must be made
 * before a later call can change it.
 */
#include "engine/os/files.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempInfix = ".tmp-";
// Two digits per byte, so 32 digits spell the 16 bytes drawn in unguessable_hex. is_temp_name_for
// expects the same infix and count, so after a change to either, leftovers with the old form are
// no longer recognised.
constexpr std::size_t kTempHexDigits = 32;

// Reads errno when called, so it has to follow the failing call directly, before a close or
// unlink.
std::string errno_text(std::string_view what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

std::string not_regular_text(const fs::path& path) {
  return path.string() + " is not a regular file";
}


PathKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::Regular;
  if (S_ISDIR(mode)) return PathKind::Folder;
  if (S_ISLNK(mode)) return PathKind::Link;
  return PathKind::Other;
}

// 128 bits from the kernel; should that ever fail, a mix that is still unique per process
// (the exclusive create catches the rest).
std::string unguessable_hex() {
  unsigned char bytes[kTempHexDigits / 2] = {};
  std::size_t got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
  // on from what it already has.
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  if (got < sizeof bytes) {
    static std::atomic<std::uint64_t> counter{0};
    // Process id in the upper half, a running counter below it, then clock ticks: two 64-bit words
    // fill exactly the 16 bytes. Another digit count would need a mix of another size.
    const std::uint64_t mix[2] = {
        (static_cast<std::uint64_t>(::getpid()) << 32) ^ counter++,
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::memcpy(bytes, mix, sizeof bytes);
  }
  static constexpr char HEX[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char b : bytes) {
    // High half first, so the byte 0xA7 becomes "a7".
    hex.push_back(HEX[b >> 4]);
    hex.push_back(HEX[b & 0xF]);
  }
  return hex;
}

}  // namespace

// One write may take only part of the bytes, so the written prefix is dropped and the rest tried
// again. Empty input succeeds without touching `fd`.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void sync_folder(const fs::path& folder) {
  // The parent path of a bare file name is empty, which stands for the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

PathKind path_kind(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    // ENOTDIR means a parent is not a folder, so nothing can stand at the path. Other failures,
    // such as a denied permission, give Other, so callers refuse the path instead of taking it as
    // free.
    return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Other;
  }
  return kind_of(info.st_mode);
}

namespace {

// Missing counts, so that a first write can create the target.
bool target_is_replaceable(const fs::path& path) {
  const PathKind kind = path_kind(path);
  return kind == PathKind::Missing || kind == PathKind::Regular;
}

}  // namespace

// The caller owns the returned descriptor and must close it. read_owned_file turns the errno left
// here into a status, which is why some failures set it by hand.
int open_owned_file(const fs::path& path, int access_flags, bool create, bool truncate,
                    std::string& error) {
  // Looked at before opening, so a device is never opened at all; checked again on the open
  // descriptor, so a swap in between changes nothing.
  const PathKind before = path_kind(path);
  if (before != PathKind::Regular && (before != PathKind::Missing || !create)) {
    error = before == PathKind::Missing ? errno_text("cannot open", path) : not_regular_text(path);
    // Building the message may have changed errno, and ENOENT is how read_owned_file recognises a
    // missing file.
    if (before == PathKind::Missing) errno = ENOENT;
    return -1;
  }
  // If a FIFO is swapped in after the check, O_NONBLOCK keeps the open from waiting for a writer;
  // a link swapped in fails with ELOOP.
  int flags = access_flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  if (create) flags |= O_CREAT;
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    error = errno == ELOOP ? not_regular_text(path) : errno_text("cannot open", path);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = not_regular_text(path);
    errno = EINVAL;
    return -1;
  }
  // Non-blocking mode was only wanted for the open itself; reads and writes on the descriptor go
  // back to normal.
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  if (truncate && ::ftruncate(fd, 0) != 0) {
    error = errno_text("cannot truncate", path);
    // close may overwrite errno, and the caller needs the reason the truncation failed.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

IoResult make_folders(const fs::path& folder) {
  std::error_code ec;
  // Success is judged by what stands at the path afterwards, so a folder that another process made
  // at the same moment counts too. is_directory follows links, so a link to a folder passes.
  fs::create_directories(folder, ec);
  if (fs::is_directory(folder, ec)) return IoResult::success();
  return IoResult::failure("cannot create folder " + folder.string() +
                           (ec ? ": " + ec.message() : std::string()));
}

std::vector<std::string> list_files(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // increment(ec) reports an error where ++ would throw. An error ends the walk and the names
  // found so far are kept.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    // A separate error code, so an entry whose type cannot be read is left out without ending the
    // walk.
    if (it->symlink_status(type_ec).type() == fs::file_type::regular)
      names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool file_exists(const fs::path& path) {
  return path_kind(path) == PathKind::Regular;
}

// unlink acts on the name itself: a link is removed and its target stays.
IoResult delete_file(const fs::path& path) {
  if (::unlink(path.c_str()) != 0) return IoResult::failure(errno_text("cannot delete", path));
  return IoResult::success();
}

IoResult rename_file(const fs::path& from, const fs::path& to) {
  // A move to another file system fails; there is no fallback to copying.
  if (::rename(from.c_str(), to.c_str()) != 0)
    return IoResult::failure(errno_text("cannot rename", from) + " -> " + to.string());
  return IoResult::success();
}

// The bound is applied twice: to the size reported before reading, which spares reading a large
// file, and to the bytes really read, which covers a file that grew.
FileRead read_owned_file(const fs::path& path, std::size_t max_bytes) {
  FileRead result;
  switch (path_kind(path)) {
    case PathKind::Missing:
      // The status starts as Missing, and a missing file carries no error text.
      return result;
    case PathKind::Regular:
      break;
    default:
      result.status = ReadStatus::NotRegular;
      result.error = not_regular_text(path);
      return result;
  }
  std::string error;
  const int fd = open_owned_file(path, O_RDONLY, false, false, error);
  if (fd < 0) {
    // ENOENT here means the file vanished after the check above. EINVAL is the mark
    // open_owned_file sets when the opened descriptor is not a regular file, and ELOOP means a
    // link.
    result.status = errno == ENOENT ? ReadStatus::Missing
                    : errno == EINVAL || errno == ELOOP ? ReadStatus::NotRegular
                                                        : ReadStatus::Unreadable;
    if (result.status != ReadStatus::Missing) result.error = std::move(error);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && static_cast<std::uint64_t>(info.st_size) > max_bytes) {
    ::close(fd);
    result.status = ReadStatus::TooLarge;
    result.error = path.string() + " is larger than " + std::to_string(max_bytes) + " bytes";
    return result;
  }
  // Read to the end but never past the bound, even if the file grows meanwhile.
  std::string bytes;
  // One byte more than the size lets the end be seen without growing: for a 10-byte file the
  // buffer is 11, the first read can bring 10, and the next finds the end.
  bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), max_bytes) + 1);
  std::size_t have = 0;
  for (;;) {
    // A full buffer doubles, but only up to one byte past the bound. With a bound of 100 and 11
    // bytes to start, it grows to 22, 44, 88 and then 101; filling all 101 proves the file too
    // large.
    if (have == bytes.size()) {
      if (bytes.size() > max_bytes) break;
      bytes.resize(std::min(bytes.size() * 2, max_bytes + 1));
    }
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = ReadStatus::Unreadable;
      result.error = errno_text("cannot read", path);
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (have > max_bytes) {
    result.status = ReadStatus::TooLarge;
    result.error = path.string() + " is larger than " + std::to_string(max_bytes) + " bytes";
    return result;
  }
  bytes.resize(have);
  result.status = ReadStatus::Ok;
  result.bytes = std::move(bytes);
  return result;
}

// Folds every status but Ok into nothing; use read_owned_file where a missing file must be told
// from a refused one.
std::optional<std::string> read_file(const fs::path& path, std::size_t max_bytes) {
  FileRead read = read_owned_file(path, max_bytes);
  if (!read.ok()) return std::nullopt;
  return std::move(read.bytes);
}

std::optional<std::string> read_file_tail(const fs::path& path, std::size_t max_bytes) {
  FileHandle file;
  if (!file.open(path, FileOpenMode::Read)) return std::nullopt;
  const std::uint64_t length = file.length();
  // For a length of 1000 and a bound of 300 the read starts at 700. The count is fixed from this
  // length too, so bytes appended later stay out.
  const std::uint64_t start = length > max_bytes ? length - max_bytes : 0;
  if (file.has_error() || !file.seek(start)) return std::nullopt;
  std::string bytes = file.read(static_cast<std::size_t>(length - start));
  if (file.has_error()) return std::nullopt;
  return bytes;
}

// The length is compared first, which keeps the later substr calls in range. For the target "save"
// a match has 4 + 5 + 32 = 41 characters. Only lower-case digits pass, as unguessable_hex writes
// no others.
bool is_temp_name_for(std::string_view name, std::string_view target) {
  if (name.size() != target.size() + kTempInfix.size() + kTempHexDigits) return false;
  if (name.substr(0, target.size()) != target) return false;
  if (name.substr(target.size(), kTempInfix.size()) != kTempInfix) return false;
  const std::string_view digits = name.substr(target.size() + kTempInfix.size());
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The name of a write still under way matches as well, so call this only while no writer for
// `target` is open.
int remove_stale_temp_files(const fs::path& folder, std::string_view target) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!is_temp_name_for(it->path().filename().string(), target)) continue;
    if (path_kind(it->path()) != PathKind::Regular) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

// A writer can be used again: an unfinished temporary file is removed and the old error forgotten
// before the new target is looked at.
IoResult AtomicFileWriter::open(const fs::path& path) {
  abandon();
  error_.clear();
  path_ = path;
  if (!target_is_replaceable(path)) return fail(not_regular_text(path) + "; left as it is");
  // Same folder, so the rename stays on one file system; exclusive, so nothing planted under
  // the name is ever written through.
  for (int attempt = 0; attempt < 4 && fd_ < 0; ++attempt) {
    temp_ = path;
    temp_ += std::string(kTempInfix) + unguessable_hex();
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a name clash is worth another try; a full disk or a denied permission would fail under
    // a new name too.
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    std::string why = errno_text("cannot create", temp_);
    // Nothing was created, so the name must be forgotten before fail calls abandon, which would
    // otherwise unlink a file that this writer did not make.
    temp_.clear();
    return fail(std::move(why));
  }
  return IoResult::success();
}

IoResult AtomicFileWriter::write(std::string_view bytes) {
  if (!error_.empty()) return IoResult::failure(error_);
  if (fd_ < 0) return fail("write before open of " + path_.string());
  if (!write_all(fd_, bytes)) return fail(errno_text("cannot write", temp_));
  return IoResult::success();
}

// The sync comes before the rename, so that after a crash the target's name does not lead to data
// that never reached the disk.
IoResult AtomicFileWriter::commit(const std::function<bool(const fs::path&)>& before_rename) {
  if (!error_.empty()) return IoResult::failure(error_);
  if (fd_ < 0) return fail("commit before open of " + path_.string());
  std::string error;
  if (::fsync(fd_) != 0) error = errno_text("cannot sync", temp_);
  // Closing can report a late write error, so it counts as a failure, but an earlier sync error
  // keeps its place.
  if (::close(fd_) != 0 && error.empty()) error = errno_text("cannot close", temp_);
  // Cleared whatever close returned, since abandon would otherwise close the same number again,
  // which may by then belong to another file.
  fd_ = -1;
  if (error.empty() && before_rename && !before_rename(temp_))
    error = "write interrupted before rename of " + path_.string();
  // The target may have changed since open, and rename would replace a link without complaint.
  if (error.empty() && !target_is_replaceable(path_))
    error = not_regular_text(path_) + "; left as it is";
  if (error.empty() && ::rename(temp_.c_str(), path_.c_str()) != 0)
    error = errno_text("cannot rename", temp_) + " -> " + path_.string();
  if (!error.empty()) return fail(std::move(error));
  // The temporary name is gone after the rename, so abandon has nothing left to unlink.
  temp_.clear();
  sync_folder(path_.parent_path());
  return IoResult::success();
}

// The first reason is kept, and later calls return it again. `why` is taken by value because it is
// often built from temp_, which abandon clears.
IoResult AtomicFileWriter::fail(std::string why) {
  if (error_.empty()) error_ = std::move(why);
  abandon();
  return IoResult::failure(error_);
}

// Resets what it releases, so repeated calls do no harm: open, fail and the destructor all rely on
// that.
void AtomicFileWriter::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

IoResult write_file_atomic(const fs::path& path, std::string_view bytes,
                           const AtomicWriteOptions& options) {
  // The early returns below leave cleaning up to the writer's destructor.
  AtomicFileWriter file;
  if (IoResult opened = file.open(path); !opened) return opened;
  // This callback writes to the descriptor directly, so the writer learns of a failure only
  // through fail.
  if (options.write_bytes) {
    if (!options.write_bytes(file.descriptor(), bytes))
      return file.fail(errno_text("cannot write", file.temp_path()));
  } else if (IoResult written = file.write(bytes); !written) {
    return written;
  }
  return file.commit(options.before_rename);
}

// FileHandle

FileHandle::~FileHandle() {
  close();
}

// The source is left with a null stream, so just one of the two handles closes it.
FileHandle::FileHandle(FileHandle&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), error_(std::move(other.error_)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    // The stream held so far is closed first or it would leak. Its error, even one from this
    // close, is then replaced by the other handle's.
    close();
    file_ = std::exchange(other.file_, nullptr);
    error_ = std::move(other.error_);
  }
  return *this;
}

// Keeps the first error until open or clear_error resets it, since later failures are often only
// its consequences.
void FileHandle::fail(std::string_view what) {
  if (error_.empty()) error_ = std::string(what) + ": " + std::strerror(errno);
}

bool FileHandle::open(const fs::path& path, FileOpenMode mode) {
  close();
  error_.clear();
  int access = O_RDONLY;
  bool create = false;
  bool truncate = false;
  // fdopen neither creates nor truncates, even with "wb"; open_owned_file does both. The mode only
  // has to agree with the access flags.
  const char* stdio_mode = "rb";
  switch (mode) {
    case FileOpenMode::Read:
      break;
    case FileOpenMode::Write:
      access = O_WRONLY;
      create = truncate = true;
      stdio_mode = "wb";
      break;
    case FileOpenMode::ReadWrite:
      access = O_RDWR;
      create = true;
      stdio_mode = "r+b";
      break;
  }
  std::string why;
  const int fd = open_owned_file(path, access, create, truncate, why);
  if (fd < 0) {
    error_ = why;
    return false;
  }
  file_ = ::fdopen(fd, stdio_mode);
  if (file_ == nullptr) {
    // The stream did not take over the descriptor, so it is closed here, after errno has gone into
    // the message.
    fail("cannot open " + path.string());
    ::close(fd);
    return false;
  }
  return true;
}

void FileHandle::close() {
  if (file_ != nullptr) {
    // fclose writes out what is still buffered, so a full disk may show only here. The stream is
    // gone even on failure, and the error stays readable.
    if (std::fclose(file_) != 0) fail("close failed");
    file_ = nullptr;
  }
}

bool FileHandle::write(std::string_view bytes) {
  if (file_ == nullptr) {
    // No system call has failed here, so errno is set to give the message a fitting reason.
    errno = EBADF;
    fail("write on a closed file");
    return false;
  }
  // Success means stdio accepted the bytes; errors from the disk may come later, in flush or
  // close.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    fail("write failed");
    return false;
  }
  return true;
}

std::string FileHandle::read(std::size_t count) {
  std::string bytes;
  if (file_ == nullptr) {
    errno = EBADF;
    fail("read on a closed file");
    return bytes;
  }
  bytes.resize(count);
  const std::size_t got = std::fread(bytes.data(), 1, count, file_);
  // A short count at the end of the file is normal; ferror tells it from a real failure.
  if (got < count && std::ferror(file_)) fail("read failed");
  bytes.resize(got);
  return bytes;
}

// On a ReadWrite handle, C streams also need a seek between reading and writing, even to the same
// position.
bool FileHandle::seek(std::uint64_t position) {
  if (file_ == nullptr || ::fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) {
    fail("seek failed");
    return false;
  }
  return true;
}

bool FileHandle::seek_end() {
  if (file_ == nullptr || ::fseeko(file_, 0, SEEK_END) != 0) {
    fail("seek failed");
    return false;
  }
  return true;
}

std::uint64_t FileHandle::position() const {
  if (file_ == nullptr) return 0;
  const off_t at = ::ftello(file_);
  // A failed query reads as 0 and leaves the sticky error alone.
  return at < 0 ? 0 : static_cast<std::uint64_t>(at);
}

std::uint64_t FileHandle::length() const {
  if (file_ == nullptr) return 0;
  // fstat does not see bytes still in the stdio buffer: with 100 on disk and 20 buffered it would
  // say 100, not 120.
  std::fflush(file_);
  struct stat info {};
  if (::fstat(::fileno(file_), &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

bool FileHandle::flush(bool sync) {
  if (file_ == nullptr || std::fflush(file_) != 0) {
    fail("flush failed");
    return false;
  }
  // fsync covers only what the kernel already holds, so it has to come after fflush.
  if (sync && ::fsync(::fileno(file_)) != 0) {
    fail("sync failed");
    return false;
  }
  return true;
}

}  // namespace engine
