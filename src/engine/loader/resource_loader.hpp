#pragma once
// The threaded resource loader: PNG images (decoded with their mip chains) and ".pmesh" meshes
// read from the read-only install tree on worker threads, handed to the main thread, which
// makes textures of them (their GPU upload happens on the main thread, like every GL call).
//
//   exists(path)    the file is there and may be loaded
//   request(path)   queue a background load; false when refused (see below) or not there
//   status(path)    NotRequested, InProgress, Loaded or Failed (with error(path))
//   take(path)      the loaded resource; the request is forgotten afterwards
//   load_mesh(path), load_image(path)
//                   synchronous loads on the calling thread, served from memory while anyone
//                   still holds what an earlier load of the same path produced
//
// Paths are relative to the install tree with '/' separators (a "res://" prefix is allowed);
// one without an extension finds
// "<path>.png", then "<path>.pmesh". Refused: absolute paths and URLs, any ".." part, anything
// that resolves outside the tree (symbolic links included) and anything inside the user-data
// folder. Caps: images up to 4096 x 4096, meshes up to 1,000,000 vertices, files up to 64 MiB.
// Every limit is checked before the data is trusted; a failed load says why and names the path.
//
// Two workers run the loads. The destructor (or shutdown) cancels what is queued, stops a
// decode between rows and joins the workers. If no worker can start, requests load at once on
// the calling thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/thread.hpp"
#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "engine/render3d/mesh.hpp"

namespace engine {

// An RGBA8 image with its mip chain (from half its size down to 1 x 1).
struct LoadedImage {
  Image base;
  std::vector<Image> mips;
};

// What a load produced: an image or a mesh.
using LoadedResource = std::variant<std::shared_ptr<LoadedImage>, std::shared_ptr<Mesh>>;

// A texture of a loaded image that uploads its own mip chain (no mipmap generation on the GPU).
// The pixels move into the texture when `image` is their only holder (it is then reset).
std::shared_ptr<Texture> texture_from_loaded(std::shared_ptr<LoadedImage>& image);

// Where the loader's bytes come from; tests put a spy in between.
class FileSource {
 public:
  virtual ~FileSource() = default;
  virtual bool is_file(const std::filesystem::path& path) const = 0;
  // The whole file, or nullopt when it cannot be read or is larger than `max_bytes`.
  virtual std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& path,
                                                        std::size_t max_bytes) const = 0;
};
std::shared_ptr<FileSource> disk_files();

enum class LoadStatus { NotRequested, InProgress, Loaded, Failed };

struct LoaderLimits {
  int max_image_side = 4096;
  std::size_t max_vertices = 1'000'000;
  std::size_t max_file_bytes = 64u * 1024 * 1024;
};

struct LoaderOptions {
  std::filesystem::path root;       // the install tree; empty: the resource folders in order
  std::filesystem::path user_data;  // refused; empty: the user-data folder in use
  std::shared_ptr<FileSource> files;
  LoaderLimits limits;
  int workers = 2;
};

class ResourceLoader {
 public:
  explicit ResourceLoader(LoaderOptions options = {});
  ~ResourceLoader();
  ResourceLoader(const ResourceLoader&) = delete;
  ResourceLoader& operator=(const ResourceLoader&) = delete;

  bool exists(std::string_view path) const;
  bool request(std::string_view path);
  LoadStatus status(std::string_view path) const;
  // Why the load failed ("" unless Failed); it names the path.
  std::string error(std::string_view path) const;
  std::optional<LoadedResource> take(std::string_view path);

  std::shared_ptr<Mesh> load_mesh(std::string_view path);
  std::shared_ptr<LoadedImage> load_image(std::string_view path);

  // Cancels queued and running loads and joins the workers; later requests are refused.
  void shutdown();
  bool has_workers() const { return !workers_.empty(); }

 private:
  struct Entry {
    LoadStatus status = LoadStatus::InProgress;
    LoadedResource resource;
    std::string error;
  };
  struct Outcome {
    bool ok = false;
    LoadedResource resource;
    std::string error;
  };

  std::optional<std::filesystem::path> resolve(std::string_view path) const;
  Outcome load_now(const std::string& path, const std::filesystem::path& file);
  // Loads now unless the cache still holds it; caches what loaded.
  template <class T>
  std::shared_ptr<T> load_cached(std::string_view path,
                                 std::map<std::string, std::weak_ptr<T>, std::less<>>& cache);
  void finish(const std::string& path, Outcome outcome);
  void work();

  LoaderOptions options_;
  std::vector<std::filesystem::path> roots_;  // canonical, in the order they are searched
  std::filesystem::path user_data_;
  std::vector<Thread> workers_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::string, std::filesystem::path>> queue_;
  std::map<std::string, Entry, std::less<>> entries_;
  // What earlier loads produced, while someone holds it.
  std::map<std::string, std::weak_ptr<Mesh>, std::less<>> mesh_cache_;
  std::map<std::string, std::weak_ptr<LoadedImage>, std::less<>> image_cache_;
  std::atomic<bool> stopping_{false};
};

}  // namespace engine
