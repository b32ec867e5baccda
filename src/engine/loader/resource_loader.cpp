/*
 * Finds, loads and hands out images and meshes, either in the background through a queue or at
 * once on the calling thread. A request is resolved to a real file, queued along with an entry,
 * picked up by work(), loaded by load_now() and stored by finish(); take() then removes it.
 * Synchronous loads bypass the queue and entries and share results through weak caches. mutex_
 * guards the queue, the entries and both caches, while file reading and decoding run without it.
 * Once set, stopping_ stays set and ends waits, decodes and new requests.
 */
#include "engine/loader/resource_loader.hpp"

#include <fstream>
#include <system_error>

#include "engine/app/user_data.hpp"
#include "engine/core/log.hpp"
#include "engine/loader/image_decode.hpp"
#include "engine/os/resource_paths.hpp"
#include "engine/render3d/pmesh.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The error_code overloads report filesystem failures as "not a file" or nullopt instead of
// throwing.
class DiskFiles final : public FileSource {
 public:
  bool is_file(const fs::path& path) const override {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
  }
  std::optional<std::vector<std::uint8_t>> read(const fs::path& path,
                                                std::size_t max_bytes) const override {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > max_bytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // Catches a short read, for instance when the file shrank after its size was taken.
    if (in.gcount() != static_cast<std::streamsize>(size)) return std::nullopt;
    return bytes;
  }
};

// Compares whole path components, not characters, so /data/res2/a.png is not inside /data/res.
// Both paths should be canonical. An empty folder contains nothing, so an empty user-data path
// refuses nothing.
bool inside(const fs::path& child, const fs::path& folder) {
  if (folder.empty()) return false;
  auto c = child.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++c) {
    if (f->empty()) continue;  // a trailing separator
    if (c == child.end() || *c != *f) return false;
  }
  return true;
}

// weakly_canonical() resolves symbolic links in the part that exists and accepts a missing tail,
// so a folder not yet created still gets a usable path.
fs::path canonical_or_self(const fs::path& path) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : canonical;
}

}  // namespace

std::shared_ptr<FileSource> disk_files() {
  static const auto files = std::make_shared<DiskFiles>();
  return files;
}

std::shared_ptr<Texture> texture_from_loaded(std::shared_ptr<LoadedImage>& image) {
  if (!image) return make_placeholder_texture();
  // Another holder may still read the pixels, so they are passed on without being moved out. The
  // weak pointers in the loader's caches do not add to this count.
  if (image.use_count() > 1) return Texture::from_image_with_mips(image->base, image->mips);
  auto texture = Texture::from_image_with_mips(std::move(image->base), std::move(image->mips));
  // The image has been emptied; dropping the last reference expires its cache entry, so a later
  // load_image() reads the file again rather than getting an image without pixels.
  image.reset();
  return texture;
}

// Everything the workers read (options_, roots_, user_data_) is set before the first one starts
// and not changed afterwards, which is why resolve() and load_now() can use it without the lock.
ResourceLoader::ResourceLoader(LoaderOptions options) : options_(std::move(options)) {
  if (!options_.files) options_.files = disk_files();
  if (!options_.root.empty()) {
    roots_.push_back(canonical_or_self(options_.root));
  } else {
    for (const std::string& root : resource_roots()) roots_.push_back(canonical_or_self(root));
  }
  user_data_ = canonical_or_self(options_.user_data.empty() ? user_data_dir() : options_.user_data);
  for (int i = 0; i < std::max(0, options_.workers); ++i) {
    Thread worker;
    // The first thread that fails to start ends the loop; the loader carries on with those already
    // running, or with none.
    if (worker.start([this] { work(); }, "loader-" + std::to_string(i)) != ThreadStartResult::Ok)
      break;
    workers_.push_back(std::move(worker));
  }
}

ResourceLoader::~ResourceLoader() {
  // The workers use this object's members, so they must have finished before the members are
  // destroyed.
  shutdown();
}

// A second call, such as the destructor's after an explicit one, finds the queue and workers empty
// and does nothing more.
void ResourceLoader::shutdown() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that a worker cannot test the flag, miss the notification and then
    // sleep for good.
    stopping_.store(true);
    for (const auto& [path, file] : queue_) {
      Entry& entry = entries_[path];
      entry.status = LoadStatus::Failed;
      entry.error = "Load cancelled at shutdown: " + path;
    }
    queue_.clear();
  }
  wake_.notify_all();
  // Joined without the lock, because a worker finishing its job needs mutex_ to record the result.
  for (Thread& worker : workers_) worker.join();
  workers_.clear();
}

