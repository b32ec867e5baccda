// The combo energy component on a headless play screen: which looks and states keep the
// atmosphere, the vignette and ring by look, the score heart's materials per look.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/control.hpp"
#include "engine/render/draw_commands.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "feedback/clear_animation.hpp"
#include "feedback/energy/combo_atmosphere.hpp"
#include "feedback/energy/combo_energy_component.hpp"
#include "feedback/energy/energy_nodes.hpp"
#include "feedback/energy/score_heart.hpp"
#include "feedback/energy/visual_energy.hpp"
#include "play/components.hpp"
#include "play/play_context.hpp"
#include "stub_play.hpp"
#include "themes/art/bleistift/pencil_art.hpp"
#include "themes/art/opal/glass_art.hpp"
#include "themes/shared/combo_visuals.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace feedback::energy {
namespace {

// A play view whose answers are plain public fields. The component reads them through the getters,
// so a test changes a field and then runs a frame or a sync to see the effect. board_look hands
// out a reference to record, so edits made to record directly count too.
class EnergyView final : public play::testing::StubPlayView {
 public:
  play::BoardNodes board_nodes() const override { return {board, nullptr, {}}; }
  engine::Rect2 board_rect() const override { return {{37, 300}, {590, 590}}; }
  engine::Vector2 logical_size() const override { return {664, 1230}; }
  int look_id() const override { return look; }
  const themes::BoardLook& board_look() const override { return record; }
  int pencil_style() const override { return pen; }
  int combo_level() const override { return combo; }
  const std::string& shell_mode() const override { return mode; }
  bool is_game_over() const override { return over; }
  bool reduced_motion() const override { return reduced; }

  // Sets the id and the record together, since the view reports them separately and a mismatch
  // would mix two looks. A negative id takes the default record; the others go through the
  // catalogue's resolve.
  void show_look(int id) {
    look = id;
    record = id < 0 ? themes::DEFAULT_BOARD_LOOK
                    : themes::ThemeCatalog::resolve(id, themes::BOARD_LOOKS[std::size_t(id)]);
  }

  // Not owned: the host node owns the board. Null stands for a screen whose board is not built
  // yet.
  engine::Control* board = nullptr;
  int look = 0;
  themes::BoardLook record = themes::BOARD_LOOKS[0];
  int pen = 1;
  int combo = 0;
  std::string mode = "play";
  bool over = false;
  bool reduced = false;
};

// A headless play screen with the component on it. The component's context is built from the
// fixture's own members, so they have to outlive it.
class EnergyPlay {
 public:
  EnergyPlay() {
    tree.set_headless(true);
    tree.set_viewport_size({664, 1230});
    host = tree.get_root()->add_child(std::make_unique<engine::Control>("Game"));
    view.board = host->add_child(std::make_unique<engine::Control>("Board"));
    energy = std::make_unique<ComboEnergyComponent>(
        play::PlayContext{view, shell, looks, settings, components, *host}, 9);
  }
  // Runs before any member is destroyed, so the host and its nodes leave the tree while the
  // component and the view still exist.
  ~EnergyPlay() { tree.get_root()->remove_child(host); }

  // Runs n frames: first the tree's nodes, then the visual-energy sync. The active flag is worked
  // out afresh each frame from the view's fields, so a change takes effect on the next one. This
  // helper does not call sync_combo_lights; tests that need that sync call it themselves.
  void frames(int n, double delta = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) {
      tree.process_frame(delta);
      energy->sync_visual_energy(delta, !view.reduced && view.mode == "play" && !view.over);
    }
  }
  std::size_t live() const { return energy->atmosphere().model().particles().size(); }

  engine::SceneTree tree;
  engine::Node* host = nullptr;
  EnergyView view;
  play::testing::NullShellCommands shell;
  play::testing::NullLookCommands looks;
  play::testing::NullSettingsCommands settings;
  play::Components components;
  // Declared last, so it is destroyed first, while the view, commands and components it was built
  // from still exist.
  std::unique_ptr<ComboEnergyComponent> energy;
};

