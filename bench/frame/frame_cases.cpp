#include "frame_cases.hpp"

#include <bit>

#include "dev/export/diagnostic_export_dialogs.hpp"
#include "drop_feedback_cases.hpp"
#include "feedback/words/combo_words.hpp"
#include "full_board_cases.hpp"
#include "game/game.hpp"
#include "line_clear_cases.hpp"
#include "play/developer_commands.hpp"
#include "play/developer_tools.hpp"
#include "play/settings_commands.hpp"
#include "themes/catalog/look_override.hpp"
#include "themes/lumen/stage/lumen_hooks.hpp"
#include "themes/lumen/stage/lumen_lighting.hpp"
#include "themes/stage/look_stage_layers.hpp"
#include "themes/stage/water_stage.hpp"
#include "themes/zudev/theme.hpp"

namespace frame_bench {

namespace {

// The in-game settings over the round for 140 of every 240 frames: the pause glass copies the
// screen with its mipmaps every frame it shows. Opened only between moves, so the round plays on.
void pause_glass_each_frame(game::Game& g, std::uint64_t frame) {
  const std::uint64_t phase = frame % 240;
  if (phase >= 60 && phase < 200 && !g.is_settings_from_game() && g.active_piece() < 0 &&
      !g.is_placement_animating()) {
    g._show_ingame_settings();
  } else if (phase >= 200 && g.is_settings_from_game()) {
    g._resume_from_settings();
  }
}

// The diagnostic report dialog over the round for 140 of every 240 frames, asked for between
// moves and closed with OK; each request also writes the report files.
void report_dialog_each_frame(game::Game& g, std::uint64_t frame) {
  auto* dialogs = dynamic_cast<dev::DiagnosticExportDialogs*>(&g.components().diagnostic_export.get());
  if (dialogs == nullptr) return;
  const std::uint64_t phase = frame % 240;
  static std::uint64_t asked_in_cycle = ~std::uint64_t{0};
  if (phase >= 60 && phase < 180 && asked_in_cycle != frame / 240 && g.active_piece() < 0 &&
      !g.is_placement_animating()) {
    asked_in_cycle = frame / 240;
    dialogs->export_diagnostics();
  } else if (phase == 200) {
    if (engine::MessageDialog* report = dialogs->report_dialog()) report->ok_button()->pressed.emit();
  }
}

// A four-line clear wipe (two rows and two columns) over the toybox board in every frame: the
// next starts as the last ends, each with its 24 chips.
void toybox_wipe_each_frame(game::Game& g, std::uint64_t frame) {
  if (frame % 36 != 0) return;
  board::ClearResult clear;
  clear.rows = {1, 5};
  clear.columns = {2, 6};
  clear.lines = 4;
  for (int row : clear.rows) {
    for (int c = 0; c < 8; ++c) clear.indices.push_back(row * 8 + c);
  }
  for (int column : clear.columns) {
    for (int r = 0; r < 8; ++r) {
      if (r != 1 && r != 5) clear.indices.push_back(r * 8 + column);
    }
  }
  clear.placement_tint = g.board_look().palette[1];
  g.components().stage.get().toybox_line_clear(clear);
}

// The clay look in 2D: the selection keeps it off the screen, so the developer build's look
// override lets the round's look switch show it (a build without the tools plays the default
// look instead). Clay tiles, the wall with its well and hollows, pebbles, the placements' crumbs.
void clay_each_frame(game::Game& g, std::uint64_t) {
  if (g.look_switcher().board_look_index == themes::ClayTheme::ID) return;
  themes::force_look(themes::ClayTheme::ID);
  g._set_board_look(themes::ClayTheme::ID, false, false);
}

// The water look as at combo 50 with its pools full: 49 ambient bubbles, and every 12 frames a
// clear of all 64 cells (64 pops with three droplets each, 128 stream bubbles, two ripples and
// rings) and a placement's ripple, so the pops (384) and streams (192) stay at their limits and
// four ripples run through the tiles and the floor.
void water_full_pools_each_frame(game::Game& g, std::uint64_t frame) {
  auto* layers = dynamic_cast<themes::LookStageLayers*>(&g.components().stage.get());
  if (layers == nullptr) return;
  if (frame == 1) {
    layers->water().preview_combo(50);
    play::ComboEnergy& energy = g.components().combo_energy.get();
    energy.preview_combo(50);
    energy.sync_combo_lights();
  }
  if (frame % 12 != 0) return;
  const board::ClearResult clear =
      board::lines_cleared({0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7});
  std::vector<double> delays;
  for (std::size_t i = 0; i < clear.indices.size(); ++i) delays.push_back(0.004 * double(i % 16));
  layers->water_line_clear(clear, delays);
  layers->water_placement({332.0f, 560.0f}, g.board_look().palette[1], 2);
}

// The relief pool at its limit: every 20 frames a board clear's 64 pressed tiles, so 128 press
// and fade at every moment.
void relief_pressed_tiles_each_frame(game::Game& g, std::uint64_t frame) {
  if (frame % 20 != 0) return;
  play::StageLayers& stage = g.components().stage.get();
  for (int cell = 0; cell < 64; ++cell) {
    const engine::Color tint = cell % 22 == 0 ? engine::Color(1.0f, 0.41f, 0.05f) : engine::Color(1, 1, 1);
    stage.relief_press(g._cell_center(cell), tint, 0.004 * double(cell % 16));
  }
}

// The clay scene at combo 50: a blot of combo paint every half second or so, each grown in over
// a few baked frames, with its crumbs and the clay heart's bursts.
void clay_paint_each_frame(game::Game& g, std::uint64_t frame) {
  clay_each_frame(g, frame);
  if (frame % 120 != 1) return;
  auto& developer = dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(g.play_view()));
  developer.set_combo(frame % 240 == 1 ? 50 : 49, 0);
}

// The Lumen stage's impulses on top of its lit round: a board flash (the darkened canvas lifted
// and the full-screen overlay) and a placement light every 0.5 s, on the stage clock.
void lumen_impulses_each_frame(game::Game& g, std::uint64_t frame) {
  if (frame % 30 != 0) return;
  auto* layers = dynamic_cast<themes::LookStageLayers*>(&g.components().stage.get());
  themes::lumen::LumenLighting* stage = layers != nullptr ? layers->lumen().stage() : nullptr;
  if (stage == nullptr) return;
  stage->board_flash(0.0);
  stage->placement_pulse(g.play_view().cell_center(27));
}

// The Lumen room at combo 50 (the combo kept there whatever the driver's moves do): rain over
// the whole view, the wet board's rings and mist, the board lights of the round's lamp clusters
// and the light of a held lamp as the driver's moves bring them, and between the thunder's own
// flashes its cloud light held at a flash's crest, moving a little every frame as a flash does.
void lumen_storm(game::Game& g, std::uint64_t frame, bool rain) {
  auto* layers = dynamic_cast<themes::LookStageLayers*>(&g.components().stage.get());
  themes::lumen::LumenLighting* stage = layers != nullptr ? layers->lumen().stage() : nullptr;
  if (g.play_view().combo_level() < 50) {
    auto& developer = dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(g.play_view()));
    developer.set_combo(50, 0);
  }
  if (stage == nullptr) return;
  stage->falling_rain_enabled = rain;
  const bool thunder = stage->thunder() != nullptr && stage->thunder()->flashing();
  if (thunder) return;
  const engine::Rect2 board = g.play_view().board_rect();
  const engine::Vector2 centre = board.position + board.size * 0.5f;
  const float sway = float(frame % 60);
  stage->_configure_light(*stage->cloud_light(), centre + engine::Vector2(-60 + sway, 40),
                          18.2f * 64.0f, 0.705f);
}

