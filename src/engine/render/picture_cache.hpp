#pragma once
// What a cached item keeps between frames (CanvasItem::set_cached): whether anything under it
// changed, how long it has rested, and where the picture of its last rest lies in the picture
// atlas, with what it was drawn against. The collector decides from it each frame.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class Material;
class ShaderMaterial;

struct PictureCache {
  // Frames a subtree must rest before its picture is made: an animation that changes it
  // every frame is drawn directly, as drawing it and then its picture would cost more.
  static constexpr int kQuietFramesBeforePicture = 2;
  // Content must cover the picture's area this many times over to be worth one...
  static constexpr double kLayersWorthAPicture = 1.6;
  // ...where setting up a triangle costs the software rasteriser about as much as colouring
  // this many pixels: a cell of a hundred small triangles is dear however little it covers.
  static constexpr double kPixelsPerTriangle = 100;
  // A pixel of a shader material costs about this many of plain drawing, and its picture's
  // copy no more than any other.
  static constexpr double kShadedPixelCost = 3;

  bool dirty = true;     // something under the item changed since the collector last looked
  int quiet_frames = 0;  // frames in a row nothing changed
  bool has_picture = false;
  // Made of things a picture cannot hold (shaders that move on their own, lights, instances,
  // groups, screen copies, pictures of offscreen canvases), or too little to be worth one:
  // drawn directly until it changes again.
  bool unsuitable = false;

  // What an item is drawn against, from above it and by the frame.
  struct DrawnAgainst {
    Transform2D canvas_transform;
    Color modulate{1, 1, 1, 1};
    int filter = 0, repeat = 0;
    const Material* material = nullptr;
    Vector2i viewport;
    bool rows_top_first = false;  // drawn for a framebuffer whose top row comes first
  };

  Transform2D last_transform;  // where the item stood in the last frame
  // What it was drawn against in the last frame it was drawn directly or made: a change
  // restarts the rest, as a picture made of it would be stale in the next frame.
  DrawnAgainst last_against;
  // The versions of the materials and textures under it when last visited, in one number.
  std::uint64_t last_content = 0;

  // What the picture was drawn against; another value draws it again (another transform
  // only draws the item directly until it is back where its picture shows it).
  Transform2D transform;
  DrawnAgainst against;
  // What its subtree drew when the picture was made, in one number (0: not known). A subtree
  // that changed and comes back to just that (a tile shaken and at rest again) draws the
  // picture again at once instead of resting and being made anew; the picture's place in the
  // atlas is its own until it is made again or the atlas starts over.
  std::uint64_t shows = 0;
  std::uint64_t visited = 0;  // the same of this frame's subtree, for a picture made of it
  // Textures it read and their versions then (not the glyph atlas: what the picture took
  // from it stays in the picture, whatever the atlas does later).
  std::vector<std::pair<const Texture*, std::uint64_t>> textures;
  // Shader materials it was drawn with and their versions then (ShaderMaterial::version).
  struct DrawnMaterial {
    std::weak_ptr<const Material> owner;  // expired: the material is gone
    const ShaderMaterial* material = nullptr;
    std::uint64_t version = 0;
  };
  std::vector<DrawnMaterial> materials;

  // Screen pixels the picture covers, and its place in the picture atlas (of `atlas_epoch`).
  int x = 0, y = 0, width = 0, height = 0;
  // Its content reached past the viewport's edge, so the picture lacks what was cut there and
  // cannot be drawn moved.
  bool cut = false;
  // Its shaders read their canvas places, which a picture drawn moved would show where they
  // were: it is drawn only where it was made.
  bool in_place = false;
  // Its whole pixels that came out fully opaque, from its own top left corner: there its quad
  // hides what lies below as any opaque rectangle does.
  std::vector<Rect2> opaque;
  // Whole screen pixels between where the picture was made and where it is drawn this frame:
  // an item moved on the pixel grid (a shake on whole pixels) shows its picture moved.
  Vector2i shift;
  bool has_place = false;
  AtlasRect place;
  std::uint64_t atlas_epoch = 0;
  int pictures_made = 0;  // statistics: how often it was drawn into its picture
};

}  // namespace engine