TEST(ComboEnergy, LooksWithoutAnAtmosphereEmptyItAtTheNextResync) {
  for (int look : {8, 9, 11, 14, 15}) {
    EnergyPlay play;
    // Look 0 at combo 0 seeds six particles, so the later zero shows that they were removed, not
    // that none were made.
    play.energy->sync_combo_lights();
    ASSERT_EQ(play.live(), 6u);
    play.view.show_look(look);
    play.energy->sync_combo_lights();
    EXPECT_EQ(play.live(), 0u) << "look " << look;
    // Two seconds of frames show that no ambient spawn refills the emptied field.
    play.frames(120);
    EXPECT_EQ(play.live(), 0u) << "look " << look;
  }
  EnergyPlay reduced;
  reduced.energy->sync_combo_lights();
  reduced.view.reduced = true;
  reduced.energy->sync_combo_lights();
  EXPECT_EQ(reduced.live(), 0u);
  // The toybox edition of the default look has none; its dark edition has one.
  EnergyPlay graphit;
  graphit.view.show_look(-1);
  // The flag is changed on the view's own copy of the record, with the look id left at -1: here
  // the record decides, not the id.
  graphit.view.record.toybox = true;
  graphit.energy->sync_combo_lights();
  EXPECT_EQ(graphit.live(), 0u);
  graphit.view.record.toybox = false;
  graphit.energy->sync_combo_lights();
  EXPECT_GT(graphit.live(), 0u);
}

TEST(ComboEnergy, NothingBeforeTheBoardAndNothingOutsidePlay) {
  EnergyPlay play;
  // Only the view's pointer is cleared; the node stays in the tree. The sync has to accept null
  // and seed nothing.
  play.view.board = nullptr;
  play.energy->sync_combo_lights();
  EXPECT_EQ(play.live(), 0u);
  EnergyPlay home;
  home.view.mode = "home";
  home.energy->sync_combo_lights();
  EXPECT_EQ(home.live(), 0u);
  home.frames(2);
  EXPECT_FALSE(home.energy->score_heart().is_visible());
  EXPECT_FALSE(home.energy->border_breath().is_visible());
}

TEST(ComboEnergy, VignetteAndRingByLook) {
  struct Case {
    int look;
    bool vignette, ring;
  };
  for (const Case c : {Case{0, true, true},
                       {15, false, false},
                       {9, false, false},
                       {14, true, false},
                       {7, true, true}}) {
    EnergyPlay play;
    play.view.show_look(c.look);
    // Combo 30 held for half a second gives both effects time to rise, so a hidden one is hidden
    // by its look and not by a low combo. Look 14 shows that the vignette can appear without the
    // ring.
    play.view.combo = 30;
    play.frames(30);
    EXPECT_EQ(play.energy->vignette().is_visible(), c.vignette) << "look " << c.look;
    EXPECT_EQ(play.energy->border_breath().is_visible(), c.ring) << "look " << c.look;
  }
  // Glitch's ring is pink at every combo.
  EnergyPlay glitch;
  glitch.view.show_look(7);
  glitch.frames(1);
  const auto tint = glitch.energy->border_breath().paint()->get_shader_parameter("tint");
  ASSERT_NE(tint, nullptr);
  EXPECT_EQ(std::get<engine::Color>(*tint), engine::Color::hex_rgb(0xFF3EAD));
  // The Glitch clear reads the same tint through the seam, for the look on screen right now.
  EXPECT_EQ(glitch.energy->border_breath_tint(), engine::Color::hex_rgb(0xFF3EAD));
  // No frame runs after this change, so the tint must come from the view's present look and combo;
  // a value kept from the last frame would still be pink.
  glitch.view.show_look(0);
  glitch.view.combo = 9;
  EXPECT_EQ(glitch.energy->border_breath_tint(), feedback_tint(glitch.view.record, 9));
  EXPECT_FALSE(play::NullComboEnergy().border_breath_tint().has_value());
  // Leaving play drops the vignette at once.
  EnergyPlay leaving;
  leaving.view.combo = 40;
  leaving.frames(60);
  ASSERT_TRUE(leaving.energy->vignette().is_visible());
  // One frame after the round ends the energy is exactly 0, not part of the way down: the vignette
  // is cut without a fade-out.
  leaving.view.over = true;
  leaving.frames(1);
  EXPECT_FALSE(leaving.energy->vignette().is_visible());
  EXPECT_EQ(leaving.energy->vignette_model().energy, 0.0f);
}

