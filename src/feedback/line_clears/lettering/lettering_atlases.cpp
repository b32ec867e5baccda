#include "feedback/line_clears/lettering/lettering_atlases.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/imaging/image_region.hpp"
#include "engine/os/resource_paths.hpp"
#include "feedback/apricot_glyph_metrics.hpp"
#include "feedback/chrome_glyph_metrics.hpp"

namespace line_clears {
namespace {

// Room around the ink for what the letter shaders draw outside it: the keyline all round, the
// side walls down and to the right, the one-line title's drop shadow below.
constexpr float kRoomLeft = 5.0f, kRoomTop = 5.0f, kRoomRight = 14.0f, kRoomBottom = 22.0f;

// The alpha channel's bit for engine::ink_bounds.
constexpr std::uint8_t kAlpha = 8;

Rect2 find_drawn_part(const engine::Image& image, const Rect2& cell) {
  if (image.format != engine::ImageFormat::Rgba8 || cell.end().x > float(image.width) ||
      cell.end().y > float(image.height)) {
    return cell;
  }
  const int left = int(cell.position.x), top = int(cell.position.y);
  const std::optional<engine::PixelRect> ink = engine::ink_bounds(
      image, {left, top, int(cell.end().x) - left, int(cell.end().y) - top}, kAlpha);
  if (!ink) return Rect2(cell.position, {0, 0});  // no ink (the space)
  const Rect2 room = Rect2(float(ink->x) - kRoomLeft, float(ink->y) - kRoomTop,
                           float(ink->width) + kRoomLeft + kRoomRight,
                           float(ink->height) + kRoomTop + kRoomBottom);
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

struct AtlasSpec {
  const char* file;
  feedback::GlyphTable cells;
};

AtlasSpec spec_of(LetteringAtlas which) {
  switch (which) {
    case LetteringAtlas::Main:
      return {lettering_style(false).atlas, lettering_style(false).table};
    case LetteringAtlas::SingleLine:
      return {lettering_style(true).atlas, lettering_style(true).table};
    case LetteringAtlas::Chrome:
      return {feedback::chrome_glyph_metrics::ATLAS, feedback::chrome_glyph_metrics::GLYPHS};
    case LetteringAtlas::ApricotExtras:
      return {feedback::apricot_glyph_metrics::ATLAS, feedback::apricot_glyph_metrics::GLYPHS};
  }
  return {lettering_style(false).atlas, lettering_style(false).table};
}

// Whether the look that warmed an atlas still wants it. The worker hands its atlas over under
// the lock: a look left while the worker surveyed the ink would otherwise miss the hand-over
// that came just after, and the exit's wait for that worker would keep the pixels.
struct StillWanted {
  std::mutex mutex;
  bool wanted = true;
  bool get() {
    std::lock_guard lock(mutex);
    return wanted;
  }
};

// Each atlas on its way from a worker, waiting to be taken, and once taken only watched (the
// captions and the clears' dispatcher hold it; a new app loads its own).
struct WarmAtlases {
  // Whatever the workers use is made first: it outlives this, and so the workers, which this
  // waits for at the process's exit.
  WarmAtlases() {
    (void)ink_store();
    for (int i = 0; i < LETTERING_ATLAS_COUNT; ++i)
      (void)engine::resolve_resource_path(spec_of(LetteringAtlas(i)).file);
    (void)engine::log_hook_count();
    engine::load_textures({});
  }
  // The workers run detached, so a process that ends without its exit code (a forked child's
  // _exit) leaves no unjoined thread behind; a normal exit waits here for what they still read.
  ~WarmAtlases() {
    for (auto& waiting : pending)
      if (waiting.valid()) waiting.wait();
    for (auto& waiting : abandoned) waiting.wait();
  }
  std::array<std::shared_future<std::shared_ptr<engine::Texture>>, LETTERING_ATLAS_COUNT> pending;
  // Cleared when the look that wanted it is left before its worker is done: the worker then
  // hands over nothing, and the pixels go with it.
  std::array<std::shared_ptr<StillWanted>, LETTERING_ATLAS_COUNT> still_wanted;
  std::array<std::shared_ptr<engine::Texture>, LETTERING_ATLAS_COUNT> ready;
  // Workers of atlases no longer wanted, still running: the exit waits for them too.
  std::vector<std::shared_future<std::shared_ptr<engine::Texture>>> abandoned;
  std::array<std::weak_ptr<engine::Texture>, LETTERING_ATLAS_COUNT> taken;
};

WarmAtlases& warm_atlases() {
  static WarmAtlases warm;
  return warm;
}

// Moves atlas `i` from its worker to the ready ones (waiting for the worker if it is not done).
void take_decoded(WarmAtlases& warm, std::size_t i) {
  warm.ready[i] = warm.pending[i].get();
  warm.pending[i] = {};
  warm.still_wanted[i].reset();
}

// Finds the ink of every cell of the atlas.
std::shared_ptr<engine::Texture> surveyed(std::shared_ptr<engine::Texture> atlas,
                                          feedback::GlyphTable cells) {
  for (const feedback::GlyphCell& glyph : cells) {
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

void warm_lettering_atlases(std::span<const LetteringAtlas> atlases) {
  WarmAtlases& warm = warm_atlases();
  // An atlas decoded for a look that was left, and never taken, goes: the chrome letters'
  // atlas of a round started in a chrome look kept its 7.9 MB of pixels for good.
  for (std::size_t i = 0; i < std::size_t(LETTERING_ATLAS_COUNT); ++i) {
    if (std::find(atlases.begin(), atlases.end(), LetteringAtlas(i)) != atlases.end()) continue;
    warm.ready[i].reset();
    if (warm.still_wanted[i]) {
      std::lock_guard lock(warm.still_wanted[i]->mutex);
      warm.still_wanted[i]->wanted = false;
    }
    warm.still_wanted[i].reset();
    if (warm.pending[i].valid()) warm.abandoned.push_back(std::exchange(warm.pending[i], {}));
  }
  std::erase_if(warm.abandoned, [](const auto& waiting) {
    return waiting.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  std::vector<int> wanted;
  std::vector<engine::TextureRequest> requests;
  for (const LetteringAtlas which : atlases) {
    const int i = int(which);
    if (warm.pending[std::size_t(i)].valid() || warm.ready[std::size_t(i)] ||
        !warm.taken[std::size_t(i)].expired() ||
        std::find(wanted.begin(), wanted.end(), i) != wanted.end())
      continue;
    wanted.push_back(i);
    requests.push_back({spec_of(which).file});
  }
  if (wanted.empty()) return;
  // Atlases no one holds are gone from the texture cache too: these come fresh from their
  // files, with their pixels, and no other thread sees them until they are taken.
  auto promises = std::make_shared<std::vector<std::promise<std::shared_ptr<engine::Texture>>>>(
      wanted.size());
  std::vector<std::shared_ptr<StillWanted>> still_wanted;
  for (std::size_t k = 0; k < wanted.size(); ++k) {
    const std::size_t i = std::size_t(wanted[k]);
    warm.pending[i] = (*promises)[k].get_future().share();
    warm.still_wanted[i] = still_wanted.emplace_back(std::make_shared<StillWanted>());
  }
  std::thread([promises, wanted, still_wanted, requests = std::move(requests)] {
    std::vector<std::shared_ptr<engine::Texture>> loaded = engine::load_textures(requests);
    for (std::size_t k = 0; k < wanted.size(); ++k) {
      std::shared_ptr<engine::Texture> atlas = std::exchange(loaded[k], nullptr);
      if (atlas && still_wanted[k]->get())
        atlas = surveyed(std::move(atlas), spec_of(LetteringAtlas(wanted[k])).cells);
      std::lock_guard lock(still_wanted[k]->mutex);
      if (!still_wanted[k]->wanted) atlas.reset();
      (*promises)[k].set_value(std::move(atlas));
    }
  }).detach();
}

std::shared_ptr<engine::Texture> lettering_atlas(LetteringAtlas which) {
  WarmAtlases& warm = warm_atlases();
  const std::size_t i = std::size_t(which);
  if (warm.pending[i].valid()) take_decoded(warm, i);
  std::shared_ptr<engine::Texture> atlas = std::move(warm.ready[i]);
  if (!atlas) atlas = warm.taken[i].lock();
  const AtlasSpec spec = spec_of(which);
  if (!atlas) atlas = surveyed(engine::load_texture(spec.file), spec.cells);
  warm.taken[i] = atlas;
  return atlas;
}

std::shared_ptr<engine::Texture> lettering_atlas_at_hand(LetteringAtlas which) {
  WarmAtlases& warm = warm_atlases();
  const std::size_t i = std::size_t(which);
  if (warm.pending[i].valid() &&
      warm.pending[i].wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    take_decoded(warm, i);
  return warm.ready[i] ? warm.ready[i] : warm.taken[i].lock();
}

std::vector<std::shared_ptr<engine::Texture>> lettering_atlases_at_hand() {
  std::vector<std::shared_ptr<engine::Texture>> out;
  for (int i = 0; i < LETTERING_ATLAS_COUNT; ++i) {
    if (std::shared_ptr<engine::Texture> atlas = lettering_atlas_at_hand(LetteringAtlas(i)))
      out.push_back(std::move(atlas));
  }
  return out;
}

bool lettering_atlases_on_their_way() {
  const WarmAtlases& warm = warm_atlases();
  return std::any_of(warm.pending.begin(), warm.pending.end(), [](const auto& waiting) {
    return waiting.valid() && waiting.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
  });
}

std::shared_ptr<engine::Texture> lettering_atlas_taken(LetteringAtlas which) {
  return warm_atlases().taken[std::size_t(which)].lock();
}

std::shared_ptr<engine::Texture> lettering_atlas(const LetteringStyle& style) {
  return lettering_atlas(&style == &lettering_style(true) ? LetteringAtlas::SingleLine
                                                          : LetteringAtlas::Main);
}

}  // namespace line_clears
