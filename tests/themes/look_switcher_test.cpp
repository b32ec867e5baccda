// One switch of look: which look shows, what it resets, how colours blend, the frame per look.

#include <gtest/gtest.h>

#include <algorithm>

#include "colour_testing.hpp"
#include "look_fixture.hpp"
#include "themes/bleistift/pen_style.hpp"
#include "themes/catalog/result_palette.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace themes {
namespace {

using testing::hex;
using testing::LookRig;

TEST(LookSwitcher, IdsMapToTheShownLook) {
  // Each pair is the requested id and the index that must end up shown. Id 11 and anything below
  // -1 fall back to -1, and 99 is cut down to 15.
  const int cases[][2] = {{11, -1}, {-5, -1}, {-1, -1}, {99, 15}, {0, 0}, {15, 15}, {12, 12}};
  for (const auto& c : cases) {
    // A fresh rig per case, so no case starts from the look the one before it left behind.
    LookRig rig;
    rig.switcher._set_board_look(c[0], false, false);
    EXPECT_EQ(rig.switcher.board_look_index, c[1]) << c[0];
    EXPECT_EQ(rig.target.voice, look_voice(c[1]));
  }
}

TEST(LookSwitcher, TheDeveloperOverrideShowsTheClayLookAndNothingElseChanges) {
  {
    // The inner block bounds the override's life. After its closing brace forced_look() must be
    // empty and the clay id must map to -1 again.
    testing::ForcedLook forced(ClayTheme::ID);
    ASSERT_TRUE(forced.forced);
    LookRig rig;
    rig.switcher._set_board_look(ClayTheme::ID, false, false);
    EXPECT_EQ(rig.switcher.board_look_index, ClayTheme::ID);
    EXPECT_TRUE(rig.switcher.board_look.clay);
    // The draw still never picks it, and the other ids keep their mapping.
    EXPECT_EQ(_theme_choice_weight(ClayTheme::ID), 0.0);
    EXPECT_EQ(switch_look_id(-3), -1);
    EXPECT_EQ(switch_look_id(40), 15);
  }
  EXPECT_FALSE(forced_look().has_value());
  EXPECT_EQ(switch_look_id(ClayTheme::ID), -1);
  // 16 and -1 lie just outside the ids 0 to 15. A refused id returns false and must leave no
  // override behind.
  EXPECT_FALSE(force_look(16));
  EXPECT_FALSE(force_look(-1));
  EXPECT_FALSE(forced_look().has_value());
}

TEST(LookSwitcher, AnImmediateSwitchShowsTheFinalColoursAtOnce) {
  LookRig rig;
  // With both flags false no blend starts, so the colours on screen must already equal the look's
  // own and the wave must stand at its end, 1.
  rig.switcher._set_board_look(PorcelainTheme::ID, false, false);
  const BoardLook& shown = rig.switcher.board_look;
  EXPECT_FALSE(rig.switcher.look_blend_running());
  EXPECT_EQ(rig.switcher.empty_color, shown.empty);
  EXPECT_EQ(rig.switcher.backdrop_top, shown.top);
  EXPECT_EQ(rig.switcher.theme_accent, shown.accent);
  EXPECT_EQ(rig.switcher.look_wave_progress, 1.0f);
  EXPECT_EQ(rig.target.last_colors, rig.switcher.screen_colors());
}

TEST(LookSwitcher, BlendRunsFor044SecondsWithSineEasing) {
  LookRig rig;
  rig.switcher._set_board_look(PorcelainTheme::ID, false, false);
  // A copy taken before the switch, because the running colours change with each blend step and
  // the expected values need the start point.
  const ScreenColors from = rig.switcher.screen_colors();
  rig.switcher._set_board_look(GlitchTheme::ID);
  EXPECT_TRUE(rig.switcher.look_blend_running());
  EXPECT_EQ(rig.switcher.empty_color, from.empty);  // progress 0

  // 0.22 s is half of 0.44 s, and sine easing maps 0.5 to 0.5, so the expected ink is the plain
  // midpoint of the two looks.
  rig.switcher.tick_look_blend(0.22);
  const BoardLook& to = rig.switcher.board_look;
  EXPECT_TRUE(testing::near_8bit(rig.switcher.theme_ink, from.ink.lerp(to.ink, 0.5f)));
  // Glitch's border jumps to its own colour at the first step; the fill fades.
  EXPECT_EQ(hex(rig.switcher.frame_style.border), "#ff3ead");
  EXPECT_TRUE(testing::near_8bit(rig.switcher.frame_style.fill, from.frame.lerp(to.frame, 0.5f)));

  // A switch during the blend starts from the half-blended colours.
  const ScreenColors half = rig.switcher.screen_colors();
  rig.switcher._set_board_look(OpalTheme::ID);
  EXPECT_EQ(rig.switcher.empty_color, half.empty);
  // The wave takes the half-blended colour as its start too, so the cells do not jump back to a
  // colour that was no longer on screen.
  EXPECT_EQ(rig.switcher.look_wave_from, half.empty);
  // The second switch restarts the clock: 0.30 s leaves the blend running, whereas counting on
  // from the first 0.22 s would give 0.52 s and end it. Another 0.15 s brings 0.45 s, just past
  // 0.44 s.
  rig.switcher.tick_look_blend(0.30);
  EXPECT_TRUE(rig.switcher.look_blend_running());
  rig.switcher.tick_look_blend(0.15);
  EXPECT_FALSE(rig.switcher.look_blend_running());
  EXPECT_EQ(rig.switcher.empty_color, rig.switcher.board_look.empty);
  EXPECT_EQ(rig.target.last_wave, 1.0f);
}

TEST(LookSwitcher, PorcelainToOpalFadesTheFillButNotTheBorder) {
  LookRig rig;
  rig.switcher._set_board_look(PorcelainTheme::ID, false, false);
  rig.switcher._set_board_look(OpalTheme::ID);
  const BoardLook& opal = rig.switcher.board_look;
  // The border already has the new look's edge colour although no blend step has run. The fill is
  // still at the start of its fade, so it must differ from the new frame colour.
  EXPECT_EQ(rig.switcher.frame_style.border, opal.edge.with_alpha(0.72f));
  EXPECT_NE(rig.switcher.frame_style.fill, opal.frame);
}

TEST(LookSwitcher, LookChangeResetsWhatBelongsToTheOldLook) {
  LookRig rig;
  rig.switcher._set_board_look(LumenTheme::ID, false, false);
  // Values planted by hand, so that the two resets checked below are seen to come from the look
  // change.
  rig.preload.next_theme_preload = 4;
  rig.preload.theme_idle_ms = 300.0;
  // The switch to Lumen logged calls of its own. Without this clear they could satisfy the search
  // below.
  rig.target.calls.clear();
  rig.switcher._set_board_look(RetroTheme::ID, false, false);
  // A reference and not a copy: the last comparison reads through it what is logged after the
  // second clear.
  const auto& calls = rig.target.calls;
  for (const char* call : {"stop_line_clear", "reset_lumen", "relayout_retro", "recolor_tray"}) {
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
  }
  EXPECT_EQ(rig.preload.next_theme_preload, NO_THEME_PREDICTION);
  EXPECT_FALSE(rig.preload.theme_idle_ms.has_value());

  // The same look again: nothing of the id change, but the tray still takes new colours.
  rig.target.calls.clear();
  rig.preload.next_theme_preload = 4;
  rig.switcher._set_board_look(RetroTheme::ID, false, false);
  // Compares the whole log, so one extra call fails here, while the search above asks for presence
  // and leaves the order open.
  EXPECT_EQ(calls, (std::vector<std::string>{"recolor_tray"}));
  EXPECT_EQ(rig.preload.next_theme_preload, 4);
}

TEST(LookSwitcher, OnlyCountedChangesOfIdVariantOrNameAreNoted) {
  LookRig rig;
  rig.switcher._set_board_look(ChromeTheme::ID, false, false);
  EXPECT_FALSE(rig.draw.theme_history_save_pending());  // a session restore is never noted
  rig.switcher._set_board_look(ChromeTheme::ID);
  EXPECT_FALSE(rig.draw.theme_history_save_pending());  // same id, same name
  rig.switcher._set_board_look(NeonTheme::ID, true, true, 0);
  EXPECT_TRUE(rig.draw.theme_history_save_pending());
  // Flushing drops the pending mark, so the next check sees just what its own switch did.
  rig.draw.flush_pending_save();
  rig.switcher._set_board_look(NeonTheme::ID, true, true, 0);
  EXPECT_FALSE(rig.draw.theme_history_save_pending());
  rig.switcher._set_board_look(NeonTheme::ID, true, true, 1);  // another variant
  EXPECT_TRUE(rig.draw.theme_history_save_pending());
}

TEST(LookSwitcher, PenStyleAndInkPalette) {
  LookRig rig;
  rig.switcher._set_board_look(PaperTheme::ID, false, true, 1);
  EXPECT_EQ(rig.switcher.dev_pencil_hatch_style, PEN_STYLE);
  EXPECT_EQ(rig.switcher.board_look.palette, (Palette{rgb(0x172AA8), rgb(0x29272B)}));
  EXPECT_EQ(rig.target.pencil_style, PEN_STYLE);
  // Slot 3 in a palette of two inks wraps to 3 % 2 = 1, the second ink.
  EXPECT_EQ(recolored_cell(3, rig.switcher.board_look.palette), rgb(0x29272B));

  // Entering again from the pencil look keeps the style.
  for (int i = 0; i < 10; ++i) rig.switcher._set_board_look(PaperTheme::ID, false, true);
  EXPECT_EQ(rig.switcher.dev_pencil_hatch_style, PEN_STYLE);

  // Variant 0 must bring back the look's own palette, so the two inks of variant 1 may not linger
  // in the board look.
  rig.switcher._set_board_look(PaperTheme::ID, false, true, 0);
  EXPECT_EQ(rig.switcher.board_look.palette, PaperTheme::LOOK.palette);
  rig.target.calls.clear();
  rig.switcher._set_board_look(PorcelainTheme::ID, false, true);
  EXPECT_NE(std::find(rig.target.calls.begin(), rig.target.calls.end(), "reset_pencil"),
            rig.target.calls.end());

  // From another look, outside a developer round, the style is drawn; in one it is kept.
  int pen = 0;
  for (int i = 0; i < 200; ++i) {
    // Leaving for Porcelain in each round matters, since entering again from the pencil look keeps
    // the style and would draw nothing new.
    rig.switcher._set_board_look(PorcelainTheme::ID, false, true);
    rig.switcher._set_board_look(PaperTheme::ID, false, true);
    pen += is_pen(rig.switcher.dev_pencil_hatch_style) ? 1 : 0;
  }
  // At even odds 200 draws give about 100 pens with a standard deviation near 7. The bounds 60 and
  // 140 are more than five deviations away, so chance alone will hardly fail the test.
  EXPECT_GT(pen, 60);
  EXPECT_LT(pen, 140);
  rig.target.dev_session = true;
  // Whatever style the last draw left is the one to be kept, so the check holds for either
  // outcome.
  const int style = rig.switcher.dev_pencil_hatch_style;
  rig.switcher._set_board_look(PorcelainTheme::ID, false, true);
  rig.switcher._set_board_look(PaperTheme::ID, false, true);
  EXPECT_EQ(rig.switcher.dev_pencil_hatch_style, style);
}

TEST(LookSwitcher, CellsKeepTheirPaletteSlotAcrossLooks) {
  const Palette neon{rgb(0xBCFF24)};
  const Palette five = PorcelainTheme::LOOK.palette;
  // Placed under a one-colour look, cells spread over five colours by placement order.
  std::vector<Color> shown;
  for (int serial = 1; serial <= 6; ++serial) {
    shown.push_back(recolored_cell(palette_slot_for_placement(neon[0], neon, serial), five));
  }
  // shown[i] belongs to serial i + 1, and the colours follow the serial modulo 5: serial 1 gives
  // five[1], serial 5 gives five[0] and serial 6 is back at five[1].
  EXPECT_EQ(shown[0], five[1]);
  EXPECT_EQ(shown[4], five[0]);
  EXPECT_EQ(shown[5], five[1]);
  // When the palette has several colours, the slot is the colour's own index. The serial 7 plays
  // no part, as 7 % 5 would give 2 and not 3.
  EXPECT_EQ(palette_slot_for_placement(five[3], five, 7), 3);

  board::BoardModel model;
  model.occupied[9] = model.occupied[10] = true;
  // Both slots lie beyond a palette of two inks, so they show the wrapping: 4 % 2 = 0 and 7 % 2 =
  // 1.
  model.placed_palette_slots[9] = 4;
  model.placed_palette_slots[10] = 7;
  // Cell 11 is not occupied. Its colour is copied first to show that recolouring passes over empty
  // cells.
  const Color untouched = model.placed_colors[11];
  recolor_placed_cells(model, PEN_PALETTE);
  EXPECT_EQ(model.placed_colors[9], PEN_INK);  // slot modulo 2
  EXPECT_EQ(model.placed_colors[10], BLACK_PEN_INK);
  EXPECT_EQ(model.placed_colors[11], untouched);
  EXPECT_EQ(model.placed_palette_slots[10], 7);  // the slot survives the look
  // A colour that is not in the palette gets slot 0, again whatever the serial.
  EXPECT_EQ(palette_slot_for_placement(rgb(0x123456), five, 7), 0);
}

TEST(LookSwitcher, PaletteBagDealsEveryColourOncePerRefill) {
  LookRig rig;
  rig.switcher._set_board_look(PorcelainTheme::ID, false, false);
  std::vector<Color> dealt;
  // Five draws empty one bag of Porcelain's five colours. Counting each colour once rules out a
  // repeat before the refill without fixing the order of the deal.
  for (int i = 0; i < 5; ++i) dealt.push_back(rig.switcher._next_piece_color());
  for (const Color& c : rig.switcher.board_look.palette) {
    EXPECT_EQ(std::count(dealt.begin(), dealt.end(), c), 1);
  }
}

TEST(LookSwitcher, LookWaveCrossesTheBoardDiagonally) {
  const Color from = rgb(0x000000), to = rgb(0xFFFFFF);
  // The corner (0, 0) has finished by 0.74 and the corner (7, 7) has not begun at 0.26, so the
  // change runs from the first to the second. At 1.0 the last corner must be done as well.
  EXPECT_EQ(look_wave_cell_color(from, to, 0.74f, 0, 0), to);
  EXPECT_EQ(look_wave_cell_color(from, to, 0.26f, 7, 7), from);
  EXPECT_EQ(look_wave_cell_color(from, to, 1.0f, 7, 7), to);
  EXPECT_FLOAT_EQ(ease_sine_in_out(0.5f), 0.5f);
}

TEST(BoardFrameStyle, EveryLookHasItsFrame) {
  struct Case {
    int id;
    float radius;
    int border;
    int shadow;
    engine::Vector2 offset;
  };
  // Id 11 is left out of the table. Its radius is checked by itself at the end of the test.
  const Case cases[] = {{-1, 12, 1, 34, {0, 4}}, {0, 22, 2, 34, {0, 4}}, {1, 12, 2, 34, {0, 4}},
                        {2, 26, 3, 34, {0, 4}},  {3, 34, 8, 38, {0, 6}}, {4, 18, 2, 38, {0, 4}},
                        {5, 22, 3, 38, {0, 4}},  {6, 16, 2, 38, {0, 4}}, {7, 14, 1, 40, {0, 4}},
                        {8, 24, 3, 38, {0, 4}},  {9, 12, 3, 0, {0, 4}},  {10, 24, 0, 24, {8, 10}},
                        {12, 24, 0, 25, {0, 4}}, {13, 25, 0, 9, {0, 0}}, {14, 24, 0, 38, {0, 4}},
                        {15, 24, 0, 38, {0, 4}}};
  for (const Case& c : cases) {
    const BoardLook look = preload_look(c.id);
    // Passing the look's own frame and edge gives the settled frame. The two colours are separate
    // arguments because during a switch they are blended values that belong to neither look.
    const FrameStyle style = _style_board_frame(c.id, look, look.frame, look.edge);
    EXPECT_EQ(style.corner_radius, c.radius) << c.id;
    EXPECT_EQ(style.border_width, c.border) << c.id;
    EXPECT_EQ(style.shadow_size, c.shadow) << c.id;
    EXPECT_EQ(style.shadow_offset, c.offset) << c.id;
    EXPECT_EQ(style.border_blend, c.id >= 2) << c.id;
  }
  const BoardLook toybox = DEFAULT_BOARD_LOOK;
  EXPECT_EQ(_style_board_frame(-1, toybox, toybox.frame, toybox.edge).shadow_color,
            toybox.depth.darkened(0.2f).with_alpha(0.20f));
  const BoardLook ceramic = preload_look(13);
  // This look's fill must come out fully transparent, even though a frame colour is passed in.
  EXPECT_EQ(_style_board_frame(13, ceramic, ceramic.frame, ceramic.edge).fill.a, 0.0f);
  // Neon's opaque fill hides its glow's core under the see-through border; mid-switch from a
  // see-through frame it does not, and no other look claims it.
  const BoardLook neon = preload_look(NeonTheme::ID);
  EXPECT_TRUE(_style_board_frame(NeonTheme::ID, neon, neon.frame, neon.edge).shadow_core_covered);
  EXPECT_FALSE(_style_board_frame(NeonTheme::ID, neon, neon.frame.with_alpha(0.5f), neon.edge)
                   .shadow_core_covered);
  // Look 5 gets Neon's own opaque fill here, so the fill alone is not enough: the id decides too.
  EXPECT_FALSE(_style_board_frame(5, preload_look(5), neon.frame, neon.edge).shadow_core_covered);
  EXPECT_EQ(_frame_radius(11), 28.0f);
}

TEST(ResultPalette, TexturedBoardsShowTheirOwnBackdrop) {
  const ResultTokens tokens{rgb(0xF5F5F6), rgb(0x117DBB), rgb(0x202124), rgb(0x27282B),
                            rgb(0xFFFFFF)};
  // Two textured looks take the background from different ends of their backdrop, -1 from the top
  // colour and 15 from the bottom one.
  EXPECT_EQ(_result_palette(tokens, -1, DEFAULT_BOARD_LOOK).background, DEFAULT_BOARD_LOOK.top);
  EXPECT_EQ(_result_palette(tokens, 15, RetroTheme::LOOK).background, RetroTheme::LOOK.bottom);
  const ResultPalette plain = _result_palette(tokens, 0, preload_look(0));
  // Look 0 does not use its backdrop. The background is the token colour moved 12 % of the way to
  // the accent, and the token ink stays as it is.
  EXPECT_EQ(plain.background, tokens.bg.lerp(tokens.accent, 0.12f));
  EXPECT_EQ(plain.ink, tokens.ink);
  // A dark background turns an unreadable dark ink white.
  const ResultPalette retro = _result_palette(tokens, 15, RetroTheme::LOOK);
  EXPECT_EQ(hex(retro.ink), "#ffffff");
  // The muted colour is mixed from the corrected ink, so the ink has to be settled before it.
  // Mixed from the dark token ink it would vanish into the dark background.
  EXPECT_EQ(retro.muted, retro.ink.lerp(retro.background, 0.24f));
}

}  // namespace
}  // namespace themes
