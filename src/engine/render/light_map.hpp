#pragma once
// The light map of the canvas renderer: for up to four lights of one canvas that stand still,
// the share of each that reaches each pixel past its shadow, drawn once and read by every lit
// item those lights alone reach, instead of its light loop. The items that lie over each other
// where lights shine (backdrop, board, cells, tiles) each ran the loop over every light, every
// frame; with the map a pixel pays one read, and the map is drawn again only when a light
// moves or changes its picture or shadow, not when it changes colour or energy. A share times
// the light's colour is what the light adds where its picture is grey and its shadow black;
// the shares are 32-bit floats, so an item shows what its own loop would. Needs a current GL
// context; main thread only.

#include <cstdint>
#include <vector>

namespace engine {

// What a map's texels depend on, for telling whether the map drawn last still holds.
struct LightMapKey {
  int width = 0, height = 0;       // of the drawing
  std::vector<float> values;       // the lights' and their shadows' figures, in order
  std::vector<std::uint64_t> ids;  // their pictures, the pictures' versions and layers
  bool operator==(const LightMapKey&) const = default;
};

class LightMap {
 public:
  LightMap() = default;
  ~LightMap();
  LightMap(const LightMap&) = delete;
  LightMap& operator=(const LightMap&) = delete;

  // Binds the map's framebuffer, at least `width` x `height` pixels (grown, never shrunk), to
  // draw the map into; the map texture is unbound from `unit` meanwhile. False (with one
  // warning) where no float target can be made: lit items then run their own loops.
  bool begin_drawing(int width, int height, int unit);
  // The map's texture and whether it holds the sums `key` describes.
  unsigned texture() const { return texture_; }
  bool holds(const LightMapKey& key) const { return valid_ && key == key_; }
  void keep(LightMapKey key) {
    key_ = std::move(key);
    valid_ = true;
  }
  bool failed() const { return failed_; }
  // Maps drawn since the start (tests, benchmarks).
  int maps_drawn() const { return maps_drawn_; }
  void count_drawn() { ++maps_drawn_; }

 private:
  unsigned framebuffer_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;
  bool failed_ = false, valid_ = false;
  LightMapKey key_;
  int maps_drawn_ = 0;
};

}  // namespace engine
