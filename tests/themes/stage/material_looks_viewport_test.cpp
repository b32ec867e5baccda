// A minimised window (a viewport without area) in the material looks: a hundred frames with a
// held piece give every material of the stage only finite values, and play resumes at the
// next size.

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "fake_play.hpp"
#include "themes/art/shared/stage_materials.hpp"
#include "themes/chrom/reflection/chrome_reflection.hpp"
#include "themes/glasierte-keramik/renderer/ceramic_renderer.hpp"
#include "themes/stage/look_stage_layers.hpp"
#include "themes/vezodarer/materials/butter_art.hpp"

namespace themes::testing {
namespace {

// True if no float held by the value is NaN or infinite. Vectors, colours and arrays are checked
// component by component, and an empty array passes.
bool finite(const engine::ShaderValue& value) {
  return std::visit(
      [](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        const auto ok = [](float f) { return std::isfinite(f); };
        // The branches are chosen at compile time for each type the variant can hold, and all must
        // return bool for std::visit.
        if constexpr (std::is_same_v<T, float>) {
          return ok(v);
        } else if constexpr (std::is_same_v<T, engine::Vector2>) {
          return ok(v.x) && ok(v.y);
        } else if constexpr (std::is_same_v<T, engine::ShaderVec3> ||
                             std::is_same_v<T, engine::ShaderVec4>) {
          for (float f : v) {
            if (!ok(f)) return false;
          }
          return true;
        } else if constexpr (std::is_same_v<T, engine::Color>) {
          return ok(v.r) && ok(v.g) && ok(v.b) && ok(v.a);
        } else if constexpr (std::is_same_v<T, std::vector<float>>) {
          for (float f : v) {
            if (!ok(f)) return false;
          }
          return true;
        } else if constexpr (std::is_same_v<T, std::vector<engine::Vector2>>) {
          for (const auto& p : v) {
            if (!ok(p.x) || !ok(p.y)) return false;
          }
          return true;
        } else if constexpr (std::is_same_v<T, std::vector<engine::ShaderVec4>>) {
          for (const auto& p : v) {
            for (float f : p) {
              if (!ok(f)) return false;
            }
          }
          return true;
        } else {
          // Types not named above land here unchecked, so a new parameter type that carries floats
          // needs its own branch.
          return true;  // ints, flags, textures
        }
      },
      value);
}

// Each look gets its own play and stage. The stage is built from the play's context, so it is
// declared after it and destroyed before it.
TEST(MaterialLooksWithoutViewport, AHundredFramesKeepEveryMaterialFinite) {
  for (const int look : {ChromeTheme::ID, VezodarerTheme::ID, CeramicTheme::ID}) {
    SCOPED_TRACE(look);
    FakePlay play;
    LookStageLayers stage(play.context());
    play.view.mode = "play";
    play.view.show_look(look);
    engine::Control* piece = play.view.pieces[0];
    piece->set_position({200, 1000});
    piece->set_size({146, 72});
    // The point's x is the piece's centre, 200 + 146 / 2 = 273; its y lies 100 above the centre at
    // 1036.
    play.view.held = {0, {{0, 0}, {1, 0}}, play.view.record.palette[0], 1.0, {273, 936}};
    // One step before the size drops to zero, so the stage has already synced with this look and
    // the held piece.
    stage.sync(1.0 / 60.0);
    // The tree and the view each hold a size, so both are set, here and on the way back.
    play.tree.set_viewport_size({0, 0});
    play.view.viewport = {0, 0};
    // A NaN that enters a value carried from frame to frame stays in it, so one reading after the
    // last frame finds it.
    for (int i = 0; i < 100; ++i) {
      stage.sync(1.0 / 60.0);
      play.frames(1);
    }
    std::vector<std::shared_ptr<engine::ShaderMaterial>> materials{
        stage.stage_material(), LivingStageArt::surface(), stage.background_fade_material()};
    // These materials are reached through static calls, so the test asks whether they are
    // prepared, not which look is shown.
    if (CeramicRenderer::is_prepared()) {
      materials.insert(materials.end(), {CeramicRenderer::glaze(), CeramicRenderer::board_glaze(),
                                         CeramicRenderer::well()});
    }
    if (ButterArt::is_prepared()) {
      materials.insert(materials.end(), {ButterArt::backdrop(), ButterArt::floor_material(),
                                         ButterArt::tile_material()});
    }
    for (const auto& m : materials) {
      // A null entry ends the test before it is dereferenced, while a bad parameter is only noted
      // by name and the rest are still read.
      ASSERT_NE(m, nullptr);
      for (const auto& [name, value] : m->parameters()) EXPECT_TRUE(finite(value)) << name;
    }
    // The next size: the chrome mirror follows it again.
    play.tree.set_viewport_size({1280, 720});
    play.view.viewport = {1280, 720};
    stage.sync(1.0 / 60.0);
    if (look == ChromeTheme::ID) {
      // 360 / 1280 = 0.28125, and 720 * 0.28125 = 202.5, expected here as 203.
      EXPECT_EQ(stage.chrome().mirror_size(), engine::Vector2i(360, 203));
    }
  }
}

}  // namespace
}  // namespace themes::testing