// Maps a request path to the canonical file that will be read, or nullopt when it is refused or
// not found. The text checks come first, so a path with ".." or a URL never touches the disk.
std::optional<fs::path> ResourceLoader::resolve(std::string_view path) const {
  if (path.starts_with("res://")) path.remove_prefix(6);  // the install tree by name
  const std::string text(path);
  // After the prefix is gone, any remaining "://" marks another scheme.
  if (text.empty() || text.find("://") != std::string::npos || text.find('\\') != std::string::npos)
    return std::nullopt;
  const fs::path relative(text);
  if (relative.is_absolute() || relative.has_root_name()) return std::nullopt;
  for (const fs::path& part : relative)
    if (part == "..") return std::nullopt;
  std::vector<fs::path> names;
  // An explicit extension is taken as it stands. Otherwise both names are tried in one root before
  // the next, so a .pmesh in an earlier root wins over a .png in a later one.
  if (relative.has_extension()) {
    names.push_back(relative);
  } else {
    names.push_back(fs::path(text + ".png"));
    names.push_back(fs::path(text + ".pmesh"));
  }
  // The first folder of the tree that holds the file serves it.
  for (const fs::path& root : roots_) {
    for (const fs::path& name : names) {
      const fs::path candidate = root / name;
      if (!options_.files->is_file(candidate)) continue;
      // Symbolic links may point anywhere: the file itself must lie in the tree.
      const fs::path real = canonical_or_self(candidate);
      // A refused file ends the search; later roots are not tried.
      if (!inside(real, root) || inside(real, user_data_)) return std::nullopt;
      return real;
    }
  }
  return std::nullopt;
}

bool ResourceLoader::exists(std::string_view path) const {
  return resolve(path).has_value();
}

bool ResourceLoader::request(std::string_view path) {
  if (stopping_.load()) return false;
  const auto file = resolve(path);
  if (!file) return false;
  const std::string key(path);
  {
    std::lock_guard lock(mutex_);
    // Looking up and inserting in one step under the lock means two threads asking for the same
    // path queue it once.
    auto [it, fresh] = entries_.try_emplace(key);
    if (!fresh) return true;  // already on its way or waiting to be taken
    // Without workers the block ends and releases the lock first, since finish() takes the same
    // mutex.
    if (!workers_.empty()) {
      queue_.emplace_back(key, *file);
      wake_.notify_one();
      return true;
    }
  }
  // No worker could start: the load runs now.
  finish(key, load_now(key, *file));
  return true;
}

LoadStatus ResourceLoader::status(std::string_view path) const {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(path);
  return it == entries_.end() ? LoadStatus::NotRequested : it->second.status;
}

std::string ResourceLoader::error(std::string_view path) const {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(path);
  return it == entries_.end() ? std::string() : it->second.error;
}

std::optional<LoadedResource> ResourceLoader::take(std::string_view path) {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(path);
  // An entry that is still loading or has failed stays, so its status and error can still be read.
  if (it == entries_.end() || it->second.status != LoadStatus::Loaded) return std::nullopt;
  LoadedResource resource = std::move(it->second.resource);
  entries_.erase(it);
  return resource;
}

// The lock is held for the lookup and again for the store, but not during the load, so a slow file
// does not block other callers. Two threads may therefore both load an uncached path, and the
// later store stays in the cache.
template <class T>
std::shared_ptr<T> ResourceLoader::load_cached(
    std::string_view path, std::map<std::string, std::weak_ptr<T>, std::less<>>& cache) {
  {
    std::lock_guard lock(mutex_);
    if (const auto it = cache.find(path); it != cache.end())
      if (auto resource = it->second.lock()) return resource;
  }
  const auto file = resolve(path);
  if (!file) return nullptr;
  const std::string key(path);
  Outcome outcome = load_now(key, *file);
  if (!outcome.ok) {
    push_warning(outcome.error);
    return nullptr;
  }
  // The file's extension decides what was loaded, so asking for a mesh with a .png path ends here
  // with null.
  auto* resource = std::get_if<std::shared_ptr<T>>(&outcome.resource);
  if (!resource) return nullptr;
  std::lock_guard lock(mutex_);
  cache[key] = *resource;
  return *resource;
}

