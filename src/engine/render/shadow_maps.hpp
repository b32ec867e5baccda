#pragma once
// The shadow maps of the canvas renderer: per shadowed light, a picture of the share of its
// light that reaches each pixel past the occluders, traced once over the light's reach and then
// read by every lit item it lights. Tracing costs every pixel a walk over the occluder edges;
// the items that lie over each other where lights shine (backdrop, board, cells, tiles) paid it
// each, every frame, though a light and its occluders mostly stand still. A map is traced again
// only when its light moves or changes reach or softness, or the edges it sees change; when
// only its occluders changed (a held piece's casters moving past a still lamp), only where their
// shadows were or now are. Each tile of a map walks only the occluders that can shadow it, and
// a tile none can is filled with the whole light by a program that walks nothing: around a lamp
// most of the reach sees it whole. Needs a current GL context; main thread only.

#include <span>
#include <string>
#include <vector>

#include "engine/render/canvas_program.hpp"
#include "engine/render/shadow_map_cache.hpp"

namespace engine {

class ShadowMaps {
 public:
  // Maps kept at once: every shadowed light of a canvas (at most kMaxShadowLights) and a few
  // more for other canvases' lights. Past that in one drawing a light draws without its
  // shadow, with a warning.
  static constexpr int kLayers = 6;
  // A texel of a map holds the share at the centre of a block of kTexel x kTexel canvas
  // pixels, and lit items read the maps filtered. A shadow's edge is a soft ramp a pixel or two
  // wide, which a quarter of the traces draws as well: tracing is most of what a moving light
  // costs, and every pixel of its reach is traced again each frame it moves.
  static constexpr int kTexel = kShadowMapTexel;

  ShadowMaps() : cache_(kLayers) {}
  ~ShadowMaps();
  ShadowMaps(const ShadowMaps&) = delete;
  ShadowMaps& operator=(const ShadowMaps&) = delete;

  // Makes sure each key's map is drawn and fills `layers` (one per key, -1 where none is needed,
  // for a light no edge can shadow, or none could be made) with where lit programs read it; then binds the maps for them. Key i's edges are row
  // i of the trace (at most kMaxShadowLights keys). Leaves the framebuffer, scissor and
  // viewport as they were, the blend off and other state for the caller to set.
  void prepare(const std::string& version_line, std::span<const ShadowMapKey> keys,
               std::span<int> layers);
  // A drawing starts: the maps of the one before may go to other lights. Those prepared for
  // the drawing are kept to its end.
  void begin_pass() { cache_.begin_pass(); }
  // Maps traced since the start (tests, benchmarks).
  int maps_drawn() const { return maps_drawn_; }
  // Texels traced since the start, a whole map's reach or only where its occluders changed.
  long long traced_texels() const { return traced_texels_; }

 private:
  bool ensure_gl(const std::string& version_line, int width, int height);
  // `edges_before`: the edges of the map the layer holds for the same light, or null.
  void draw(const ShadowMapKey& key, int row, int layer, const std::vector<float>* edges_before);

  ShadowMapCache cache_;
  unsigned program_ = 0, lit_program_ = 0, framebuffer_ = 0, maps_ = 0, edges_ = 0, vao_ = 0;
  unsigned vertices_ = 0;
  int light_ = -1, smooth_ = -1, row_ = -1, edge_count_ = -1, tiles_ = -1, size_ = -1;
  int lit_size_ = -1;
  int list_rows_ = 0;  // texel rows of tile lists per light, after the edge rows
  // The tile lists and rectangles as uploaded, kept for their room.
  std::vector<float> upload_, quads_;
  bool failed_ = false, warned_full_ = false;
  int width_ = 0, height_ = 0;  // of the maps, in texels
  int maps_drawn_ = 0;
  long long traced_texels_ = 0;
};

}  // namespace engine
