/*
 * Loads the look's pictures by asset name, keeps them for the rest of the run and dresses board
 * tiles in them. Whole pictures, half-size copies and one sheet holding four fabrics are made on
 * first request and then shared. A prefetch fills these stores on the calling thread and leaves
 * only the pixels to a worker; the lookups wait for that worker before they go on. Styling a tile
 * picks a fabric from its tint and shows that fabric's cell of the sheet, or the plain colour when
 * the picture is missing.
 */
#include "themes/pluesch/stage/plush_tiles.hpp"

#include <algorithm>
#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "themes/art/halved_image.hpp"
#include "themes/pluesch/plush_rules.hpp"

namespace themes::plush {

namespace {

using PictureCache = std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>>;

// Entries are never erased, so a picture handed out once stays loaded until exit.
PictureCache& pictures() {
  static PictureCache cache;
  return cache;
}

PictureCache& half_pictures() {
  static PictureCache cache;
  return cache;
}

std::string picture_path(std::string_view asset) {
  return std::string(ASSET_DIRECTORY) + std::string(asset) + ".webp";
}

struct Prefetch {
  bool started = false;
  // Destroyed at exit, which waits for a decode still running.
  std::future<void> pending;
};

Prefetch& prefetch_state() {
  static Prefetch state;
  return state;
}

// Waits for a prefetch still decoding: the pictures' pixels are never touched on two threads.
void settle_prefetch() {
  Prefetch& state = prefetch_state();
  // The future is valid only between the worker's start and the first `get`, so later calls cost
  // nothing. `get` also rethrows here whatever the worker threw.
  if (state.pending.valid()) state.pending.get();
}

}  // namespace

// The result is stored whatever it is, so a placeholder is handed out again and the file is not
// tried a second time.
std::shared_ptr<engine::Texture> PlushArt::texture(std::string_view asset) {
  settle_prefetch();
  PictureCache& cache = pictures();
  if (auto it = cache.find(asset); it != cache.end()) return it->second;
  auto loaded = engine::load_texture(picture_path(asset));
  return cache.emplace(std::string(asset), std::move(loaded)).first->second;
}

std::shared_ptr<engine::Texture> PlushArt::half_texture(std::string_view asset) {
  settle_prefetch();
  PictureCache& cache = half_pictures();
  if (auto it = cache.find(asset); it != cache.end()) return it->second;
  std::shared_ptr<engine::Texture> whole = texture(asset);
  std::shared_ptr<engine::Texture> halved = whole;
  // A picture that fails this test is stored as its own half, so callers may get the full size
  // back. A side of 1 would halve to 0; odd sides round down, 7 x 5 giving 3 x 2.
  if (whole && !whole->is_placeholder() && whole->format() != engine::ImageFormat::Rgba32F &&
      whole->width() >= 2 && whole->height() >= 2) {
    // Halved from the decoded picture, not decoded a second time.
    halved = engine::Texture::on_first_use(whole->width() / 2, whole->height() / 2, false,
                                           [whole] { return halve(whole->image()); });
  }
  return cache.emplace(std::string(asset), std::move(halved)).first->second;
}

void PlushArt::preload(std::span<const std::string_view> assets) {
  settle_prefetch();
  PictureCache& cache = pictures();
  std::vector<std::string_view> names;
  std::vector<std::string> paths;
  for (std::string_view asset : assets) {
    // The cache is filled only after the whole batch has loaded, so a name repeated within
    // `assets` has to be caught in `names`.
    if (cache.contains(asset) || std::find(names.begin(), names.end(), asset) != names.end())
      continue;
    names.push_back(asset);
    paths.push_back(picture_path(asset));
  }
  std::vector<engine::TextureRequest> requests;
  for (const std::string& path : paths) requests.push_back({path});
  const std::vector<std::shared_ptr<engine::Texture>> loaded = engine::load_textures(requests);
  // Results are matched to names by index, so `names`, `paths` and `requests` must keep the same
  // order.
  for (std::size_t i = 0; i < names.size(); ++i) cache.emplace(std::string(names[i]), loaded[i]);
}

void PlushArt::prefetch(std::span<const std::string_view> assets,
                        std::span<const std::string_view> halved) {
  Prefetch& state = prefetch_state();
  // Runs once per process; later calls return at once, even with other assets.
  if (state.started) return;
  state.started = true;
  // Only the files' heads are read here: the pictures, their halves and the fabric sheet get
  // their pixels on the worker.
  PictureCache& cache = pictures();
  std::vector<std::shared_ptr<engine::Texture>> wholes;
  for (std::string_view asset : assets) {
    auto it = cache.find(asset);
    if (it == cache.end()) {
      it =
          cache.emplace(std::string(asset), engine::load_texture_on_use(picture_path(asset))).first;
    }
    wholes.push_back(it->second);
  }
  std::vector<std::shared_ptr<engine::Texture>> made;
  // This and the fabric sheet call settle_prefetch themselves, which passes straight through
  // because `pending` is not set yet. The worker therefore has to start last.
  for (std::string_view asset : halved) made.push_back(half_texture(asset));
  made.push_back(fabric_sheet().texture);
  // The lists are captured by value, so the worker holds its own references and never reads the
  // caches.
  state.pending = std::async(std::launch::async, [wholes, made] {
    // The wholes come first because the halves and the sheet are made from their pixels.
    engine::make_pixels(wholes);
    engine::make_pixels(made);
  });
}

// Lays the fabrics out two by two in square cells as wide as the longest side found. With a
// longest side of 256 the sheet is 512 x 512 and fabric 3 starts at (256, 256).
const FabricSheet& PlushArt::fabric_sheet() {
  settle_prefetch();
  static const FabricSheet sheet = [] {
    std::array<std::shared_ptr<engine::Texture>, 4> fabrics;
    // Starting at 1 keeps the sheet at least 2 x 2 when no fabric loads.
    int cell = 1;
    for (std::size_t i = 0; i < fabrics.size(); ++i) {
      fabrics[i] = texture(FABRIC_NAMES[i]);
      if (fabrics[i] && !fabrics[i]->is_placeholder())
        cell = std::max({cell, fabrics[i]->width(), fabrics[i]->height()});
    }
    FabricSheet made;
    for (std::size_t i = 0; i < fabrics.size(); ++i) {
      const engine::Vector2 at{float(int(i % 2) * cell), float(int(i / 2) * cell)};
      const engine::Vector2 size =
          fabrics[i] ? engine::Vector2{float(fabrics[i]->width()), float(fabrics[i]->height())}
                     : engine::Vector2{};
      // The region has the fabric's own size, not the cell's, so a smaller fabric shows none of
      // the transparent rest.
      made.cells[i] = {at, size};
    }
    // The lambda holds the fabrics, so they outlive the wait until the sheet's pixels are first
    // needed.
    made.texture = engine::Texture::on_first_use(2 * cell, 2 * cell, false, [fabrics, cell] {
      engine::Image out = engine::Image::filled(2 * cell, 2 * cell, 0x00000000u);
      for (std::size_t i = 0; i < fabrics.size(); ++i) {
        if (!fabrics[i] || fabrics[i]->is_placeholder()) continue;
        const engine::Image& from = fabrics[i]->image();
        if (from.format != engine::ImageFormat::Rgba8 || from.empty()) continue;
        const int x0 = int(i % 2) * cell, y0 = int(i / 2) * cell;
        for (int y = 0; y < from.height; ++y) {
          // Copies one row at four bytes a texel. For fabric 3 with cells of 256, row 0 lands at
          // (256 * 512 + 256) * 4 = byte 525312.
          std::copy_n(from.pixels.data() + std::size_t(y) * std::size_t(from.width) * 4,
                      std::size_t(from.width) * 4,
                      out.pixels.data() + (std::size_t(y0 + y) * std::size_t(out.width) +
                                           std::size_t(x0)) * 4);
        }
      }
      return out;
    });
    return made;
  }();
  return sheet;
}

void PlushArt::style_tile(game::BoardTile& tile, engine::Color tint) {
  const std::size_t slot = std::size_t(fabric_face(tint).slot);
  const std::shared_ptr<engine::Texture> fabric = texture(FABRIC_NAMES[slot]);
  // The sheet leaves the cell of such a fabric transparent, so the tile gets the fabric itself or
  // its plain colour instead.
  if (!fabric || fabric->is_placeholder() || fabric->format() != engine::ImageFormat::Rgba8) {
    style_fabric(tile, tint, fabric);
    return;
  }
  const FabricSheet& sheet = fabric_sheet();
  style_fabric(tile, tint, sheet.texture);
  tile.gradient_face()->set_region(sheet.cells[slot]);
}

void PlushArt::style_fabric(game::BoardTile& tile, engine::Color tint,
                            const std::shared_ptr<engine::Texture>& fabric) {
  tile.show_face_only();
  tile.set_clip_contents(false);
  engine::Panel* face = tile.face();
  // Clipping has to be off here, or the picture's overhang would be cut at the face's edge.
  face->set_clip_children(engine::ClipChildren::Off);
  face->set_clip_contents(false);
  engine::TextureRect* art = tile.gradient_face();
  art->set_material(nullptr);
  if (!fabric || fabric->is_placeholder()) {
    // The error was reported when the picture was asked for; the tile keeps its colour.
    tile.face_style().bg_color = tint;
    art->set_texture(nullptr);
    art->hide();
    face->queue_redraw();
    return;
  }
  face->queue_redraw();
  art->show();
  art->set_texture(fabric);
  art->set_modulate_color(fabric_face(tint).modulate);
  // Half a unit beyond the face on every side, so no seam of the base shows.
  art->set_position({-0.5f, -0.5f});
  // A 40 x 40 face gets a 41 x 41 picture, from -0.5 to 40.5. The size is read now; style_geometry
  // resizes the face without touching the picture.
  art->set_size(face->get_size() + engine::Vector2{1.0f, 1.0f});
}

// An empty tile only has its plate corners set; its face and outline keep what they had.
void PlushArt::style_geometry(game::BoardTile& tile, bool solid) {
  tile.plate_style().set_corner_radius_all(solid ? SOLID_CORNER : EMPTY_CORNER);
  if (!solid) return;
  engine::Panel* face = tile.face();
  face->set_position({0, 0});
  face->set_size(tile.get_size());
  tile.face_style().set_corner_radius_all(SOLID_CORNER);
  engine::StyleBoxFlat& outline = tile.outline_style();
  outline.set_corner_radius_all(SOLID_CORNER);
  outline.set_border_width_all(2);
  // Must follow set_border_width_all, which would put the bottom back to 2.
  outline.border_width[engine::SIDE_BOTTOM] = 3;
}

}  // namespace themes::plush
