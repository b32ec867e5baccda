/*
 * Puts the modules' pictures, byte blocks and generated source on disk under res/ or src/ of the
 * output folder and records a digest for each. The image path checks and encodes first, the other
 * two pass their bytes straight on, and they all meet in write, which replaces the target and adds
 * the manifest entry. Failures collect in one error list, so a module sees false while the run can
 * print the reason. The manifest and the error list share one mutex; the two counters are atomic
 * and stay outside it.
 */
#include "core/gen_context.hpp"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/os/sha256.hpp"

namespace assetgen {
namespace {

std::string_view as_text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool same_content(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::error_code error;
  // Comparing sizes first settles a missing or differently sized file without reading it. With the
  // error code passed in, a missing file is reported there instead of thrown.
  if (std::filesystem::file_size(path, error) != bytes.size() || error) return false;
  std::ifstream in(path, std::ios::binary);
  const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return old == as_text(bytes);
}

}  // namespace

std::string_view asset_kind_name(AssetKind kind) {
  switch (kind) {
    case AssetKind::Png: return "png";
    case AssetKind::Webp: return "webp";
    case AssetKind::BitmapFont: return "fnt";
    case AssetKind::Wav: return "wav";
    case AssetKind::Mesh: return "pmesh";
  }
  return "?";
}

GenContext::GenContext(GenSettings settings, const InterfaceFont& font)
    : settings_(std::move(settings)),
      res_root_(settings_.out / "res"),
      src_root_(settings_.out / "src"),
      font_(font) {}

bool GenContext::write_image(const AssetSpec& spec, const engine::Image& image,
                             const PngOptions& options) const {
  // The picture is refused, not scaled, when it differs from its declared size.
  if (image.width != spec.width || image.height != spec.height) {
    return fail(std::string(spec.path) + ": drawn at " + std::to_string(image.width) + "x" +
                std::to_string(image.height) + ", declared " + std::to_string(spec.width) + "x" +
                std::to_string(spec.height));
  }
  std::vector<std::uint8_t> bytes;
  if (spec.kind == AssetKind::Png) {
    bytes = encode_png_file(image, options);
  } else if (spec.kind == AssetKind::Webp) {
    bytes = encode_webp_lossless(image);
  } else {
    return fail(std::string(spec.path) + ": not declared as a picture");
  }
  if (bytes.empty()) return fail(std::string(spec.path) + ": the encoder failed");
  return write(res_root_ / spec.path, "res/" + std::string(spec.path), bytes);
}

bool GenContext::write_file(const AssetSpec& spec, std::span<const std::uint8_t> bytes) const {
  return write(res_root_ / spec.path, "res/" + std::string(spec.path), bytes);
}

bool GenContext::write_source(std::string_view relative_path, std::string_view text) const {
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  return write(src_root_ / relative_path, "src/" + std::string(relative_path), {data, text.size()});
}

bool GenContext::write(const std::filesystem::path& full, std::string manifest_key,
                       std::span<const std::uint8_t> bytes) const {
  // Each call takes its own number, also when several modules write at once. With a limit of 2,
  // numbers 0 and 1 pass and 2 fails. The number also keeps temporary names apart within this
  // process.
  const int index = files_started_++;
  if (settings_.stop_after_files && index >= *settings_.stop_after_files)
    return fail(manifest_key + ": not written (stopped after " +
                std::to_string(*settings_.stop_after_files) + " files)");
  std::error_code error;
  std::filesystem::create_directories(full.parent_path(), error);
  if (error) return fail(full.parent_path().string() + ": cannot create folder: " + error.message());
  // An unchanged file keeps its time stamp, so the build does not recompile what depends on it.
  if (!same_content(full, bytes)) {
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system. The ".part-" in its name is what remove_partial_files looks for after a killed run.
    const std::filesystem::path temp =
        full.string() + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(index);
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // Closing flushes the buffer, so a full disk shows in the stream state before the rename.
      out.close();
      if (!out) {
        std::filesystem::remove(temp, error);
        return fail(full.string() + ": cannot write");
      }
    }
    std::filesystem::rename(temp, full, error);
    if (error) {
      // A second error code keeps the rename's own error for the message below.
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return fail(full.string() + ": cannot replace: " + error.message());
    }
  }
  // Unchanged files count too, although nothing was written for them.
  bytes_written_ += bytes.size();
  // Hashing happens before the lock is taken, so modules do not wait for each other's digests.
  const std::string digest = engine::sha256_hex(as_text(bytes));
  std::lock_guard lock(mutex_);
  if (manifest_.count(manifest_key) != 0) {
    // Pushed directly because fail would lock mutex_ again, and a std::mutex cannot be locked
    // twice by one thread.
    errors_.push_back(manifest_key + ": written twice");
    return false;
  }
  manifest_[std::move(manifest_key)] = digest;
  return true;
}

bool GenContext::fail(std::string message) const {
  std::lock_guard lock(mutex_);
  errors_.push_back(std::move(message));
  return false;
}

std::vector<std::string> GenContext::errors() const {
  std::lock_guard lock(mutex_);
  return errors_;
}

// Returns a copy, which the caller can read while other modules go on writing.
Manifest GenContext::manifest() const {
  std::lock_guard lock(mutex_);
  return manifest_;
}

}  // namespace assetgen
