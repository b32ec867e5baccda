#include <cstdio>
#include <filesystem>
#include <system_error>

#include "diagnostics/file_system.hpp"

namespace diagnostics {
namespace {

namespace fs = std::filesystem;

class LocalFile final : public WritableFile {
 public:
  LocalFile(std::FILE* file, std::uint64_t position) : file_(file), position_(position) {}
  ~LocalFile() override { close(); }

  std::uint64_t position() const override { return position_; }

  bool write(std::string_view bytes) override {
    if (file_ == nullptr) return false;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_);
    position_ += written;
    return written == bytes.size();
  }

  bool close() override {
    if (file_ == nullptr) return true;
    const bool flushed = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return flushed && closed;
  }

 private:
  std::FILE* file_;
  std::uint64_t position_;
};

std::unique_ptr<WritableFile> open_at_end(std::FILE* file) {
  if (file == nullptr) return nullptr;
  if (std::fseek(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    return nullptr;
  }
  const long end = std::ftell(file);
  if (end < 0) {
    std::fclose(file);
    return nullptr;
  }
  return std::make_unique<LocalFile>(file, static_cast<std::uint64_t>(end));
}

class LocalFileSystem final : public FileSystem {
 public:
  bool exists(const std::string& path) override {
    std::error_code error;
    return fs::exists(path, error);
  }

  bool create_folders(const std::string& path) override {
    std::error_code error;
    fs::create_directories(path, error);
    return fs::is_directory(path, error);
  }

  bool remove(const std::string& path) override {
    std::error_code error;
    return fs::remove(path, error);
  }

  bool rename_over(const std::string& from, const std::string& to) override {
    std::error_code error;
    fs::rename(from, to, error);
    return !error;
  }

  std::unique_ptr<WritableFile> open_append(const std::string& path) override {
    // "r+" keeps the content but fails on a missing file; only then is the file created.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) file = std::fopen(path.c_str(), "w+b");
    return open_at_end(file);
  }

  std::unique_ptr<WritableFile> open_truncate(const std::string& path) override {
    return open_at_end(std::fopen(path.c_str(), "wb"));
  }

  TailRead read_tail(const std::string& path, std::uint64_t limit) override {
    TailRead result;
    std::error_code error;
    if (fs::is_directory(path, error)) return result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return result;
    if (std::fseek(file, 0, SEEK_END) == 0) {
      const long end = std::ftell(file);
      if (end >= 0) {
        result.size = static_cast<std::uint64_t>(end);
        const std::uint64_t count = result.size < limit ? result.size : limit;
        if (std::fseek(file, static_cast<long>(result.size - count), SEEK_SET) == 0) {
          result.bytes.resize(count);
          result.bytes.resize(std::fread(result.bytes.data(), 1, count, file));
          result.opened = true;
        }
      }
    }
    std::fclose(file);
    return result;
  }
};

}  // namespace

std::shared_ptr<FileSystem> local_file_system() {
  static const auto files = std::make_shared<LocalFileSystem>();
  return files;
}

}  // namespace diagnostics