std::shared_ptr<Mesh> ResourceLoader::load_mesh(std::string_view path) {
  return load_cached(path, mesh_cache_);
}

std::shared_ptr<LoadedImage> ResourceLoader::load_image(std::string_view path) {
  return load_cached(path, image_cache_);
}

// Runs on a worker or on the calling thread. It takes no lock and changes no member; callers store
// the outcome and report its error.
ResourceLoader::Outcome ResourceLoader::load_now(const std::string& path, const fs::path& file) {
  const LoaderLimits& limits = options_.limits;
  const std::string extension = file.extension().string();
  // The comparison is case-sensitive: ".PNG" is refused.
  if (extension != ".png" && extension != ".pmesh")
    return {false, {}, "Not an image or a mesh: " + path};
  const auto bytes = options_.files->read(file, limits.max_file_bytes);
  if (!bytes) return {false, {}, "File could not be read or is larger than allowed: " + path};
  // The read itself cannot be interrupted, so the flag is checked before decoding starts.
  if (stopping_.load()) return {false, {}, "Load cancelled at shutdown: " + path};
  if (extension == ".png") {
    DecodedImage decoded = decode_png_rows(*bytes, {limits.max_image_side, &stopping_});
    if (!decoded.image)
      return {false, {}, "Image failed to load: " + path + " (" + decoded.error + ")"};
    auto image = std::make_shared<LoadedImage>();
    // Built before the base is moved out, since the chain is computed from its pixels.
    image->mips = make_mip_chain(*decoded.image, &stopping_);
    // An empty chain is also the normal result for a 1 × 1 image, so the flag, not the chain,
    // tells whether it was cancelled.
    if (stopping_.load()) return {false, {}, "Load cancelled at shutdown: " + path};
    image->base = std::move(*decoded.image);
    return {true, std::shared_ptr<LoadedImage>(std::move(image)), {}};
  }
  PmeshDecoded decoded = decode_pmesh(*bytes, limits.max_vertices);
  if (!decoded.arrays)
    return {false, {}, "Mesh failed to load: " + path + " (" + decoded.error + ")"};
  auto mesh = Mesh::from_arrays(std::move(*decoded.arrays), path);
  if (!mesh) return {false, {}, "Mesh failed to load: " + path + " (inconsistent arrays)"};
  return {true, std::move(mesh), {}};
}

// Publishes an outcome under the lock, so another thread sees the status together with its
// resource or error. The warning is pushed before locking.
void ResourceLoader::finish(const std::string& path, Outcome outcome) {
  if (!outcome.ok) push_warning(outcome.error);
  std::lock_guard lock(mutex_);
  Entry& entry = entries_[path];
  if (outcome.ok) {
    entry.status = LoadStatus::Loaded;
    // Later synchronous loads of the path find it in memory while it is held.
    if (auto* mesh = std::get_if<std::shared_ptr<Mesh>>(&outcome.resource))
      mesh_cache_[path] = *mesh;
    if (auto* image = std::get_if<std::shared_ptr<LoadedImage>>(&outcome.resource))
      image_cache_[path] = *image;
    // Moved last, because the caches above take their weak references from it.
    entry.resource = std::move(outcome.resource);
  } else {
    entry.status = LoadStatus::Failed;
    entry.error = std::move(outcome.error);
  }
}

void ResourceLoader::work() {
  for (;;) {
    std::pair<std::string, fs::path> job;
    {
      std::unique_lock lock(mutex_);
      // The predicate guards against spurious wake-ups and against work queued before this thread
      // began to wait.
      wake_.wait(lock, [this] { return stopping_.load() || !queue_.empty(); });
      if (stopping_.load()) return;
      // The job is moved out and removed under the lock, so exactly one worker gets it; the lock
      // is released before the slow load.
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    Outcome outcome = load_now(job.first, job.second);
    // A load that ends after shutdown began counts as cancelled even if it succeeded; its result
    // is dropped and no warning is pushed.
    if (stopping_.load()) {
      std::lock_guard lock(mutex_);
      Entry& entry = entries_[job.first];
      entry.status = LoadStatus::Failed;
      entry.error = "Load cancelled at shutdown: " + job.first;
      return;
    }
    finish(job.first, std::move(outcome));
  }
}

}  // namespace engine
