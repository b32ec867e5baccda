#pragma once
// GPU textures backed by a CPU image. The renderer uploads lazily whenever the version moves,
// so pixels may be changed in place between frames (e.g. single-channel masks). A picture loaded
// from a file lets its CPU pixels go once uploaded and reads them from the file again if asked.
// A picture waiting for its first use knows only its size until its pixels are first read.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image.hpp"

namespace engine {

enum class TextureFilter { Inherit, Nearest, Linear, LinearMipmap };
enum class TextureRepeat { Inherit, Clamp, Repeat };

class Texture {
 public:
  static std::shared_ptr<Texture> from_image(Image image, bool mipmaps = false);
  // With its mip chain made on the CPU (e.g. by a loader's worker): `levels` runs from half the
  // size of `image` down to 1 x 1, and uploads use them instead of generating mipmaps.
  static std::shared_ptr<Texture> from_image_with_mips(Image image, std::vector<Image> levels);
  // A picture of a known size whose pixels `make` gives when they are first read (its upload,
  // when it is first drawn), on the reading thread; once uploaded they go again, and `make` runs
  // once more should they be read after that. A picture never drawn is never made.
  static std::shared_ptr<Texture> on_first_use(int width, int height, bool mipmaps,
                                               std::function<Image()> make);
  // A texture whose pixels live on the GPU only (offscreen canvases draw into it).
  static std::shared_ptr<Texture> render_target(int width, int height, bool mipmaps = false);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  ImageFormat format() const { return image_.format; }
  // The pixels; a loaded picture whose pixels were dropped reads its file again (once: from then
  // on it keeps them).
  const Image& image() const;
  // After an upload: a picture loaded from a file and never changed drops its CPU pixels, as the
  // GPU holds them (on a software rasteriser, in main memory too). Whether it is opaque is
  // counted first.
  void drop_pixels();
  bool holds_pixels() const { return !pixels_dropped_; }
  // False while it waits for its first use: its pixels were never decoded or made.
  bool pixels_made() const { return !waiting_; }
  bool mipmaps() const { return mipmaps_; }
  // Empty unless made with from_image_with_mips.
  const std::vector<Image>& mip_levels() const { return mip_levels_; }
  // True for the stand-in made when a file was missing or undecodable.
  bool is_placeholder() const { return placeholder_; }
  bool is_render_target() const { return render_target_; }
  // Render targets only: whether its version moves each time it is drawn into (note_drawn), so
  // that a picture of whatever reads it stays right until it is drawn again. Such a render
  // target counts as still to a material that reads it (ShaderMaterial::draws_still).
  void set_versioned_by_drawing(bool versioned) {
    versioned_by_drawing_ = versioned && render_target_;
  }
  bool versioned_by_drawing() const { return versioned_by_drawing_; }
  // The renderer's side: it has just drawn into this render target.
  void note_drawn() {
    if (versioned_by_drawing_) ++version_;
  }
  // Render targets only: a new size for the picture; the texture object stays the same, so
  // whatever shows it follows (items drawing it redraw, their texel regions change).
  void resize_render_target(int width, int height);

  // Replaces all pixels; the size and format must match (ignored with an error otherwise).
  bool update(std::span<const std::uint8_t> pixels);
  // Replaces the whole image, size may change.
  void set_image(Image image);
  // Direct access for in-place edits; bumps the version so the GPU copy follows.
  Image& edit_image();
  // The same for edits of rows [y, y + rows) only: just those rows are uploaded again.
  Image& edit_rows(int y, int rows);
  std::uint64_t version() const { return version_; }
  // Every pixel of its RGBA image at full alpha (counted once per version); false for render
  // targets and other formats, whose pixels are not known here.
  bool is_opaque() const;
  // Its colour is premultiplied by its alpha (set by whoever made the pixels). Drawn without a
  // material, lights or tint, it goes to the screen as a cached item's picture does: the
  // picture program and its blend, a plain copy the software rasteriser does fastest. Tinted,
  // it is drawn as straight colour, which darkens its see-through texels: show it untinted.
  bool premultiplied() const { return premultiplied_; }
  void set_premultiplied(bool premultiplied) { premultiplied_ = premultiplied; }
  // Drawn in many small pieces among flat shapes (a glow under every spark): copied into the
  // glyph atlas up to GlyphAtlas::kMaxSharedTextureSide, not only when small, so that the
  // pieces and the shapes between them join one draw instead of a draw each.
  bool shares_atlas() const { return shares_atlas_; }
  void set_shares_atlas(bool shares) { shares_atlas_ = shares; }
  // Unique for the life of the process (a freed texture's address may be reused).
  std::uint64_t serial() const { return serial_; }