TEST(ComboEnergy, CeramicTileHeartLeavesAndReturnsUnchanged) {
  EnergyPlay play;
  play.view.show_look(13);
  play.frames(1);
  engine::Node2D* tiles = play.energy->score_heart().ceramic_heart();
  ASSERT_NE(tiles, nullptr);
  EXPECT_TRUE(tiles->is_visible());
  // The tiles and the heart's material exclude each other: with tiles shown the heart has no
  // material, and in look 0 it gets its original one back.
  EXPECT_EQ(play.energy->score_heart().get_material(), nullptr);
  play.view.show_look(0);
  play.frames(1);
  EXPECT_FALSE(tiles->is_visible());
  EXPECT_EQ(play.energy->score_heart().get_material(), play.energy->score_heart().original());
  play.view.show_look(13);
  play.frames(1);
  EXPECT_EQ(play.energy->score_heart().ceramic_heart(), tiles);
  EXPECT_TRUE(tiles->is_visible());
  EXPECT_EQ(tiles->get_children().size(), 3u);
}

TEST(ComboEnergy, ThePencilHeartIsGraphiteAndThePenStyleReinksItOnTheNextFrame) {
  EnergyPlay play;
  play.view.show_look(14);
  play.frames(1);
  const ScoreHeart& heart = play.energy->score_heart();
  // Held for the whole test, so the comparisons below can tell a re-inked material from a newly
  // made one.
  const auto paint = heart.pencil_heart();
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(heart.get_material(), paint);
  const auto param = [&](std::string_view name) { return *paint->get_shader_parameter(name); };
  EXPECT_EQ(std::get<int>(param("seed")), 37);
  EXPECT_TRUE(std::get<bool>(param("heart")));
  EXPECT_TRUE(std::get<bool>(param("heart_use_tiles")));
  EXPECT_EQ(std::get<engine::Color>(param("ink")), engine::Color::hex_rgb(0x2E2925));
  // Style 1, the view's default, is pencil and 2 is the pen. The next frame changes the ink and
  // the ballpoint flag on the same material, with no switch of look needed.
  play.view.pen = 2;
  play.frames(1);
  EXPECT_EQ(std::get<engine::Color>(param("ink")), engine::Color::hex_rgb(0x172AA8));
  EXPECT_TRUE(std::get<bool>(param("ballpoint")));
  EXPECT_EQ(std::get<engine::ShaderTexture>(param("heart_pen_masks")).texture,
            themes::PencilArt::pen_masks());
  // Back in another look the plain heart returns; the pencil heart is kept for next time.
  play.view.show_look(0);
  play.frames(1);
  EXPECT_EQ(heart.get_material(), heart.original());
  play.view.show_look(14);
  play.frames(1);
  EXPECT_EQ(heart.get_material(), paint);
}

TEST(ComboEnergy, StagesWithTheirOwnHeartArtOnlyBrightenIt) {
  for (int look : {3, 15}) {
    EnergyPlay play;
    play.view.show_look(look);
    play.frames(20);
    const ScoreHeart& heart = play.energy->score_heart();
    EXPECT_EQ(heart.get_material(), nullptr);
    // Self-modulate alpha 0 makes the heart's own drawing fully transparent; the brightening sits
    // in the separate modulate, whose red stays at 1 or more.
    EXPECT_EQ(heart.get_self_modulate().a, 0.0f);
    EXPECT_GE(heart.get_modulate().r, 1.0f);
  }
}

TEST(ComboEnergy, BurstsOnlyInPlay) {
  EnergyPlay play;
  play.energy->satisfaction_burst({100, 100}, engine::Color(1, 1, 1, 1), 0, 12);
  EXPECT_EQ(play.energy->satisfaction().model().particles().size(), 12u);
  EXPECT_EQ(play.energy->satisfaction().get_visible_instance_count(), 12);
  play.view.over = true;
  play.frames(1);
  EXPECT_TRUE(play.energy->satisfaction().model().particles().empty());
  // The frame above dropped the live particles; this call checks the other half, that a burst
  // asked for after the round adds none.
  play.energy->satisfaction_burst({100, 100}, engine::Color(1, 1, 1, 1), 0, 12);
  EXPECT_TRUE(play.energy->satisfaction().model().particles().empty());
}

