#include "themes/art/bleistift/pencil_art.hpp"

#include <array>
#include <future>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/imaging/image_region.hpp"
#include "engine/imaging/lanczos_resize.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/simple_controls.hpp"
#include "themes/art/bleistift/drawn_extent.hpp"

namespace themes {
namespace {

constexpr engine::Color kClear{0, 0, 0, 0};

int g_style = PENCIL_STYLE;
int g_cutouts = 0;

const std::shared_ptr<engine::Texture>& loaded(std::string_view path,
                                               std::shared_ptr<engine::Texture>& slot) {
  if (!slot) slot = engine::load_texture(path);
  return slot;
}

// The channels that put ink down: the outline in red, the inside's shading in blue (the
// drawings' order and the hatching only modulate those). The eraser's contacts likewise: the
// smudge in red, the rubber's edge in blue.
constexpr std::uint8_t kInkChannels = 1 | 4;

// The atlases' cell extents by texture serial, taken when each atlas loads.
std::map<std::uint64_t, std::array<engine::Rect2, ATLAS_CELLS>>& extents() {
  static std::map<std::uint64_t, std::array<engine::Rect2, ATLAS_CELLS>> cache;
  return cache;
}

// The contacts' smudge alone, by cell (all that shows of a ghost rubbed out everywhere).
std::array<engine::Rect2, ATLAS_CELLS>& smudge_extents() {
  static std::array<engine::Rect2, ATLAS_CELLS> cells = [] {
    std::array<engine::Rect2, ATLAS_CELLS> whole;
    whole.fill(engine::Rect2{0.0f, 0.0f, 1.0f, 1.0f});
    return whole;
  }();
  return cells;
}

// Atlases decoded ahead on a worker, with their extents, until the look first asks for them.
struct Prefetched {
  std::string_view path;
  std::shared_ptr<engine::Texture> texture;
  std::array<engine::Rect2, ATLAS_CELLS> extents;
  std::array<engine::Rect2, ATLAS_CELLS> smudge;
};

struct Prefetch {
  bool started = false;
  // Destroyed at exit, which waits for a decode still running.
  std::future<std::vector<Prefetched>> pending;
  std::vector<Prefetched> ready;
};

Prefetch& prefetch_state() {
  static Prefetch state;
  return state;
}

// The prefetched atlas of `path`, if there is one: waits for the worker on the first ask.
std::optional<Prefetched> take_prefetched(std::string_view path) {
  Prefetch& state = prefetch_state();
  if (state.pending.valid()) state.ready = state.pending.get();
  for (auto it = state.ready.begin(); it != state.ready.end(); ++it) {
    if (it->path != path) continue;
    Prefetched found = std::move(*it);
    state.ready.erase(it);
    return found;
  }
  return std::nullopt;
}

const std::shared_ptr<engine::Texture>& loaded_atlas(std::string_view path,
                                                     std::shared_ptr<engine::Texture>& slot) {
  if (slot) return slot;
  if (std::optional<Prefetched> ahead = take_prefetched(path)) {
    slot = std::move(ahead->texture);
    extents()[slot->serial()] = ahead->extents;
    if (path == PencilArt::ERASER_CONTACTS) smudge_extents() = ahead->smudge;
    return slot;
  }
  slot = engine::load_texture(path);
  // Before its first upload the atlas still holds its pixels; a dropped one is not read again.
  if (slot && slot->holds_pixels()) {
    extents()[slot->serial()] = drawn_extents(slot->image(), kInkChannels);
    if (path == PencilArt::ERASER_CONTACTS) smudge_extents() = drawn_extents(slot->image(), 1);
  }
  return slot;
}

const std::shared_ptr<engine::Shader>& tile_shader() {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(PencilArt::TILE);
  return shader;
}

// The reward cut-outs: atlas texture serial and cell → the 512-pixel drawing.
std::map<std::pair<std::uint64_t, int>, std::shared_ptr<engine::Texture>>& cutouts() {
  static std::map<std::pair<std::uint64_t, int>, std::shared_ptr<engine::Texture>> cache;
  return cache;
}

template <typename T>
const T* value_of(const engine::ShaderMaterial& m, std::string_view name) {
  const engine::ShaderValue* v = m.get_shader_parameter(name);
  return v ? std::get_if<T>(v) : nullptr;
}

}  // namespace

const std::shared_ptr<engine::Texture>& PencilArt::graphite_masks() {
  static std::shared_ptr<engine::Texture> t;
  return loaded_atlas(GRAPHITE_MASKS, t);
}
const std::shared_ptr<engine::Texture>& PencilArt::pen_masks() {
  static std::shared_ptr<engine::Texture> t;
  return loaded_atlas(BALLPOINT_MASKS, t);
}
const std::shared_ptr<engine::Texture>& PencilArt::eraser_contacts() {
  static std::shared_ptr<engine::Texture> t;
  return loaded_atlas(ERASER_CONTACTS, t);
}

void PencilArt::prefetch() {
  Prefetch& state = prefetch_state();
  if (state.started) return;
  state.started = true;
  // Only the files' heads are read here; the worker decodes the pixels, which nothing else
  // reads before the look takes them.
  std::vector<Prefetched> atlases;
  for (std::string_view path :
       {is_pen(g_style) ? BALLPOINT_MASKS : GRAPHITE_MASKS, ERASER_CONTACTS}) {
    atlases.push_back({path, engine::load_texture_on_use(path), {}, {}});
  }
  state.pending = std::async(std::launch::async, [atlases = std::move(atlases)]() mutable {
    for (Prefetched& atlas : atlases) {
      atlas.extents = drawn_extents(atlas.texture->image(), kInkChannels);
      if (atlas.path == ERASER_CONTACTS) atlas.smudge = drawn_extents(atlas.texture->image(), 1);
    }
    return std::move(atlases);
  });
}

engine::Rect2 PencilArt::smudge_part(int cell) {
  eraser_contacts();
  if (cell < 0 || cell >= ATLAS_CELLS) return {0.0f, 0.0f, 1.0f, 1.0f};
  return smudge_extents()[std::size_t(cell)];
}

engine::Rect2 PencilArt::drawn_part(const engine::Texture& atlas, int cell) {
  const auto it = extents().find(atlas.serial());
  if (it == extents().end() || cell < 0 || cell >= ATLAS_CELLS) return {0.0f, 0.0f, 1.0f, 1.0f};
  return it->second[std::size_t(cell)];
}
const std::shared_ptr<engine::Texture>& PencilArt::eraser_debris() {
  static std::shared_ptr<engine::Texture> t;
  return loaded(ERASER_DEBRIS, t);
}
const std::shared_ptr<engine::Texture>& PencilArt::blank() {
  static const std::shared_ptr<engine::Texture> t =
      engine::Texture::from_image(engine::Image::filled(2, 2, 0xFFFFFFFFu));
  return t;
}
const std::shared_ptr<engine::Texture>& PencilArt::masks_for(int style) {
  return is_pen(style) ? pen_masks() : graphite_masks();
}

engine::ShaderTexture PencilArt::sampled(const std::shared_ptr<engine::Texture>& texture) {
  return {texture, engine::TextureFilter::Linear, engine::TextureRepeat::Clamp};
}

std::shared_ptr<engine::ShaderMaterial> PencilArt::graphite(engine::Color ink, int seed) {
  static const std::shared_ptr<engine::Shader> shader = engine::Shader::load(GRAPHITE);
  auto material = std::make_shared<engine::ShaderMaterial>(shader);
  material->set_shader_parameter("ink", ink);
  material->set_shader_parameter("seed", seed);
  material->set_shader_parameter("tile_bleed", TILE_BLEED);
  return material;
}

void PencilArt::set_current_style(int style) {
  g_style = style;
}
int PencilArt::current_style() {
  return g_style;
}

int PencilArt::tile_seed(const game::BoardTile& tile) {
  return (tile.clay_seed * 19 + tile.material_variant * 7) % 32;
}

void PencilArt::apply_tile(game::BoardTile& tile, engine::Color ink, bool filled, int style) {
  engine::StyleBoxFlat& plate = tile.plate_style();
  plate.bg_color = kClear;
  plate.shadow_size = 0;
  plate.set_border_width_all(0);
  for (engine::CanvasItem* part : {static_cast<engine::CanvasItem*>(tile.top_bevel()),
                                   static_cast<engine::CanvasItem*>(tile.left_bevel()),
                                   static_cast<engine::CanvasItem*>(tile.right_bevel()),
                                   static_cast<engine::CanvasItem*>(tile.bottom_bevel()),
                                   static_cast<engine::CanvasItem*>(tile.outline()),
                                   static_cast<engine::CanvasItem*>(tile.gleam())}) {
    part->hide();
  }
  tile.face()->set_visible(filled);
  tile.queue_redraw();
  if (!filled) return;  // the empty cell is left to the paper

  tile.face_style().bg_color = kClear;
  engine::TextureRect* face = tile.gradient_face();
  face->set_modulate_color(engine::Color(1, 1, 1, 1));
  // The face covers only the part of the cell its drawing reaches: its texels, and with them
  // the UV the shader finds the drawing by, are cut to the same part.
  // A face without a picture has no texels to cut: it keeps the whole cell.
  const std::shared_ptr<engine::Texture>& atlas = masks_for(style);
  const std::shared_ptr<engine::Texture>& picture = face->get_texture();
  const int cell = tile_seed(tile) + (style == PENCIL_STYLE ? 32 : 0);
  const engine::Rect2 part =
      atlas && picture ? drawn_part(*atlas, cell) : engine::Rect2{0, 0, 1, 1};
  const engine::Vector2 whole = tile.face()->get_size() + engine::Vector2(2 * TILE_BLEED, 2 * TILE_BLEED);
  face->set_position(engine::Vector2{-TILE_BLEED, -TILE_BLEED} + part.position * whole);
  face->set_size(part.size * whole);
  if (picture) {
    const engine::Vector2 texels{float(picture->width()), float(picture->height())};
    face->set_region(engine::Rect2{part.position * texels, part.size * texels});
  }
  if (!tile.pencil_material) {
    tile.pencil_material = std::make_shared<engine::ShaderMaterial>(tile_shader());
  }
  engine::ShaderMaterial& m = *tile.pencil_material;
  m.set_shader_parameter("reward_tile", false);
  m.set_shader_parameter("seed", tile_seed(tile));
  m.set_shader_parameter("ink", ink);
  m.set_shader_parameter("masks", sampled(atlas));
  m.set_shader_parameter("drawn_style", style == PENCIL_STYLE);
  m.set_shader_parameter("ballpoint", is_pen(style));
  face->set_material(tile.pencil_material);
  tile.face()->queue_redraw();
}

void PencilArt::apply_reward_resolution(game::BoardTile& tile) {
  if (!tile.pencil_material) return;
  engine::ShaderMaterial& m = *tile.pencil_material;
  const engine::ShaderTexture* atlas = value_of<engine::ShaderTexture>(m, "masks");
  const int* seed = value_of<int>(m, "seed");
  const bool* drawn = value_of<bool>(m, "drawn_style");
  if (!atlas || !atlas->texture || !seed) return;
  const int cell = *seed + (drawn && *drawn ? 32 : 0);
  const auto key = std::make_pair(atlas->texture->serial(), cell);
  auto& cache = cutouts();
  auto it = cache.find(key);
  if (it == cache.end()) {
    const engine::Image& image = atlas->texture->image();
    engine::Image region = engine::cut_region(
        image, engine::grid_cell_rect(image.width, image.height, 8, 8, cell));
    // The graphite hatching in alpha is read from the atlas itself: the drawing is resized as
    // the opaque picture it is.
    for (std::size_t i = 3; i < region.pixels.size(); i += 4) region.pixels[i] = 255;
    it = cache.emplace(key, engine::Texture::from_image(
                                engine::resize_lanczos(region, REWARD_SIDE, REWARD_SIDE)))
             .first;
    ++g_cutouts;
  }
  m.set_shader_parameter("reward_mask", sampled(it->second));
  m.set_shader_parameter("reward_tile", true);
  const float bleed = TILE_BLEED * tile.get_size().x / 72.0f;
  engine::TextureRect* face = tile.gradient_face();
  // The cut-out is read across the whole face.
  face->set_region(std::nullopt);
  face->set_position({-bleed, -bleed});
  face->set_size(tile.face()->get_size() + engine::Vector2(2 * bleed, 2 * bleed));
}

int PencilArt::reward_cutouts_made() {
  return g_cutouts;
}

float PencilArt::outline_progress(const game::BoardTile& tile) {
  if (!tile.pencil_material) return 1.0f;
  const float* p = value_of<float>(*tile.pencil_material, "outline_progress");
  return p ? *p : 1.0f;
}

void PencilArt::set_outline_progress(game::BoardTile& tile, float progress) {
  if (tile.pencil_material) tile.pencil_material->set_shader_parameter("outline_progress", progress);
}

}  // namespace themes