  // Rows [first, end) changed since the renderer last uploaded; the renderer clears them.
  struct DirtyRows {
    int first = 0, end = 0;
    bool empty() const { return end <= first; }
  };
  DirtyRows dirty_rows() const;  // the bounds of dirty_spans()
  // The same rows as up to kDirtySpans runs apart (one more joins the nearest): edits far from
  // each other upload their own rows, not all that lie between them. A milestone's word edits a
  // dozen of the glyph atlas's shelves in one frame, here and there between its top and bottom.
  static constexpr int kDirtySpans = 16;
  std::span<const DirtyRows> dirty_spans() const {
    return {spans_.data(), static_cast<std::size_t>(span_count_)};
  }
  void clear_dirty_rows() { span_count_ = 0; }

  // Owned by the renderer.
  unsigned gl_name = 0;
  std::uint64_t uploaded_version = 0;
  int uploaded_width = 0, uploaded_height = 0;

 private:
  Texture();
  // Of that size, its pixels still to come.
  static std::shared_ptr<Texture> waiting(int width, int height, bool mipmaps);
  friend std::shared_ptr<Texture> make_placeholder_texture();
  friend struct TextureFile;
  void restore_pixels() const;
  // Before pixels change in place: they must be here, and no longer match the file.
  void keep_changed_pixels() {
    restore_pixels();
    file_.clear();
    make_ = nullptr;
  }
  // Refilled from `file_` when read after drop_pixels.
  mutable Image image_;
  // The file a loaded picture came from; empty once its pixels change or are read again.
  mutable std::string file_;
  // What makes the pixels of a picture made on first use; emptied as `file_` is.
  mutable std::function<Image()> make_;
  // Waiting for its first use: its pixels were never there.
  mutable std::atomic<bool> waiting_ = false;
  mutable std::atomic<bool> pixels_dropped_ = false;
  mutable std::mutex pixels_mutex_;
  std::vector<Image> mip_levels_;
  bool mipmaps_ = false;
  bool placeholder_ = false;
  bool render_target_ = false;
  bool versioned_by_drawing_ = false;
  bool premultiplied_ = false;
  bool shares_atlas_ = false;
  std::uint64_t version_ = 1;
  std::uint64_t serial_ = 0;
  void mark_all_dirty();
  std::array<DirtyRows, kDirtySpans> spans_{};
  int span_count_ = 0;
  mutable std::uint64_t opaque_version_ = 0;  // the version is_opaque last counted
  mutable bool opaque_ = false;
};

// One white texel, shared: what untextured drawing samples where it needs a texture.
const std::shared_ptr<Texture>& white_texture();

// A flat grey texture, standing in for anything that could not be loaded.
std::shared_ptr<Texture> make_placeholder_texture();

// GL names of destroyed textures, deleted by the renderer on its thread at the next frame.
std::vector<unsigned> take_released_texture_names();

// Loads a PNG or WebP resource (found as `resolve_resource_path` says; absolute paths are used
// as they are), cached by path. A missing or undecodable file reports one engine error and yields the placeholder.
std::shared_ptr<Texture> load_texture(std::string_view path, bool mipmaps = false);
// The same for several resources at once, each read and decoded on a thread of its own: a set
// of large pictures needed together (a look's stage at start-up) takes as long as its largest.
struct TextureRequest {
  std::string_view path;
  bool mipmaps = false;
};
std::vector<std::shared_ptr<Texture>> load_textures(std::span<const TextureRequest> requests);
// The same as load_texture, but only the file's first bytes are read now, for its size: the
// pixels are decoded when first read (when it is first drawn), so a picture of a screen or look
// never shown costs nothing. A file that is missing or no picture yields the placeholder at once.
std::shared_ptr<Texture> load_texture_on_use(std::string_view path, bool mipmaps = false);
// Decodes or makes the pixels of those still waiting for their first use, each on a thread of its
// own, and returns when all are there: a set about to be shown together, made ahead of its frame.
void make_pixels(std::span<const std::shared_ptr<Texture>> textures);
// A PNG given as Base64 text, decoded when first read as on_first_use (`on_decode` runs at each
// decode, on the thread that reads the pixels); one that is no PNG reports an engine error and
// yields the placeholder at once, one whose body does not decode an error and grey of its size.
std::shared_ptr<Texture> texture_from_base64_png(std::string_view base64,
                                                 std::function<void()> on_decode = {});

}  // namespace engine