TEST(ComboEnergy, TheHaloStaysHiddenAndAgesOnlyWithThePopup) {
  EnergyPlay play;
  auto* popup = play.host->add_child(std::make_unique<engine::Control>("ComboPopup"));
  play.energy->create_combo_halo(*popup);
  play.energy->create_combo_halo(*popup);  // made once
  ASSERT_EQ(popup->get_children().size(), 1u);
  auto* halo = dynamic_cast<engine::ColorRect*>(popup->get_children()[0]);
  ASSERT_NE(halo, nullptr);
  EXPECT_EQ(halo->get_name(), "ComboBloom");
  EXPECT_FALSE(halo->is_visible());
  const auto age = [halo] {
    const auto* paint = dynamic_cast<const engine::ShaderMaterial*>(halo->get_material().get());
    const engine::ShaderValue* value = paint->get_shader_parameter("age");
    return value != nullptr ? std::get<float>(*value) : 0.0f;
  };
  play.frames(3, 0.5);  // steps count 0.1 s
  EXPECT_NEAR(age(), 0.3f, 1e-5f);
  EXPECT_FALSE(halo->is_visible());
  // Hiding the popup freezes the age at 0.3. The halo's own hidden state does not, as it aged
  // while invisible above.
  popup->hide();
  play.frames(3);
  EXPECT_NEAR(age(), 0.3f, 1e-5f);
  play.energy->reset_combo_halo();
  EXPECT_EQ(age(), 0.0f);
}

TEST(ComboEnergy, APreviewedComboDrivesEverything) {
  EnergyPlay play;
  // The preview replaces the view's combo, which stays 0 here; clearing it with nullopt below
  // brings that 0 back.
  play.energy->preview_combo(50);
  play.energy->sync_combo_lights();
  EXPECT_EQ(play.energy->atmosphere().model().combo(), 50);
  // A zero-length frame is enough, as the ring's target follows the combo directly and not the
  // time elapsed.
  play.frames(1, 0.0);
  EXPECT_NEAR(play.energy->border_breath().model().target, 1.596f, 1e-3f);
  // A mirror of the field draws the same depths in the layers' own materials.
  for (int depth = 0; depth < 3; ++depth) {
    EXPECT_EQ(play.energy->depth_material(depth),
              play.energy->atmosphere().layers()[std::size_t(depth)]->paint());
  }
  EXPECT_EQ(play.energy->depth_material(3), nullptr);
  play.energy->preview_combo(std::nullopt);
  play.energy->sync_combo_lights();
  EXPECT_EQ(play.energy->atmosphere().model().combo(), 0);
}

// Look layers that keep the materials handed to them for the clarity band.
class ClarityStage final : public play::NullStageLayers {
 public:
  void add_clarity_paint(std::weak_ptr<engine::ShaderMaterial> paint) override {
    paints.push_back(std::move(paint));
  }
  // Weak, so this list does not keep the materials alive, and lock gives null once one is gone.
  std::vector<std::weak_ptr<engine::ShaderMaterial>> paints;
};

// The ring gives way toward the tray: its material (and each atmosphere depth layer's) is
// handed to the look layers once, and with a band it no longer draws the screen rows past the
// band's end.
TEST(ComboEnergy, TheRingTakesTheClarityBandFromTheLookLayers) {
  EnergyPlay play;
  ClarityStage* stage = nullptr;
  {
    auto owned = std::make_unique<ClarityStage>();
    stage = owned.get();
    play.components.stage.install(std::move(owned));
  }
  play.view.combo = 30;
  play.frames(3);
  ComboBorderBreath& ring = play.energy->border_breath();
  ASSERT_TRUE(ring.is_visible());
  const auto& layers = play.energy->atmosphere().layers();
  // After three frames there is one paint for the ring and one for each depth layer; a handover
  // repeated every frame would give three times as many. The ring's paint comes first.
  ASSERT_EQ(stage->paints.size(), 1u + layers.size());
  EXPECT_EQ(stage->paints[0].lock(), ring.paint());
  for (std::size_t i = 0; i < layers.size(); ++i)
    EXPECT_EQ(stage->paints[i + 1].lock(), layers[i]->paint()) << i;
  // The ring's bottom edge on screen, before and after the band crosses it.
  const auto lowest = [&] {
    ring.update_draw_commands();
    float y = -1e9f;
    for (const engine::DrawCommand& command : ring.draw_commands()) {
      const auto* mesh = std::get_if<engine::MeshCommand>(&command.body);
      if (mesh == nullptr) continue;
      // Goes by the triangle indices, so a point that no triangle uses does not count. Each point
      // passes through the command's transform and then the ring's canvas transform to reach
      // screen units. With no mesh drawn the result stays at -1e9 and the lower bounds below fail.
      for (const int i : mesh->indices) {
        const engine::Vector2 p = command.transform.xform(mesh->points[std::size_t(i)]);
        y = std::max(y, ring.get_global_transform_with_canvas().xform(p).y);
      }
    }
    return y;
  };
  // Fractions of the screen height: the fade runs from 0.70 × 1230 = 861 to 0.75 × 1230 = 922.5.
  // Without the band the ring must reach below 934.8; with it, the lowest vertex has to sit within
  // one unit of 922.5.
  const engine::Vector2 band{0.70f, 0.75f};
  ASSERT_GT(lowest(), 0.76f * 1230.0f);
  ring.paint()->set_shader_parameter("clutter_fade", band);
  play.frames(1);
  EXPECT_LE(lowest(), 0.75f * 1230.0f + 1.0f);
  EXPECT_GT(lowest(), 0.75f * 1230.0f - 1.0f);
}

