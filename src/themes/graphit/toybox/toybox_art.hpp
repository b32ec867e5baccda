#pragma once
// The toybox art set: the ten images under "themes/graphit/toybox/" (the backdrop, the board
// and tray, the crown, the gear and the five block faces), each asked for at its first use and
// kept for the run, but decoded only when first drawn or warmed, so a run that never shows the
// look never decodes them; and the one face material every toybox tile shares. Whatever the first load of a
// key gives is what that key shows for the rest of the run: an image the engine cannot load is
// its flat placeholder (reported once by the engine), and block faces draw it in their palette
// colour so no piece goes invisible.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/texture.hpp"

namespace themes::toybox {

class ToyboxArt {
 public:
  // "themes/graphit/toybox/<key>.webp".
  static std::string path(std::string_view key);
  // The art of a key, asked for once; its pixels are decoded when first drawn.
  static std::shared_ptr<engine::Texture> texture(std::string_view key);
  // The art of a key made at half its size, asked for once (a placeholder stays whole).
  static std::shared_ptr<engine::Texture> half_texture(std::string_view key);
  // The whole set, in the order background, board, tray, crown, gear and the five blocks,
  // decoded side by side ahead of its first frame (once), and the tile material; `also` (the
  // stage's halved backdrop, when that is what it draws) stands for the whole background.
  static void warm(const std::shared_ptr<engine::Texture>& also = nullptr);
  // Lets go of the set and of its warming, as at the start of a run (tests that follow others
  // in one process).
  static void forget();
  // A picture of a key added to `parent`: stretches freely, aspect kept and centred, linear
  // filtering, no mouse. `picture` is the node to dress, a plain one if none is given.
  static engine::TextureRect* sprite(engine::Node& parent, std::string_view key,
                                     std::unique_ptr<engine::TextureRect> picture = nullptr);

  // The block art of a tint, and the colour a block face is drawn in (white: the art brings its
  // own; the palette colour over a placeholder).
  static std::shared_ptr<engine::Texture> block_texture(engine::Color tint);
  static engine::Color block_modulate(engine::Color tint);

  // The shared face material of every toybox tile (`contact_depth` set once); made on first
  // use.
  static const std::shared_ptr<engine::ShaderMaterial>& tile_material();

  // A material of the stage lighting for one surface kind; every lit surface owns one.
  enum class Surface { Background = 0, Board = 1, Vent = 2, Gear = 4, Tray = 5 };
  static std::shared_ptr<engine::ShaderMaterial> lighting(Surface kind);

  // Forgets every loaded key (tests that remove an image).
  static void forget_for_tests();
};

}  // namespace themes::toybox