void lumen_storm_each_frame(game::Game& g, std::uint64_t frame) {
  lumen_storm(g, frame, true);
}

// The same storm without the falling rain: beside the case above it shows the rain pass alone.
void lumen_storm_without_rain_each_frame(game::Game& g, std::uint64_t frame) {
  lumen_storm(g, frame, false);
}

// The Lumen board lit by its lamps: three lamp clusters among dark blocks (the look's palette
// colours a cell by its index: every fifth from 4 white, from 3 the dim grey, the rest dark),
// laid again whenever the round has cleared the board down to a few blocks. The three shadowed
// board lights over thirty casters, the edge fills, and the raised shadows under every lamp the
// driver holds.
void lumen_lit_board_each_frame(game::Game& g, std::uint64_t) {
  if (g.active_piece() >= 0 || g.is_placement_animating() || std::popcount(g.board_mask()) >= 8)
    return;
  board::BoardMask board = 0;
  for (int cell : {0,  1,  3,  4,  7,  10, 11, 12, 15, 20, 21, 22, 27, 28, 29,
                   30, 35, 36, 37, 42, 43, 44, 45, 47, 50, 51, 52, 56, 57, 62}) {
    board |= board::BoardMask{1} << cell;
  }
  auto& developer = dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(g.play_view()));
  developer.set_board(board, false);
}