// Past the band's end the depth layers' shader shows nothing: the motifs wholly there are not
// drawn, those above it still are.
TEST(ComboEnergy, TheAtmosphereDrawsNoMotifPastTheBandsEnd) {
  EnergyPlay play;
  play.energy->sync_combo_lights();
  play.frames(60);
  const auto& layers = play.energy->atmosphere().layers();
  const auto tops = [&] {  // the screen top of every motif drawn, over all depths
    std::vector<float> out;
    for (DepthLayer* layer : layers) {
      layer->update_draw_commands();
      const engine::Transform2D to_screen = layer->get_global_transform_with_canvas();
      for (const engine::DrawCommand& command : layer->draw_commands()) {
        const auto* rect = std::get_if<engine::TextureRectCommand>(&command.body);
        if (rect == nullptr) continue;
        float top = 1e9f;
        // All four corners are tried, because in a rotated motif any of them can be the topmost.
        for (const engine::Vector2 corner : {rect->rect.position, rect->rect.end(),
                                             rect->rect.position + engine::Vector2(rect->rect.size.x, 0),
                                             rect->rect.position + engine::Vector2(0, rect->rect.size.y)})
          top = std::min(top, to_screen.xform(command.transform.xform(corner)).y);
        out.push_back(top);
      }
    }
    return out;
  };
  const std::vector<float> before = tops();
  ASSERT_FALSE(before.empty());
  // A band ending halfway between the highest and the lowest motif.
  const auto [lo, hi] = std::minmax_element(before.begin(), before.end());
  const float end = 0.5f * (*lo + *hi);
  const auto past = [&](const std::vector<float>& t) {
    return std::count_if(t.begin(), t.end(), [&](float y) { return y > end; });
  };
  // There must be motifs on both sides of the dividing height, or the counts below would prove
  // nothing.
  ASSERT_GT(past(before), 0);
  ASSERT_LT(past(before), std::ptrdiff_t(before.size()));
  // The band takes fractions of the 1230-unit screen. Its end is set one unit above the dividing
  // height, so a motif counted as past it lies more than a unit beyond the band and rounding
  // cannot keep it drawn.
  for (DepthLayer* layer : layers)
    layer->paint()->set_shader_parameter(
        "clutter_fade", engine::Vector2((end - 1.0f) / 1230.0f - 0.05f, (end - 1.0f) / 1230.0f));
  // No frame runs in between, so the motifs have not moved and the two counts can be compared
  // directly.
  const std::vector<float> after = tops();
  EXPECT_EQ(past(after), 0);
  EXPECT_EQ(after.size(), before.size() - std::size_t(past(before)));
}


// The glass materials take their motion and the combo energy from the combo-light sync: still
// after the round's end, outside play and under reduced motion.
TEST(ComboEnergy, TheComboLightsGiveTheGlassItsMotionAndEnergy) {
  themes::GlassArt::prepare();
  EnergyPlay play;
  play.view.show_look(4);
  play.view.combo = 12;
  const auto expect_glass = [](float motion, float energy, const char* when) {
    for (const auto& m : {themes::GlassArt::surface(), themes::GlassArt::floor_material()}) {
      EXPECT_FLOAT_EQ(m->number("motion"), motion) << when;
      EXPECT_FLOAT_EQ(m->number("energy"), energy) << when;
    }
  };
  play.energy->sync_combo_lights();
  expect_glass(1.0f, themes::ComboVisuals::energy(12), "in play");
  // From here motion drops to 0 while energy still follows combo 12: ending the round stills the
  // glass but does not reset its energy.
  play.view.over = true;
  play.energy->sync_combo_lights();
  expect_glass(0.0f, themes::ComboVisuals::energy(12), "after the round");
  play.view.over = false;
  play.view.mode = "home";
  play.energy->sync_combo_lights();
  expect_glass(0.0f, themes::ComboVisuals::energy(12), "at home");
  play.view.mode = "play";
  play.view.reduced = true;
  play.view.combo = 0;
  play.energy->sync_combo_lights();
  expect_glass(0.0f, themes::ComboVisuals::energy(0), "reduced motion");
}

