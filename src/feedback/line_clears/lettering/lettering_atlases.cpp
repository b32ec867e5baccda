#include "feedback/line_clears/lettering/lettering_atlases.hpp"

#include <algorithm>
#include <array>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "engine/core/log.hpp"
#include "engine/os/resource_paths.hpp"

namespace line_clears {
namespace {

// Room around the ink for what the letter shaders draw outside it: the keyline all round, the
// side walls down and to the right, the one-line title's drop shadow below.
constexpr float kRoomLeft = 5.0f, kRoomTop = 5.0f, kRoomRight = 14.0f, kRoomBottom = 22.0f;

Rect2 find_drawn_part(const engine::Image& image, const Rect2& cell) {
  if (image.format != engine::ImageFormat::Rgba8 || cell.end().x > float(image.width) ||
      cell.end().y > float(image.height)) {
    return cell;
  }
  int x0 = int(cell.end().x), y0 = int(cell.end().y), x1 = int(cell.position.x) - 1,
      y1 = int(cell.position.y) - 1;
  for (int y = int(cell.position.y); y < int(cell.end().y); ++y)
    for (int x = int(cell.position.x); x < int(cell.end().x); ++x)
      if (image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3] != 0) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < x0) return Rect2(cell.position, {0, 0});  // no ink (the space)
  const Rect2 room = Rect2(float(x0) - kRoomLeft, float(y0) - kRoomTop,
                           float(x1 - x0 + 1) + kRoomLeft + kRoomRight,
                           float(y1 - y0 + 1) + kRoomTop + kRoomBottom);
  return room.intersection(cell);
}

// The ink of every cell found so far, by atlas and cell.
struct InkStore {
  std::mutex mutex;
  std::map<std::tuple<std::uint64_t, int, int, int, int>, Rect2> known;
};

InkStore& ink_store() {
  static InkStore store;
  return store;
}

// The atlases of the main and the single-line style: on their way from the worker, waiting to
// be taken, and once taken only watched (the captions hold them; a new app loads its own).
struct WarmAtlases {
  // Whatever the worker uses is made first: it outlives this, and so the worker, which this
  // waits for at the process's exit.
  WarmAtlases() {
    (void)ink_store();
    (void)lettering_style(false);
    (void)lettering_style(true);
    (void)engine::resolve_resource_path(lettering_style(false).atlas);
    (void)engine::log_hook_count();
    engine::load_textures({});
  }
  // The worker runs detached, so a process that ends without its exit code (a forked child's
  // _exit) leaves no unjoined thread behind; a normal exit waits here for what it still reads.
  ~WarmAtlases() {
    if (pending.valid()) pending.wait();
  }
  std::future<std::array<std::shared_ptr<engine::Texture>, 2>> pending;
  std::array<std::shared_ptr<engine::Texture>, 2> ready;
  std::array<std::weak_ptr<engine::Texture>, 2> taken;
};

WarmAtlases& warm_atlases() {
  static WarmAtlases warm;
  return warm;
}

const LetteringStyle& style_of(int index) {
  return lettering_style(index == 1);
}

// Finds the ink of every cell of the style's table.
std::shared_ptr<engine::Texture> surveyed(std::shared_ptr<engine::Texture> atlas,
                                          const LetteringStyle& style) {
  for (const feedback::GlyphCell& glyph : style.table) {
    const feedback::GlyphRegion& r = glyph.region;
    drawn_part(*atlas, Rect2(float(r.x), float(r.y), float(r.width), float(r.height)));
  }
  return atlas;
}

}  // namespace

Rect2 drawn_part(const engine::Texture& atlas, const Rect2& cell) {
  InkStore& store = ink_store();
  std::lock_guard lock(store.mutex);
  const auto key = std::make_tuple(atlas.serial(), int(cell.position.x), int(cell.position.y),
                                   int(cell.size.x), int(cell.size.y));
  if (const auto it = store.known.find(key); it != store.known.end()) return it->second;
  return store.known.emplace(key, find_drawn_part(atlas.image(), cell)).first->second;
}

void warm_lettering_atlases() {
  WarmAtlases& warm = warm_atlases();
  if (warm.pending.valid() || warm.ready[0] || warm.ready[1]) return;
  if (!warm.taken[0].expired() && !warm.taken[1].expired()) return;
  // Atlases no caption holds are gone from the texture cache too: these come fresh from their
  // files, with their pixels, and no other thread sees them until they are taken.
  std::packaged_task<std::array<std::shared_ptr<engine::Texture>, 2>()> decode([] {
    const engine::TextureRequest requests[] = {{style_of(0).atlas}, {style_of(1).atlas}};
    std::vector<std::shared_ptr<engine::Texture>> loaded = engine::load_textures(requests);
    return std::array{surveyed(loaded[0], style_of(0)), surveyed(loaded[1], style_of(1))};
  });
  warm.pending = decode.get_future();
  std::thread(std::move(decode)).detach();
}

std::shared_ptr<engine::Texture> lettering_atlas(const LetteringStyle& style) {
  WarmAtlases& warm = warm_atlases();
  if (warm.pending.valid()) warm.ready = warm.pending.get();
  const int index = &style == &style_of(1) ? 1 : 0;
  std::shared_ptr<engine::Texture> atlas = std::move(warm.ready[std::size_t(index)]);
  if (!atlas) atlas = warm.taken[std::size_t(index)].lock();
  if (!atlas) atlas = surveyed(engine::load_texture(style.atlas), style);
  warm.taken[std::size_t(index)] = atlas;
  return atlas;
}

}  // namespace line_clears