// The lit Lumen board above with a two-line Lumen clear through every frame: the stage's
// three board lights (shadowed), the held lamp's light while the driver carries a lamp, the
// placement and sweep lights, and the clear's lamps, the first of them shadowed: up to the
// platform's 15 lights on an item, 4 of them shadowed.
void lumen_lit_clear_each_frame(game::Game& g, std::uint64_t frame) {
  lumen_lit_board_each_frame(g, frame);
  static const FrameCase two_lines = line_clear_case("", 9, 2);
  two_lines.each_frame(g, frame);
}

// The developer tools over the round: the quick bar through every frame of play, and the menu
// over the round for 140 of every 240 frames, opened between moves.
void developer_tools_each_frame(game::Game& g, std::uint64_t frame) {
  play::DeveloperTools& tools = g.components().developer_tools.get();
  if (frame == 1) {
    auto& settings =
        dynamic_cast<play::SettingsCommands&>(const_cast<play::PlayView&>(g.play_view()));
    settings.set_setting(play::Setting::DeveloperQuickBar, true);
  }
  const std::uint64_t phase = frame % 240;
  if (phase >= 60 && phase < 200 && !tools.is_open() && g.active_piece() < 0 &&
      !g.is_placement_animating()) {
    tools.open();
  } else if (phase >= 200 && tools.is_open()) {
    tools.close();
  }
}

}  // namespace

