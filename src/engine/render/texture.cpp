/*
 * Holds pictures on the CPU side, tracks what changed in them, and loads them through a shared
 * cache. Edits raise a version and mark dirty row runs, which tell a reader of the texture what is
 * out of date. Pixels that can be read or made again may be dropped, and image() brings them back
 * through restore_pixels. The loaders look in the cache first and store what they decode there;
 * failures become grey placeholders, so callers get a texture to draw rather than null.
 */
#include "engine/render/texture.hpp"

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <span>
#include <unordered_map>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/os/base64.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/os/resource_paths.hpp"

namespace engine {
namespace {

std::mutex g_release_mutex;
std::vector<unsigned> g_released;
std::atomic<std::uint64_t> g_next_serial{1};
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

Texture::Texture() : serial_(g_next_serial++) {}

// Gives a decoded picture the file it came from, so that its pixels can be dropped and read again.
struct TextureFile {
  static void set(Texture& texture, std::string file) { texture.file_ = std::move(file); }
  // A picture of the file's size whose pixels are decoded at their first read.
  static std::shared_ptr<Texture> waiting(std::string file, int width, int height, bool mipmaps) {
    auto texture = Texture::waiting(width, height, mipmaps);
    texture->file_ = std::move(file);
    return texture;
  }
};

const Image& Texture::image() const {
  if (pixels_dropped_) restore_pixels();
  return image_;
}

void Texture::drop_pixels() {
  // Pixels go only when a file or a maker can bring them back.
  if ((file_.empty() && !make_) || render_target_ || placeholder_ || pixels_dropped_ ||
      image_.pixels.empty())
    return;
  // Asked while the pixels are still here, so the answer is kept for this version; asking later
  // would mean decoding them again.
  is_opaque();
  std::lock_guard lock(pixels_mutex_);
  // Swapping with an empty vector gives the memory back, which clear() need not do. Width, height
  // and format stay, and restore_pixels checks the new pixels against them.
  std::vector<std::uint8_t>().swap(image_.pixels);
  pixels_dropped_ = true;
}

void Texture::restore_pixels() const {
  std::lock_guard lock(pixels_mutex_);
  // Another thread may have restored the pixels between the caller's test and this lock.
  if (!pixels_dropped_) return;
  std::optional<Image> image;
  if (make_) {
    image = make_();
  } else {
    auto bytes = read_file_bytes(file_);
    if (bytes) image = decode_image(*bytes);
  }
  if (image && image->width == image_.width && image->height == image_.height &&
      image->format == image_.format) {
    image_.pixels = std::move(image->pixels);
  } else {
    // The file changed or went away during play: the same size in grey, never a crash.
    push_error(make_ ? std::string("A picture made on first use came out another size")
               : waiting_ ? "Image could not be decoded: " + file_
                          : "Image file could not be read again: " + file_);
    const std::size_t size = std::size_t(image_.width) * image_.height;
    image_.pixels = image_.format == ImageFormat::Rgba8
                        ? Image::filled(image_.width, image_.height, 0x808080FFu).pixels
                        : std::vector<std::uint8_t>(size * image_.bytes_per_pixel(), 0x80);
  }
  pixels_dropped_ = false;
  // The first read of a picture waiting for its use is its upload: it may let them go after it.
  if (waiting_.exchange(false)) return;
  // Whoever read them once may read them again: from now on they stay.
  file_.clear();
  // With both sources gone drop_pixels returns early. A waiting picture can thus be dropped once
  // after its first read, and the read after that keeps its pixels for good.
  make_ = nullptr;
}

bool Texture::is_opaque() const {
  // The scan runs once per version; edits raise version_ and so make the kept answer stale.
  if (opaque_version_ == version_) return opaque_;
  // Dropped pixels were counted before they went; a picture waiting for its use is made now.
  if (pixels_dropped_) restore_pixels();
  opaque_version_ = version_;
  opaque_ = false;
  if (render_target_ || image_.format != ImageFormat::Rgba8 || image_.empty()) return false;
  const std::vector<std::uint8_t>& px = image_.pixels;
  if (px.size() < std::size_t(image_.width) * image_.height * 4) return false;
  // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on; the first one below 255 settles
  // the answer.
  for (std::size_t i = 3; i < px.size(); i += 4)
    if (px[i] != 255) return false;
  return opaque_ = true;
}

// The version and the dirty mark are set before the caller writes. Call this again for every later
// change, since writes through a kept reference mark nothing.
Image& Texture::edit_image() {
  keep_changed_pixels();
  ++version_;
  mark_all_dirty();
  CanvasItem::note_canvas_change();
  return image_;
}

Image& Texture::edit_rows(int y, int rows) {
  keep_changed_pixels();
  ++version_;
  CanvasItem::note_canvas_change();
  // Both ends are clamped to the image: y = -2 with 5 rows gives rows 0 to 3, end excluded. A
  // range wholly outside adds no run, though the version has gone up.
  const int first = std::clamp(y, 0, image_.height);
  const int end = std::clamp(y + rows, 0, image_.height);
  if (end > first) {
    // Joins the runs it touches; past the last run it joins the nearest.
    DirtyRows added{first, end};
    int kept = 0;
    for (int i = 0; i < span_count_; ++i) {
      const DirtyRows run = spans_[std::size_t(i)];
      // Runs that merely touch also join: with 0-4 and 10-12 stored, adding 4-10 leaves the single
      // run 0-12. Runs that stay are moved down in place, since kept is never ahead of i.
      if (run.end >= added.first && run.first <= added.end) {
        added = {std::min(run.first, added.first), std::max(run.end, added.end)};
      } else {
        spans_[std::size_t(kept++)] = run;
      }
    }
    span_count_ = kept;
    if (span_count_ == kDirtySpans) {
      int nearest = 0, gap = image_.height;
      for (int i = 0; i < span_count_; ++i) {
        const DirtyRows run = spans_[std::size_t(i)];
        // One of the two differences is the number of rows between the runs, the other is
        // negative: for 20-22 against 10-15 they are -12 and 5, so the gap is 5.
        const int d = std::max(run.first - added.end, added.first - run.end);
        if (d < gap) gap = d, nearest = i;
      }
      DirtyRows& run = spans_[std::size_t(nearest)];
      // The rows between the two are marked as well: some unchanged rows count as dirty, but no
      // changed row is lost.
      run = {std::min(run.first, added.first), std::max(run.end, added.end)};
    } else {
      spans_[std::size_t(span_count_++)] = added;
    }
  }
  return image_;
}

void Texture::mark_all_dirty() {
  spans_[0] = {0, image_.height};
  span_count_ = 1;
}

// One range around all runs: 0-4 and 10-12 give 0-12. It is empty when nothing is dirty.
Texture::DirtyRows Texture::dirty_rows() const {
  if (span_count_ == 0) return {};
  DirtyRows bounds = spans_[0];
  for (int i = 1; i < span_count_; ++i) {
    bounds.first = std::min(bounds.first, spans_[std::size_t(i)].first);
    bounds.end = std::max(bounds.end, spans_[std::size_t(i)].end);
  }
  return bounds;
}

std::shared_ptr<Texture> Texture::from_image(Image image, bool mipmaps) {
  if (image.empty()) return make_placeholder_texture();
  auto texture = std::shared_ptr<Texture>(new Texture());
  texture->image_ = std::move(image);
  texture->mipmaps_ = mipmaps;
  return texture;
}

std::shared_ptr<Texture> Texture::from_image_with_mips(Image image, std::vector<Image> levels) {
  auto texture = from_image(std::move(image), true);
  // The placeholder has its own size, so levels made for another picture must not be attached to
  // it.
  if (!texture->is_placeholder()) texture->mip_levels_ = std::move(levels);
  return texture;
}

std::shared_ptr<Texture> Texture::on_first_use(int width, int height, bool mipmaps,
                                               std::function<Image()> make) {
  if (width <= 0 || height <= 0 || !make) return make_placeholder_texture();
  auto texture = waiting(width, height, mipmaps);
  texture->make_ = std::move(make);
  return texture;
}

std::shared_ptr<Texture> Texture::waiting(int width, int height, bool mipmaps) {
  auto texture = std::shared_ptr<Texture>(new Texture());
  texture->image_.width = width;
  texture->image_.height = height;
  texture->mipmaps_ = mipmaps;
  // Nothing has been decoded yet, but marking the pixels as dropped sends the first image() call
  // into restore_pixels. The caller must then set file_ or make_, as that is where they come from.
  texture->pixels_dropped_ = true;
  texture->waiting_ = true;
  return texture;
}

std::shared_ptr<Texture> Texture::render_target(int width, int height, bool mipmaps) {
  auto texture = std::shared_ptr<Texture>(new Texture());
  texture->image_.width = width;
  texture->image_.height = height;
  texture->mipmaps_ = mipmaps;
  texture->render_target_ = true;
  return texture;
}

void Texture::resize_render_target(int width, int height) {
  // Asking for the current size keeps the version, so calling this repeatedly does not make the
  // texture look changed.
  if (!render_target_ || (width == image_.width && height == image_.height)) return;
  image_.width = width;
  image_.height = height;
  ++version_;
}

// The last reference may go on any thread, while a GL name can only be deleted where a context is
// current. The name is queued here for take_released_texture_names.
Texture::~Texture() {
  if (gl_name != 0) {
    std::lock_guard lock(g_release_mutex);
    g_released.push_back(gl_name);
  }
}

bool Texture::update(std::span<const std::uint8_t> pixels) {
  keep_changed_pixels();
  // This compares bytes, not dimensions. On a mismatch the pixels and the version stay as they
  // were.
  if (pixels.size() != image_.pixels.size()) {
    push_error("Texture update with a different pixel count", "the size and format must match");
    return false;
  }
  image_.pixels.assign(pixels.begin(), pixels.end());
  ++version_;
  mark_all_dirty();
  CanvasItem::note_canvas_change();
  return true;
}

void Texture::set_image(Image image) {
  if (image.empty()) return;
  // The old sources are forgotten, or a later drop and restore would bring back the previous
  // picture in place of this one.
  file_.clear();
  make_ = nullptr;
  waiting_ = false;
  pixels_dropped_ = false;
  image_ = std::move(image);
  ++version_;
  mark_all_dirty();
  CanvasItem::note_canvas_change();
}

std::shared_ptr<Texture> make_placeholder_texture() {
  auto texture = std::shared_ptr<Texture>(new Texture());
  texture->image_ = Image::filled(2, 2, 0x808080FFu);
  texture->placeholder_ = true;
  return texture;
}

const std::shared_ptr<Texture>& white_texture() {
  static const std::shared_ptr<Texture> white = Texture::from_image(Image::filled(1, 1, 0xFFFFFFFFu));
  return white;
}

std::vector<unsigned> take_released_texture_names() {
  std::lock_guard lock(g_release_mutex);
  // The queue is emptied as it is handed over, so a name is given out once and the caller has to
  // delete it.
  return std::exchange(g_released, {});
}

namespace {

// Loaded textures by resource and mip choice; failures stay for the whole run, so a missing file
// is reported once.
struct TextureCache {
  std::mutex mutex;
  // Weak, so the cache does not keep a picture alive once its users are gone.
  std::unordered_map<std::string, std::weak_ptr<Texture>> loaded;
  // Strong, so the placeholder outlives its users and the weak entry under the same key still
  // finds it; otherwise the file would be tried and reported again.
  std::unordered_map<std::string, std::shared_ptr<Texture>> failed;
};

TextureCache& texture_cache() {
  static TextureCache cache;
  return cache;
}

std::string resource_key(std::string_view path) {
  std::string key(path);
  if (key.starts_with("res://")) key = key.substr(6);
  return key;
}

std::string cache_key(const std::string& key, bool mipmaps) { return key + (mipmaps ? "#mip" : ""); }

std::shared_ptr<Texture> cached(TextureCache& cache, const std::string& key) {
  // An entry whose texture has gone gives null, just like a missing one, and the caller loads it
  // again.
  if (auto it = cache.loaded.find(key); it != cache.loaded.end()) return it->second.lock();
  return nullptr;
}

// Reading and decoding touch nothing shared, so they may run on any thread; what went wrong is
// handed back to be reported on the caller's.
struct Decoded {
  std::shared_ptr<Texture> texture;
  std::string error;
};

Decoded decode_texture(const std::string& key, bool mipmaps) {
  const std::string full = resolve_resource_path(key);
  auto bytes = read_file_bytes(full);
  if (!bytes) return {nullptr, "Image file not found: " + full};
  auto image = decode_image(*bytes);
  if (!image) return {nullptr, "Image could not be decoded: " + full};
  auto texture = Texture::from_image(std::move(*image), mipmaps);
  // Remembering the resolved file is what allows drop_pixels to let this picture's pixels go.
  TextureFile::set(*texture, full);
  return {std::move(texture), {}};
}

// Caches a decoded texture under `key` (one another thread stored meanwhile wins).
std::shared_ptr<Texture> store(TextureCache& cache, const std::string& key, Decoded decoded) {
  // This also covers one resource asked for twice in a set: both requests miss and decode, the
  // first result is stored, and the second request gets that same texture.
  if (auto existing = cached(cache, key)) return existing;
  if (!decoded.texture) {
    push_error(decoded.error);
    decoded.texture = make_placeholder_texture();
    cache.failed[key] = decoded.texture;
  }
  cache.loaded[key] = decoded.texture;
  return decoded.texture;
}

}  // namespace

std::shared_ptr<Texture> load_texture(std::string_view path, bool mipmaps) {
  const TextureRequest request{path, mipmaps};
  return load_textures(std::span(&request, 1)).front();
}

std::vector<std::shared_ptr<Texture>> load_textures(std::span<const TextureRequest> requests) {
  TextureCache& cache = texture_cache();
  // Held until every decode has finished. The tasks must therefore not lock the cache themselves,
  // or get() below would wait forever.
  std::lock_guard lock(cache.mutex);
  std::vector<std::shared_ptr<Texture>> out(requests.size());
  std::vector<std::string> keys(requests.size());
  std::vector<std::future<Decoded>> pending(requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const std::string key = resource_key(requests[i].path);
    keys[i] = cache_key(key, requests[i].mipmaps);
    if ((out[i] = cached(cache, keys[i]))) continue;
    // One request decodes where it stands; only a set is worth the threads.
    const bool mipmaps = requests[i].mipmaps;
    // A deferred task runs inside get() on the calling thread.
    pending[i] = std::async(requests.size() > 1 ? std::launch::async : std::launch::deferred,
                            [key, mipmaps] { return decode_texture(key, mipmaps); });
  }
  // Results are taken in request order on the calling thread, so errors are reported here and not
  // from the workers.
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (!out[i]) out[i] = store(cache, keys[i], pending[i].get());
  }
  return out;
}

std::shared_ptr<Texture> load_texture_on_use(std::string_view path, bool mipmaps) {
  TextureCache& cache = texture_cache();
  std::lock_guard lock(cache.mutex);
  const std::string key = resource_key(path);
  const std::string keyed = cache_key(key, mipmaps);
  if (auto found = cached(cache, keyed)) return found;
  const std::string full = resolve_resource_path(key);
  // The head of the file is enough to learn the size; a missing or unreadable file is thus noticed
  // now, although decoding waits.
  const auto head = read_file_head(full, kImageHeadBytes);
  const auto size = head ? image_size(*head) : std::nullopt;
  Decoded decoded;
  if (size) {
    decoded.texture = TextureFile::waiting(full, (*size)[0], (*size)[1], mipmaps);
  } else {
    decoded.error = (head ? "Image could not be decoded: " : "Image file not found: ") + full;
  }
  // Stored under the key load_textures uses, so while this texture lives a normal load returns it
  // too, perhaps still undecoded.
  return store(cache, keyed, std::move(decoded));
}

void make_pixels(std::span<const std::shared_ptr<Texture>> textures) {
  std::vector<const Texture*> waiting;
  for (const std::shared_ptr<Texture>& texture : textures) {
    // Null entries, pictures that already have their pixels and repeats are skipped, so no two
    // tasks start on the same texture.
    if (texture && !texture->pixels_made() &&
        std::find(waiting.begin(), waiting.end(), texture.get()) == waiting.end()) {
      waiting.push_back(texture.get());
    }
  }
  std::vector<std::future<void>> made;
  // Starts at 1 because the calling thread decodes the first picture itself: three pictures need
  // two tasks. The raw pointers hold because the caller's span keeps the textures until every task
  // is done.
  for (std::size_t i = 1; i < waiting.size(); ++i) {
    made.push_back(
        std::async(std::launch::async, [texture = waiting[i]] { (void)texture->image(); }));
  }
  if (!waiting.empty()) (void)waiting.front()->image();
  for (std::future<void>& one : made) one.get();
}

std::shared_ptr<Texture> texture_from_base64_png(std::string_view base64,
                                                 std::function<void()> on_decode) {
  auto bytes = base64_decode(base64);
  // The length is tested first, since comparing the signature reads eight bytes.
  const bool png = bytes && bytes->size() >= 8 && std::equal(kPngSignature, kPngSignature + 8,
                                                             bytes->begin());
  const auto size = png ? image_size(*bytes) : std::nullopt;
  if (!size) {
    push_error("PNG from Base64 text could not be decoded");
    return make_placeholder_texture();
  }
  // The file is a fraction of its pixels: they are decoded when first read (the upload) and
  // go again after it, so a picture of a page never shown costs only its file.
  auto file = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
  const int width = (*size)[0], height = (*size)[1];
  return Texture::on_first_use(width, height, false, [file, width, height, on_decode] {
    // Runs at every decode, on whichever thread reads the pixels, so it may be called again after
    // a drop.
    if (on_decode) on_decode();
    std::optional<Image> image = decode_png(*file);
    if (image && image->width == width && image->height == height &&
        image->format == ImageFormat::Rgba8)
      return std::move(*image);
    push_error("PNG from Base64 text could not be decoded");
    // The grey picture has the promised size, so restore_pixels finds the dimensions it expects.
    return Image::filled(width, height, 0x808080FFu);
  });
}

}  // namespace engine
