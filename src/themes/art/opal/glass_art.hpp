#pragma once
// `GlassArt`: the Opal look's glass, class-level only. On first need it builds the white face
// texture, the glass surface material (every glass pane on the board, in the tray, in the hand,
// and every glass fragment) and the glass floor material (the 64 rounded plates under the
// board); they live for the rest of the run. It also shapes and paints tiles as glass: only the
// face draws, tinted through its colour multiplier, so one material serves every tile.

#include <memory>
#include <string_view>

#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "themes/opal/opal_light.hpp"

namespace game {
class BoardTile;
}

namespace themes {

struct GlassArt {
  // The face texture is plain white and never sampled, but the renderer keeps a texture's
  // coordinates half a texel inside it: a 1-pixel texture would give every fragment the face's
  // middle. At this size the rim loses 1/512 of the face.
  static constexpr int FACE_TEXTURE_SIDE = 256;

  // The two programs as text; both read the shared light terms below.
  static const std::string_view LIGHT_CODE;
  static const std::string_view SURFACE_CODE;
  static const std::string_view FLOOR_CODE;

  // Builds the texture and both materials on the first call; later calls return at once.
  static void prepare();
  static bool is_prepared();

  // Empty until `prepare`.
  static const std::shared_ptr<engine::Texture>& face_texture();
  static const std::shared_ptr<engine::ShaderMaterial>& surface();
  static const std::shared_ptr<engine::ShaderMaterial>& floor_material();

  // After the tile's layout: its children are no longer clipped to its rounded shape, and a
  // solid tile's face covers the whole tile (72 units, 74 along a side bridged to a neighbour).
  static void style_geometry(game::BoardTile& square, bool solid);
  // A solid tile as a pane of glass in `tint`.
  static void style_tile(game::BoardTile& square, engine::Color tint);

  // Whether a placement's ring shows with these impact values: the value of both programs'
  // `ring_shown`, which leaves the ring out of their program while none shows.
  static bool ring_shows(float impact_age, float impact_power);
  // The same for the held piece's glow of strength `hand_strength`: `hand_shown`.
  static bool hand_shows(float hand_strength) { return hand_strength > 0.0f; }
  // Sets which of the ring and the glow `glass` draws with (`ring_shown`, `hand_shown`).
  static void show_lights(engine::ShaderMaterial& glass, bool ring, bool hand);
  // A copy of `glass` drawing with that program, to make it before play asks for it.
  static std::shared_ptr<engine::ShaderMaterial> lit_copy(
      const std::shared_ptr<engine::ShaderMaterial>& glass, bool ring, bool hand);

  // The sun beam of this frame on both materials (prepares first).
  static void shine(const OpalBeam& beam);
};

}  // namespace themes