const std::vector<FrameCase>& frame_cases() {
  // One look for each way the tiles, wells and frame are drawn today: own edges or clipped
  // faces, rounder blocks, self-cut facets, joined or single blocks, wells behind the board.
  static const std::vector<FrameCase> cases = {
      {"graphit-toybox", -1, {}},  // block art over contact shadows, the toybox stage
      {"porzellan", 0, {}},        // clipped faces, rounder blocks
      {"neon", 1, {}},             // facets cut to the corners, plate glow
      {"apricot", 2, {}},          // the plain clipped block
      {"pluesch", 3, {}},          // plush: own edges, wells
      {"opal", 4, {}},             // glass: panes over the screen copy and the glass floor
      // lux: metal faces over their underlay, and the floor's mirror of the tray and of the
      // piece the driver holds through most frames of every move
      {"chrome", 5, {}},
      {"holo", 6, {}},             // lux: foil faces over their underlay
      {"glitch", 7, {}},           // lux: neon tubes over their underlay
      {"lumen", 9, {}},            // single blocks, own edges; the lit room, its halos
      {"lumen-impulses", 9, lumen_impulses_each_frame},  // and its flash and placement light
      {"lumen-combo-50-storm", 9, lumen_storm_each_frame},  // rain, mist, thunder, four lamps
      {"lumen-combo-50-storm-without-rain", 9, lumen_storm_without_rain_each_frame},
      {"lumen-lit-board", 9, lumen_lit_board_each_frame},  // and three lit clusters, dark blocks
      {"wasser", 8, {}},           // water: tiles with ripples over the water floor, bubbles
      {"wasser-combo-50-full-pools", 8, water_full_pools_each_frame},
      {"relief", 10, {}},          // relief: raised tiles over the floor of wells, the studio
      {"relief-pressed-tiles", 10, relief_pressed_tiles_each_frame},
      {"vezodarer", 12, {}},       // butter: wells
      {"glasierte-keramik", 13, {}},
      {"bleistift", 14, {}},       // single blocks
      {"retro", 15, {}},           // single blocks, textured board
      // The Retro look held at combo 50: the LCD at full strength over the board and the cells,
      // the pixel overload at its densest, flashed by a clear burst every half second.
      {"retro-combo-50-overload", 15,
       [](game::Game& g, std::uint64_t frame) {
         if (frame % 30 != 1) return;
         auto& developer =
             dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(g.play_view()));
         developer.set_combo(50, 0);
         g.components().stage.get().retro_clear_burst(g.play_view().cell_center(27), 50, 2);
       }},
      {"zudev-clay-2d", themes::ClayTheme::ID, clay_each_frame},  // forced: clay lumps and wall
      // The clay game node: once its view is prepared, the board as clay forms in 3D.
      {"zudev-clay-3d", themes::ClayTheme::ID, clay_each_frame, false, true, true},
      // And its combo paint and clay heart at a high combo.
      {"zudev-clay-paint", themes::ClayTheme::ID, clay_paint_each_frame, false, true, true},
      // The clay game node in another look: its preparation and the round-start curtain only.
      {"neon-clay-node", 1, {}, false, true},
      // The blurred round behind the in-game settings.
      {"pause-glass", -1, pause_glass_each_frame},
      // The developer menu and the quick bar over the round.
      {"developer-tools", -1, developer_tools_each_frame},
      // The diagnostic report dialog with its modal cover over the round.
      {"diagnostic-report", -1, report_dialog_each_frame},
      // The toybox clear wipe through every frame.
      {"toybox-four-line-wipe", -1, toybox_wipe_each_frame},
      // The line-clear effects, one running through every frame.
      line_clear_case("apricot-progression-tier8", 2, 8),
      line_clear_case("opal-clear-tier8", 4, 8),
      line_clear_case("porzellan-clear-tier8", 0, 8),
      line_clear_case("glasierte-keramik-clear-tier8", 13, 8),
      line_clear_case("holo-clear-tier8", 6, 8),
      line_clear_case("vezodarer-clear-tier8", 12, 8),
      line_clear_case("chrome-clear-tier8", 5, 8),
      line_clear_case("neon-clear-tier8", 1, 8),
      line_clear_case("glitch-clear-tier8", 7, 8),
      line_clear_case("wasser-clear-tier8", 8, 8),
      line_clear_case("relief-clear-tier8", 10, 8),
      // The felt clear over the plush stage: the felt word, halo, beads, puffs and motifs.
      line_clear_case("pluesch-felt-clear-tier8", 3, 8),
      {"lumen-lit-clear-tier2", 9, lumen_lit_clear_each_frame},
      // A combo-10 milestone wave every 0.8 s in the plush look, whose star motif gives every
      // burst its 22 side pieces beside the 14 centre ones: veil, edge motifs, lettering and
      // full confetti through every frame.
      {"pluesch-celebration", 3,
       [](game::Game& g, std::uint64_t frame) {
         if (frame % 48 == 0) g.components().rewards.get().celebrate(9, 10, false);
       }},
      // A feedback word on screen through every frame in the Neon look: "Clever!" in its eight
      // raised faces with the face shader, its subtitle and the ornament burst, shown anew
      // every 1.2 s, and between them a staged two-line word with its line title.
      {"neon-feedback-word", 1,
       [](game::Game& g, std::uint64_t frame) {
         auto* words =
             dynamic_cast<feedback::words::ComboWords*>(&g.components().combo_feedback.get());
         if (words == nullptr || frame % 36 != 0) return;
         if (frame % 72 == 0) {
           words->present("Clever!", "Combo ×3", 2, feedback::words::PRIORITY_SOLUTION);
         } else {
           words->present("Doppelt!", "", 2, feedback::words::PRIORITY_SOLUTION, {2, 3}, false, 2);
         }
       }},
      // The combo energy as at combo 50 in Porzellan: the atmosphere at its limit of 36 blossoms
      // on three blurred layers, the vignette, the breathing ring, the score heart and a burst
      // of 20 satisfaction details every half second.
      {"porzellan-combo-50", 0,
       [](game::Game& g, std::uint64_t frame) {
         play::ComboEnergy& energy = g.components().combo_energy.get();
         if (frame == 1) {
           energy.preview_combo(50);
           energy.sync_combo_lights();
         }
         if (frame % 30 == 0) energy.satisfaction_burst({332, 640}, g.board_look().accent, 0, 20);
       }},
      // The pencil eraser's board clear of sixteen lines every 0.5 s over the standing board: 64
      // ghosts rubbed out 3.25 times faster, the crumbs and dust of 16 cells, and a placement's
      // outlines and graphite grains.
      {"bleistift-eraser-board-clear", 14,
       [](game::Game& g, std::uint64_t frame) {
         if (frame % 30 != 0) return;
         play::StageLayers& stage = g.components().stage.get();
         stage.pencil_clear(board::lines_cleared({0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}),
                            true);
         stage.pencil_placement({27, 28, 35, 36});
       }},
      // A board clear's feedback every 1.5 s: lanes, 64 ghosts, the shock, ring and burst.
      board_clear_case("neon-board-clear", 1, 90),
      // The same in Opal: every cell breaks into four glass shards (256, the pool's limit),
      // drawn over the screen copy that the glass reads.
      board_clear_case("opal-board-clear", 4, 90),
      // The whole board-clear reward every 2.5 s in Neon: that clear with the tiles pattern,
      // the count, the victory rain, the finale's tokens, six radiance waves and the bounce.
      board_clear_spectacle_case("neon-board-clear-spectacle", 1, 150),
      // The Neon backdrop with its four-slot buffer always full: a new impulse every 40 frames
      // outlives four more (3.2 s), so four rings run through the grid at every moment.
      {"neon-four-impulses", 1,
       [](game::Game& g, std::uint64_t frame) {
         if (frame % 40 != 0) return;
         const float x = 120.0f + float((frame / 40) % 5) * 100.0f;
         g.components().stage.get().queue_surface_impulse({x, 640.0f}, 1.96f);
       }},
      // The home page at rest and animating (the drift, the heart's idle motion, the themed
      // background): the toybox picture, and Neon's stage backdrop without a board.
      {"home-toybox", -1, {}, true},
      {"home-neon", 1, {}, true},
      {"home-lumen", 9, {}, true},  // the lit heart on the Lumen home room
      {"home-pluesch", 3, {}, true},  // the plush scenery and cushions without a board
      {"home-retro", 15, {}, true},   // the handheld case and its LCD
      // Every other look's home page: its stage behind the shared page.
      {"home-porzellan", 0, {}, true},
      {"home-apricot", 2, {}, true},
      {"home-opal", 4, {}, true},
      {"home-chrome", 5, {}, true},
      {"home-holo", 6, {}, true},
      {"home-glitch", 7, {}, true},
      {"home-wasser", 8, {}, true},
      {"home-relief", 10, {}, true},
      {"home-vezodarer", 12, {}, true},
      {"home-glasierte-keramik", 13, {}, true},
      {"home-bleistift", 14, {}, true},
      // A record's result screen over the round every 3 s, answered at once by a replay: the
      // screen stands one frame, then the round restarts in a look drawn anew (its loading page
      // and first frame of play), which the case then switches back to Neon.
      {"result-record", 1,
       [](game::Game& g, std::uint64_t frame) {
         if (frame % 180 != 30) return;
         g.components().front_end.get().show_result({"NEUER REKORD!", 1234, 1234, 1000, true});
       }},
      // The same screen left up over the round, shown anew every 3 s: the themed background,
      // the crown's entrance, the ring pulse, both bursts and the replay button's bounce.
      {"result-record-shown", 1,
       [](game::Game& g, std::uint64_t frame) {
         if (frame % 180 != 30) return;
         g.components().front_end.get().show_result({"NEUER REKORD!", 1234, 1234, 1000, true});
       },
       false, false, false, true},
  };
  // The standing board, empty and at 56 cells, in the looks whose round grows most: beside each
  // other the two show what the filled cells cost a frame at rest; and the full board under a
  // held piece and under a drop's shock, the cells' share of a move.
  static const std::vector<FrameCase> with_boards = [] {
    std::vector<FrameCase> list = cases;
    for (const auto& [name, look] : {std::pair{"porzellan", 0},
                                     {"neon", 1},
                                     {"apricot", 2},
                                     {"opal", 4},
                                     {"glasierte-keramik", 13}}) {
      const std::string board = std::string(name) + "-board-";
      list.push_back(full_board_case(board + "0", look, 0, BoardMotion::Rest));
      list.push_back(full_board_case(board + "56", look, 56, BoardMotion::Rest));
      list.push_back(full_board_case(board + "56-drag", look, 56, BoardMotion::Drag));
      list.push_back(full_board_case(board + "56-shock", look, 56, BoardMotion::Shock));
    }
    return list;
  }();
  return with_boards;
}

}  // namespace frame_bench
