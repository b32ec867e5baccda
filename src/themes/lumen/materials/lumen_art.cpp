#include "themes/lumen/materials/lumen_art.hpp"

#include "engine/render/style_box.hpp"

namespace themes {

namespace {

struct Slots {
  std::shared_ptr<engine::ShaderMaterial> matte;
  std::shared_ptr<engine::ShaderMaterial> lamp;
  std::shared_ptr<engine::ShaderMaterial> dry_matte;
  std::shared_ptr<engine::ShaderMaterial> dry_lamp;
  std::shared_ptr<engine::ShaderMaterial> floor_paint;
  std::shared_ptr<engine::ShaderMaterial> background;
  std::shared_ptr<engine::ShaderMaterial> heart;
  std::shared_ptr<engine::ShaderMaterial> lettering;
};

Slots& slots() {
  static Slots s;
  return s;
}

const std::shared_ptr<engine::ShaderMaterial>& made(std::shared_ptr<engine::ShaderMaterial>& slot,
                                                    std::string_view shader) {
  if (!slot) slot = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(shader));
  return slot;
}

constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

// The tiles' faces are opaque inside their rounded squares, so the board frame and backdrop
// under them need not be lit and shaded there. A block's face (tile_shape's box of half edge
// 0.94, radius 0.17, opaque to 0.03 inside it) holds a square of half edge 0.869 of the face's
// -1..1 square, the floor's (0.96, 0.12, 0.02) one of 0.910; the margins keep a little short
// of both. A block fading in is translucent: its green (the settled share) must be full too.
constexpr engine::ShaderMaterial::OpaqueInset kBlockCore{{0.07f, 0.07f}, 0xFF000000u};
constexpr engine::ShaderMaterial::OpaqueInset kSettledBlockCore{{0.07f, 0.07f}, 0xFF00FF00u};
constexpr engine::ShaderMaterial::OpaqueInset kFloorCore{{0.05f, 0.05f}, 0xFF000000u};

const std::shared_ptr<engine::ShaderMaterial>& made(
    std::shared_ptr<engine::ShaderMaterial>& slot, std::string_view shader,
    const engine::ShaderMaterial::OpaqueInset& core) {
  if (!slot) {
    made(slot, shader);
    slot->set_opaque_inset(core);
  }
  return slot;
}

}  // namespace

std::shared_ptr<engine::ShaderMaterial> LumenArt::_make_material(std::string_view shader) {
  return std::make_shared<engine::ShaderMaterial>(engine::Shader::load(shader));
}

const std::shared_ptr<engine::ShaderMaterial>& LumenArt::matte_material() {
  return made(slots().matte, TILE, kSettledBlockCore);
}

const std::shared_ptr<engine::ShaderMaterial>& LumenArt::lamp_material() {
  return made(slots().lamp, LAMP, kBlockCore);
}

const std::shared_ptr<engine::ShaderMaterial>& LumenArt::floor_material() {
  return made(slots().floor_paint, FLOOR, kFloorCore);
}

const std::shared_ptr<engine::ShaderMaterial>& LumenArt::background_material() {
  Slots& s = slots();
  if (!s.background) {
    made(s.background, BACKGROUND);
    // Every pixel of the room is opaque, lit or not (the lights scale its colour only): it
    // overwrites the screen instead of blending over it.
    s.background->set_blend_mode(engine::BlendMode::Opaque);
  }
  return s.background;
}

const std::shared_ptr<engine::ShaderMaterial>& LumenArt::heart_material() {
  Slots& s = slots();
  if (!s.heart) {
    s.heart = _make_material(HEART);
    s.heart->set_unshaded(true);
  }
  return s.heart;
}

const std::shared_ptr<engine::ShaderMaterial>& LumenArt::lettering_material() {
  return made(slots().lettering, LETTERING);
}

const std::shared_ptr<engine::ShaderMaterial>& LumenArt::dry_material(bool lit) {
  Slots& s = slots();
  if (!s.dry_matte) {
    s.dry_matte = _make_material(TILE);
    s.dry_matte->set_opaque_inset(kSettledBlockCore);
    s.dry_lamp = _make_material(LAMP);
    s.dry_lamp->set_opaque_inset(kBlockCore);
  }
  return lit ? s.dry_lamp : s.dry_matte;
}

bool LumenArt::has_dry_materials() {
  return slots().dry_matte != nullptr;
}

std::shared_ptr<engine::Shader> LumenArt::home_background_shader() {
  return engine::Shader::load(HOME_BACKGROUND);
}

void LumenArt::style_tile(game::BoardTile& square, Color tint, bool on_board) {
  const bool lamp = LumenTheme::lamp_strength(tint) > 0.0f;
  const std::shared_ptr<engine::ShaderMaterial>& paint =
      on_board ? (lamp ? lamp_material() : matte_material()) : dry_material(lamp);
  _style_face(square, LumenTheme::encoded_tile_color(tint), paint);
}

void LumenArt::style_empty(game::BoardTile& square, Color tint) {
  _style_face(square, tint, floor_material());
}

void LumenArt::_style_face(game::BoardTile& square, Color tint,
                           const std::shared_ptr<engine::ShaderMaterial>& paint) {
  // 1. The tile's own base style draws nothing.
  engine::StyleBoxFlat& plate = square.plate_style();
  plate.bg_color = kClear;
  plate.set_border_width_all(0);
  plate.shadow_size = 0;
  // 2. The whole tile is drawn on the face.
  for (engine::CanvasItem* part :
       std::initializer_list<engine::CanvasItem*>{square.top_bevel(), square.right_bevel(),
                                                  square.bottom_bevel(), square.left_bevel(),
                                                  square.outline(), square.gleam()}) {
    part->set_visible(false);
  }
  // 3.
  square.face_style().bg_color = kClear;
  square.face()->set_visible(true);
  square.face()->queue_redraw();
  // 4. Only the Lumen lights reach the face.
  engine::TextureRect* face = square.gradient_face();
  face->set_light_mask(LumenTheme::RECEIVER_MASK);
  face->set_modulate_color(tint);
  face->set_material(paint);
  face->set_visible(true);
  square.queue_redraw();
}

}  // namespace themes