// Look layers that keep the atmosphere the Chrome floor is to mirror.
class MirrorStage final : public play::NullStageLayers {
 public:
  void mirror_combo_atmosphere(play::AtmosphereMirror atmosphere) override {
    mirrored = std::move(atmosphere);
  }
  play::AtmosphereMirror mirrored;
};

// The atmosphere hands the look layers what the Chrome floor mirrors: its depths drawn into
// another node in the layers' materials, and boxes round its motifs, a frame's move to spare.
// Once the tree has freed the atmosphere all of it gives nothing.
TEST(ComboEnergy, TheChromeFloorMirrorsTheFieldWhileItLives) {
  EnergyPlay play;
  MirrorStage* stage = nullptr;
  {
    auto owned = std::make_unique<MirrorStage>();
    stage = owned.get();
    play.components.stage.install(std::move(owned));
  }
  // The fixture built its first component before this stage was installed. The mirror is handed
  // over on construction, so the component is made again with the stage in place.
  play.energy = std::make_unique<ComboEnergyComponent>(
      play::PlayContext{play.view, play.shell, play.looks, play.settings, play.components,
                        *play.host},
      9);
  const play::AtmosphereMirror& mirror = stage->mirrored;
  ASSERT_TRUE(mirror.draw && mirror.material && mirror.motifs);
  play.view.show_look(5);
  play.energy->sync_combo_lights();
  play.frames(30);
  const ComboAtmosphere& field = play.energy->atmosphere();
  for (int depth = 0; depth < 3; ++depth)
    EXPECT_EQ(mirror.material(depth), field.layers()[std::size_t(depth)]->paint()) << depth;
  EXPECT_EQ(mirror.material(3), nullptr);

  const std::vector<engine::Rect2> now = mirror.motifs(0.0);
  const std::vector<engine::Rect2> ahead = mirror.motifs(0.1);
  ASSERT_EQ(now.size(), field.model().particles().size());
  ASSERT_FALSE(now.empty());
  for (std::size_t i = 0; i < now.size(); ++i) {
    EXPECT_TRUE(ahead[i].encloses(now[i]));
    // A look-ahead of 0.1 makes each box 2 × 34 = 68 units wider than the one for the present
    // moment.
    EXPECT_FLOAT_EQ(ahead[i].size.x - now[i].size.x, 2.0f * 34.0f);
  }
  // Every motif's centre lies in its box, whatever its depth.
  for (const AtmosphereParticle& p : field.model().particles()) {
    EXPECT_TRUE(std::any_of(now.begin(), now.end(),
                            [&](const engine::Rect2& box) { return box.has_point(p.p); }));
  }

  auto* copy = play.host->add_child(std::make_unique<engine::Node2D>("MirrorCopy"));
  const auto drawn = [&] {
    std::size_t count = 0;
    for (int depth = 0; depth < 3; ++depth) {
      copy->set_draw_delegate([&](engine::CanvasItem& canvas) { mirror.draw(canvas, depth); });
      // Each depth draws into the same node, so a redraw is queued and its commands are counted
      // before the next depth replaces them.
      copy->queue_redraw();
      copy->update_draw_commands();
      for (const engine::DrawCommand& command : copy->draw_commands())
        count += std::holds_alternative<engine::TextureRectCommand>(command.body) ? 1 : 0;
    }
    return count;
  };
  EXPECT_EQ(drawn(), now.size());

  // From here field refers to a freed node and must not be read. The mirror's functions outlive it
  // and have to notice that it is gone: nothing drawn, no boxes, and a null material even for a
  // valid depth.
  play.host->remove_child(&play.energy->atmosphere());
  EXPECT_EQ(drawn(), 0u);
  EXPECT_TRUE(mirror.motifs(0.1).empty());
  EXPECT_EQ(mirror.material(0), nullptr);
}

}  // namespace
}  // namespace feedback::energy
