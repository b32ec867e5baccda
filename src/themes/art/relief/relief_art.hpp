#pragma once
// `ReliefArt`: the relief look's materials, class-level only. On first need it builds the tile
// surface (every white or accent tile, lit from the upper left and casting a soft shadow onto
// the floor), the floor under the board (a recessed well per cell) and the paper-white backdrop
// of bevelled panels; they live for the rest of the run. `FORM` holds the shader functions the
// surface, the floor and the pressed tiles share. All shading is analytic: no textures.

#include <memory>
#include <string_view>

#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"

namespace game {
class BoardTile;
}

namespace themes {

struct ReliefArt {
  // A tile face is drawn grown by this much on every side, room for its shadow.
  static constexpr float FACE_GROWTH = 12.0f;

  static const std::string_view FORM;
  static const std::string_view SURFACE_CODE;
  static const std::string_view FLOOR_CODE;
  static const std::string_view BACKDROP_CODE;

  // Builds the three materials on the first call; later calls do nothing.
  static void prepare();
  static bool is_prepared();

  // Empty until `prepare`.
  static const std::shared_ptr<engine::ShaderMaterial>& surface();
  static const std::shared_ptr<engine::ShaderMaterial>& floor_material();
  static const std::shared_ptr<engine::ShaderMaterial>& backdrop();
  // Plain white, never sampled: gives the face its own 0 to 1 coordinate.
  static const std::shared_ptr<engine::Texture>& face_texture();

  // A solid tile in the relief look: only the face draws, grown by 12 units, with `surface`,
  // in its render colour (accent orange included).
  static void style_tile(game::BoardTile& square, engine::Color tint);

  // What the relief shaders would otherwise work out alike at every pixel of a frame, from its
  // clock, motion (0 or 1) and combo energy: the lamp's direction ("relief_lamp"), and where the
  // studio light band lies and how far the studio's cast shadow has swayed ("studio_drift").
  struct FrameLight {
    engine::Vector2 lamp{-0.5f, -0.7f};
    engine::Vector2 studio_drift{0.35f, 0.0f};
  };
  static FrameLight frame_light(float clock, float motion, float energy);
  // Sets the frame light on `m` from its own clock, motion and energy, where its program has
  // those uniforms (the front end's copies of the studio and the tile surface), and a studio's
  // band program (`sync_band`); any other material is left as it is.
  static void feed_frame_light(engine::ShaderMaterial& m);
  // On a studio (its copies included): whether its program works out the clarity band, from
  // the band it holds. Without a band reaching into the screen every pixel shows full detail.
  static void sync_band(engine::ShaderMaterial& m);

  // The frame values of all three materials, their frame light included.
  static void feed(float clock, float motion, float energy);
  // The floor's placement ring: from `origin` (screen UV), `age` seconds old, of `power` (0:
  // none), on a screen of `viewport` pixels.
  static void feed_floor_ring(engine::Vector2 origin, float age, float power,
                              engine::Vector2i viewport);
  // The ring's strength at `age` (its fade times its power): 0 once it could no longer lighten
  // the floor by half a level, so that idle play after a placement draws no ring at all.
  static float floor_ring_strength(float age, float power);
};

}  // namespace themes
