#pragma once
// The light map of the canvas renderer: for up to eight lights of one canvas, the share of each
// that reaches each pixel past its shadow, drawn into a channel of its own and read by every lit
// item those lights alone reach, instead of its light loop. The items that lie over each other
// where lights shine (backdrop, board, cells, tiles) each ran the loop over every light, every
// frame; with the map a pixel pays one read, and each light's channel is drawn once, and again
// only when the light moves or changes its picture or shadow, not when it changes colour or
// energy. A share times the light's colour is what the light adds where its picture is grey and
// its shadow black. The shares are half floats held a texel of 2 x 2 pixels apart and read
// between texels: a light that moves (a held lamp, a flash's cloud light) draws its channel
// again every frame, over a quarter of the pixels, and an item shows what its own loop would
// within a level or two of 255 where the light's picture fades out smoothly.
// Needs a current GL context; main thread only.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// What a channel's texels depend on, for telling whether the channel drawn last still holds.
struct LightMapKey {
  int width = 0, height = 0;       // of the drawing
  std::vector<float> values;       // the light's and its shadow's figures
  std::vector<std::uint64_t> ids;  // its picture, the picture's version and layers
  bool operator==(const LightMapKey&) const = default;
};

// Texels (or pixels) [x0, x1) x [y0, y1).
struct LightMapArea {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  double pixels() const { return empty() ? 0.0 : double(x1 - x0) * double(y1 - y0); }
};

// The parts of `area` outside `inner`: at most four rectangles, none empty, none overlapping;
// all of `area` where the two do not meet. A channel drawn again over a new reach is cleared
// only there, as the drawing writes every pixel of the new reach.
std::vector<LightMapArea> areas_outside(const LightMapArea& area, const LightMapArea& inner);

class LightMap {
 public:
  // Texel (x, y) holds the shares at the centre of a block of kTexel x kTexel canvas pixels,
  // the point (kTexel x + kTexel / 2, kTexel y + kTexel / 2), and lit items read the map
  // filtered between texels. The shadow maps lie on the same grid, so a texel reads a shadow
  // map at one of its texels and a shadow's soft edge keeps its width. Lights' pictures and
  // shadow ramps change over more than a texel; lights whose pictures end in an edge keep to
  // the loop.
  static constexpr int kTexel = 2;
  // The texels that canvas pixels [x0, x1) x [y0, y1) read (the two nearest on each axis), not
  // bounded by the map.
  static LightMapArea texels_for(const LightMapArea& pixels);
  // The map's extent in texels along a canvas side of `pixels`: up to the last texel read.
  static int texels_across(int pixels) { return texels_for({0, 0, pixels, 1}).x1; }
  // Four channels a float texture; the second texture is made once a fifth light is wanted,
  // and only the items some light of it reaches read it.
  static constexpr int kChannelsPerTexture = 4;
  static constexpr int kTextures = 2;
  static constexpr int kChannels = kChannelsPerTexture * kTextures;

  LightMap() = default;
  ~LightMap();
  LightMap(const LightMap&) = delete;
  LightMap& operator=(const LightMap&) = delete;

  // Grows the map to cover at least `width` x `height` canvas pixels (never shrunk) and binds the
  // framebuffer of the texture that holds channel `k`, made on first need, to draw that channel
  // into; texture t, read at unit `unit` + t, is unbound there meanwhile. A grown or new texture
  // starts cleared, its channels empty. False (with one warning) where no float target can be made:
  // lit items then run their own loops.
  bool begin_drawing(int width, int height, int k, int unit);
  // The texture that holds channel `k` (0 before it is made).
  unsigned texture(int k = 0) const { return targets_[texture_index(k)].texture; }
  // Whether channel `k` holds the shares `key` describes.
  bool holds(int k, const LightMapKey& key) const {
    return channels_[index(k)].valid && channels_[index(k)].key == key;
  }
  // Where channel `k` holds the shares of the light `key` describes with other shadow edges
  // (after its first `figures` values, the same before): what `changes(before, after)` of the
  // edges gives, the parts to draw again, or nullopt (also for another light, or none).
  template <typename Changes>
  auto shadow_changes(int k, const LightMapKey& key, std::size_t figures, Changes&& changes) const
      -> decltype(changes(std::span<const float>(), std::span<const float>())) {
    const Channel& c = channels_[index(k)];
    const LightMapKey& held = c.key;
    if (!c.valid || held.width != key.width || held.height != key.height || held.ids != key.ids ||
        held.values.size() <= figures || key.values.size() <= figures ||
        !std::equal(key.values.begin(), key.values.begin() + std::ptrdiff_t(figures),
                    held.values.begin()))
      return std::nullopt;
    const std::span<const float> before(held.values), after(key.values);
    return changes(before.subspan(figures), after.subspan(figures));
  }
  // Where channel `k` holds anything other than zeros.
  const LightMapArea& drawn(int k) const { return channels_[index(k)].drawn; }
  // Channel `k` now holds `key`'s shares inside `drawn` and zeros elsewhere.
  void keep(int k, LightMapKey key, LightMapArea drawn) {
    Channel& c = channels_[index(k)];
    c.key = std::move(key);
    c.drawn = drawn;
    c.valid = true;
  }
  bool failed() const { return failed_; }
  // Channels drawn since the start (tests, benchmarks).
  int channels_drawn() const { return channels_drawn_; }
  void count_drawn() { ++channels_drawn_; }

 private:
  struct Channel {
    LightMapKey key;
    LightMapArea drawn;
    bool valid = false;
  };
  struct Target {
    unsigned framebuffer = 0, texture = 0;
    int width = 0, height = 0;
  };
  static std::size_t index(int k) { return static_cast<std::size_t>(k < 0 ? 0 : k % kChannels); }
  static std::size_t texture_index(int k) { return index(k) / kChannelsPerTexture; }
  bool make_target(Target& target);

  std::array<Target, kTextures> targets_;
  int width_ = 0, height_ = 0;
  bool failed_ = false;
  std::array<Channel, kChannels> channels_;
  int channels_drawn_ = 0;
};

}  // namespace engine
