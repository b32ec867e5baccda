// The developer tools over a headless game: opening and closing by F1, the tap zone, back and
// Escape; the refusals; the menu and the quick bar built when first shown; the selectors and the
// status line; the picker's touch list; the quick bar; and the test actions with the
// developer-round mark they leave.

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "board/shape_catalog.hpp"
#include "dev/tools/developer_rules.hpp"
#include "dev/tools/developer_tools_layer.hpp"
#include "engine/render/font.hpp"
#include "engine/time/flow.hpp"
#include "game/style/interface_font.hpp"
#include "game_harness.hpp"
#include "shell/front_end_shell.hpp"
#include "shell/kit/secret_developer_access.hpp"
#include "shell/text/interface_language.hpp"

namespace game::testing {
namespace {

#if PLINVOR_DEVELOPER_TOOLS_ENABLED

using dev::tools::DeveloperToolsLayer;
using dev::tools::DevThemeChoice;

// Finds the real tools behind the game's interface slot. The cast must succeed, because the result
// is dereferenced right after the expectation, so call this only with a game that was built with
// the tools.
DeveloperToolsLayer& tools_of(Game& g) {
  auto* tools = dynamic_cast<DeveloperToolsLayer*>(&g.components().developer_tools.get());
  EXPECT_NE(tools, nullptr);
  return *tools;
}

// Frames until the action's pause and the clear have run.
void settle(GameHarness& h, double seconds) {
  // Counts at 60 frames a second, cuts off the fraction and adds three spare frames: 0.30 s gives
  // 18 + 3 = 21 frames, 0.20 s gives 12 + 3 = 15.
  h.frames(int(seconds * 60.0) + 3);
}

// One game in its own temporary folder. The folder is declared before the harness because members
// are destroyed in reverse order: the game goes first, while its folder still exists.
struct Harnessed {
  TempFolder folder;
  std::unique_ptr<GameHarness> h;
  explicit Harnessed(engine::Vector2i viewport = {720, 1280}) {
    h = std::make_unique<GameHarness>(folder.path(), viewport);
  }
  Game& g() { return h->game(); }
  DeveloperToolsLayer& tools() { return tools_of(h->game()); }
  // The view is read-only. Tests that must act on the game cross-cast this same object to
  // LookCommands, SettingsCommands or DeveloperCommands. That works because the one object
  // implements them all; a failed reference cast would throw.
  const play::PlayView& view() { return h->game().play_view(); }
  // Drops the first piece that fits by mouse; its placement then animates for a while.
  void drop_first_fit() {
    // Searches for a move that fits the current board and tray, so callers need not know what was
    // dealt. The assertion below leaves only this helper, so a caller still has to check the state
    // it needs.
    const std::optional<Move> move = first_fit(g());
    ASSERT_TRUE(move.has_value());
    const engine::Vector2 press = h->slot_point(move->slot);
    // The release point depends on where the piece was gripped and on the pointer kind, so it is
    // worked out from the press point and not from the target cell alone.
    const engine::Vector2 release = h->release_point(move->slot, press, move->target, Pointer::Mouse);
    h->mouse_button(press, true);
    h->frames(1);
    h->mouse_move(release);
    h->frames(1);
    h->mouse_button(release, false);
    // Just one frame follows the release, so the placement is still running on return. Callers
    // assert is_placement_animating() on the strength of this.
    h->frames(1);
  }
};

std::vector<std::string> texts(const std::vector<engine::Button*>& rows) {
  std::vector<std::string> out;
  for (engine::Button* row : rows) out.push_back(row->get_text());
  return out;
}

// One complete tap at the middle of the settings page's hidden zone, in window pixels.
void tap_zone(GameHarness& h, shell::SecretDeveloperAccess& zone) {
  // Half the size is a point in the zone's own coordinates. The canvas transform carries it to the
  // pixels that push_input expects, whatever the page's position or scale.
  const engine::Vector2 at = zone.get_global_transform_with_canvas().xform(zone.get_size() * 0.5f);
  // Finger down and finger up each get a frame of their own. No emulated mouse event goes with
  // them, so the zone has to answer to the touch itself.
  for (bool pressed : {true, false}) {
    auto touch = std::make_unique<engine::InputEventScreenTouch>();
    touch->index = 0;
    touch->position = at;
    touch->pressed = pressed;
    h.tree().push_input(std::move(touch));
    h.frames(1);
  }
}

// Opens and closes the menu with F1 on the home page and again in a round, reading the status line
// and checking that the tray is blocked meanwhile.
TEST(DeveloperTools, F1TogglesAndTheStatusReadsTheDefaultLookAtStart) {
  Harnessed t;
  DeveloperToolsLayer& tools = t.tools();
  EXPECT_EQ(tools.get_layer(), 100);
  EXPECT_FALSE(tools.is_open());
  // On the home page, in the default look's toybox variant.
  auto& looks = dynamic_cast<play::LookCommands&>(const_cast<play::PlayView&>(t.view()));
  // Id -1 is the default look, Graphit. Setting it explicitly fixes the variant, so the status
  // text below can be compared in full.
  looks.switch_look(-1, false, true, 0);
  t.h->key(engine::Key::F1);
  t.h->frames(1);
  ASSERT_TRUE(tools.is_open());
  // The parts are look, variant, combo and move count. For a look without variants the second part
  // drops out, as in "Chrome · Combo 7 · Zug 0" further down.
  EXPECT_EQ(tools.status()->get_text(), "Graphit · Toybox · Combo 0 · Zug 0");
  t.h->key(engine::Key::F1);
  t.h->frames(1);
  EXPECT_FALSE(tools.is_open());

  ASSERT_TRUE(t.h->start_round());
  t.h->key(engine::Key::F1);
  t.h->frames(1);
  ASSERT_TRUE(tools.is_open());
  // Play input waits while the menu shows: a press on a tray piece lifts nothing.
  t.h->mouse_button(t.h->slot_point(0), true);
  t.h->frames(1);
  EXPECT_EQ(t.g().active_piece(), -1);
  t.h->mouse_button(t.h->slot_point(0), false);
  t.h->key(engine::Key::F1);
  t.h->frames(1);
  EXPECT_FALSE(tools.is_open());
}

// Reaches the menu by touch from the home page's settings, then checks which controls work when no
// round is running.
TEST(DeveloperTools, TheTapZoneOpensTheMenuOnTheSettingsPage) {
  Harnessed t;
  shell::FrontEndShell* front = t.g().shell();
  ASSERT_NE(front, nullptr);
  front->show_settings(false);
  t.h->frames(1);
  shell::SecretDeveloperAccess* zone = front->developer_access();
  ASSERT_NE(zone, nullptr);
  tap_zone(*t.h, *zone);
  EXPECT_TRUE(t.tools().is_open());
  // The home page's rules: neither board test nor the boxes, the test round and the looks do.
  for (engine::BaseButton* button : t.tools().round_buttons()) EXPECT_TRUE(button->is_disabled());
  EXPECT_FALSE(t.tools().combo_box()->is_editable());
  EXPECT_FALSE(t.tools().moves_box()->is_editable());
  // Emitting the signal stands in for a click and skips hit testing, so this checks what the
  // selector does, not where it lies.
  t.tools().look_selector()->pressed.emit();
  EXPECT_NE(t.tools().picker(), nullptr);
}

// Walks back one layer per accepted Escape: first the picker, then the menu, and never the game
// behind them.
TEST(DeveloperTools, BackClosesThePickerThenTheMenuAndIgnoresQuickRepeats) {
  Harnessed t;
  ASSERT_TRUE(t.h->start_round());
  DeveloperToolsLayer& tools = t.tools();
  tools.open();
  tools.look_selector()->pressed.emit();
  ASSERT_NE(tools.picker(), nullptr);
  t.h->frames(20);
  t.h->key(engine::Key::Escape);
  t.h->frames(1);
  EXPECT_EQ(tools.picker(), nullptr);
  EXPECT_TRUE(tools.menu()->is_visible());
  // Within 180 ms of the first: ignored.
  t.h->key(engine::Key::Escape);
  t.h->frames(1);
  EXPECT_TRUE(tools.menu()->is_visible());
  // Twelve frames of about 16 ms, with the one before, come to some 200 ms. That is past the 180
  // ms window, so the next Escape counts again.
  t.h->frames(12);
  t.h->key(engine::Key::Escape);
  t.h->frames(1);
  EXPECT_FALSE(tools.is_open());
  // The menu closed before any page navigation: play goes on, no settings page.
  EXPECT_EQ(t.view().shell_mode(), "play");
  EXPECT_FALSE(t.view().is_settings_from_game());
}

// Covers two states that refuse the menu, a starting round and a running placement, and one that
// does not: a held piece is put back first and the menu then opens.
TEST(DeveloperTools, TheMenuRefusesWhileARoundStartsOrAPieceAnimatesAndPutsAHeldPieceBack) {
  Harnessed t;
  // During the round's start (the shell is busy until the first trio stands).
  t.g()._request_start();
  t.h->frames(1);
  ASSERT_TRUE(t.view().is_shell_busy());
  t.h->key(engine::Key::F1);
  t.h->frames(1);
  EXPECT_FALSE(t.tools().is_open());
  // The large number is only an upper limit. The wait ends at the first frame on which play has
  // begun, and fails if that never comes.
  ASSERT_TRUE(t.h->frames_until([&] { return t.view().shell_mode() == "play"; }, 100000));

  // A placement animating.
  t.drop_first_fit();
  ASSERT_TRUE(t.view().is_placement_animating());
  // Calls open() directly, which shows that the refusal belongs to opening itself and not just to
  // the handling of F1.
  t.tools().open();
  EXPECT_FALSE(t.tools().is_open());
  t.h->frames_until([&] { return !t.view().is_placement_animating(); }, 60);
  t.h->frames(2);

  // A held piece goes back to its slot.
  const std::optional<Move> next = first_fit(t.g());
  ASSERT_TRUE(next.has_value());
  t.h->mouse_button(t.h->slot_point(next->slot), true);
  t.h->frames(1);
  ASSERT_EQ(t.g().active_piece(), next->slot);
  t.h->key(engine::Key::F1);
  t.h->frames(1);
  EXPECT_TRUE(t.tools().is_open());
  EXPECT_EQ(t.g().active_piece(), -1);
  // Clearing active_piece is not enough: the piece must also stand at its slot's own position
  // again, not where the pointer held it.
  EXPECT_EQ(t.g().tray_piece(next->slot)->get_position(),
            t.g()._tray_position(next->slot, *t.g().tray_piece(next->slot)));
}

// Changes look and combo while nothing is built yet, then checks that the first showing reads the
// current round and not the values from start-up.
TEST(DeveloperTools, TheMenuAndTheQuickBarAreBuiltWhenFirstShownAndShowTheRoundAsItIsThen) {
  Harnessed t;
  DeveloperToolsLayer& tools = t.tools();
  EXPECT_EQ(tools.holder()->get_child_count(), 0) << "built at start-up";
  ASSERT_TRUE(t.h->start_round());
  auto& looks = dynamic_cast<play::LookCommands&>(const_cast<play::PlayView&>(t.view()));
  auto& commands = dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(t.view()));
  looks.switch_look(5, false, true);
  commands.set_combo(7, 0);
  t.h->frames(1);
  // Neither the look change nor the new combo may build the menu; the holder stays empty until
  // something is shown.
  EXPECT_EQ(tools.holder()->get_child_count(), 0);

  t.h->key(engine::Key::F1);
  t.h->frames(1);
  ASSERT_TRUE(tools.is_open());
  ASSERT_EQ(tools.holder()->get_child_count(), 1);
  EXPECT_EQ(tools.status()->get_text(), "Chrome · Combo 7 · Zug 0");
  EXPECT_EQ(tools.look_selector()->get_selected_id(), 5);
  EXPECT_EQ(tools.combo_box()->get_value(), 7);
  EXPECT_EQ(tools.menu()->get_size(), t.view().logical_size());
  t.h->key(engine::Key::F1);
  t.h->frames(1);

  auto& settings = dynamic_cast<play::SettingsCommands&>(const_cast<play::PlayView&>(t.view()));
  settings.set_setting(play::Setting::DeveloperQuickBar, true);
  t.h->frames(1);
  ASSERT_EQ(tools.holder()->get_child_count(), 2);
  // Children are drawn in order, so index 0 lies beneath. The bar is built second here and must
  // come after the menu.
  EXPECT_EQ(tools.holder()->get_child(0), tools.menu()) << "the menu stays beneath the bar";
  ASSERT_TRUE(tools.quick_bar()->is_visible());
  EXPECT_EQ(tools.quick_theme()->get_selected_id(), 5);
  // The bar's top is 102 units above the bottom edge: its height of 88 plus a gap of 14.
  EXPECT_EQ(tools.quick_bar()->get_position(),
            engine::Vector2(24, t.view().logical_size().y - 102));
}

// Checks that both selectors hold the same sorted list and stay in step when the look is changed
// by something other than themselves.
TEST(DeveloperTools, BothSelectorsListSixteenLooksAndFollowALookChange) {
  Harnessed t;
  ASSERT_TRUE(t.h->start_round());
  DeveloperToolsLayer& tools = t.tools();
  auto& looks = dynamic_cast<play::LookCommands&>(const_cast<play::PlayView&>(t.view()));
  looks.switch_look(-1, false, true, 0);
  // Both selectors can be read here although the menu has not been opened yet.
  for (DevThemeChoice* selector : {tools.look_selector(), tools.quick_theme()}) {
    ASSERT_EQ(selector->item_count(), 16);
    EXPECT_EQ(selector->labels().front(), "Apricot");
    // The look names follow the interface language ("Water" in English).
    EXPECT_EQ(selector->labels().back(), shell::ui_text("Wasser"));
    EXPECT_EQ(selector->get_selected_id(), -1);
  }
  tools.open();
  tools.look_selector()->pressed.emit();
  const std::vector<std::string> rows = texts(tools.picker_rows());
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[0], "Apricot");
  // Rows are numbered by sort position, not by look id: Graphit has id -1 but stands at row 5. The
  // mark is part of the row's text and shows the current look.
  EXPECT_EQ(rows[5], "✓  Graphit");
  EXPECT_EQ(rows[14], "Vezodarer");
  tools.close_picker();

  // A look change from elsewhere (here the look command a board-clear reward uses).
  looks.switch_look(5, false, true);
  // No frame runs between the look change and these checks, so the selectors and the status line
  // must follow within the call itself.
  EXPECT_EQ(tools.look_selector()->get_selected_id(), 5);
  EXPECT_EQ(tools.quick_theme()->get_selected_id(), 5);
  EXPECT_EQ(tools.status()->get_text(), "Chrome · Combo 0 · Zug 0");
  // Chrome has no variants, so the selector shows this fixed text and is disabled instead of
  // offering an empty list.
  EXPECT_EQ(tools.variant_selector()->get_text(), "Kein Untertheme");
  EXPECT_TRUE(tools.variant_selector()->is_disabled());
}

// Picks from the quick bar's selector. A pick closes the picker, switches the look and turns the
// running round into a developer round.
TEST(DeveloperTools, PickingALookInThePickerSwitchesAndMarksTheRound) {
  Harnessed t;
  ASSERT_TRUE(t.h->start_round());
  DeveloperToolsLayer& tools = t.tools();
  tools.quick_theme()->pressed.emit();
  ASSERT_NE(tools.picker(), nullptr);
  // Turns look id 1 into its row. The picker's rows follow the selector's item order, so the index
  // serves for both.
  const int neon = tools.quick_theme()->get_item_index(1);
  tools.picker_rows()[std::size_t(neon)]->pressed.emit();
  EXPECT_EQ(tools.picker(), nullptr);
  EXPECT_EQ(t.view().look_id(), 1);
  EXPECT_TRUE(t.view().is_practice_round());
  EXPECT_EQ(tools.variant_selector()->item_count(), 4);
  EXPECT_FALSE(tools.variant_selector()->is_disabled());
}

// Touches in screen pixels, as the platform delivers them, each with the mouse press it
// emulates.
struct PickerTouch {
  // Only finger 0 brings mouse events along, as touch emulation follows the first finger. A second
  // finger therefore reaches the list as touch alone.
  GameHarness& h;
  void press(int finger, engine::Vector2 at) {
    auto touch = std::make_unique<engine::InputEventScreenTouch>();
    touch->index = finger;
    touch->position = at;
    touch->pressed = true;
    h.tree().push_input(std::move(touch));
    // The touch goes in before its mouse event, here and in lift(), so the list has judged the
    // finger by the time a row's button sees the click.
    if (finger == 0) mouse(at, true);
    h.frames(1);
  }
  void drag(int finger, engine::Vector2 at, float dy) {
    auto drag = std::make_unique<engine::InputEventScreenDrag>();
    // The position is absolute and dy is the motion since the last event. The list's rule adds up
    // the motion, so callers must keep the two in agreement.
    drag->index = finger;
    drag->position = at;
    drag->relative = {0, dy};
    h.tree().push_input(std::move(drag));
    h.frames(1);
  }
  void lift(int finger, engine::Vector2 at) {
    auto touch = std::make_unique<engine::InputEventScreenTouch>();
    touch->index = finger;
    touch->position = at;
    touch->pressed = false;
    h.tree().push_input(std::move(touch));
    if (finger == 0) mouse(at, false);
    h.frames(1);
  }
  // Pass emulated as false for a real mouse, whose press lifts the click suppression left by a
  // touch scroll. This method runs no frame; the caller does.
  void mouse(engine::Vector2 at, bool pressed, bool emulated = true) {
    auto button = std::make_unique<engine::InputEventMouseButton>();
    button->position = at;
    button->button_index = engine::MouseButton::Left;
    button->pressed = pressed;
    button->set_emulated_from_touch(emulated);
    h.tree().push_input(std::move(button));
  }
};

// Drives the tap rule through real input events: a 13 unit drag scrolls, a second finger is
// ignored, and a 12 unit drag still picks.
TEST(DeveloperTools, ThePickersTouchListTapsWithinTwelveUnitsAndScrollsBeyond) {
  Harnessed t({400, 700});
  ASSERT_TRUE(t.h->start_round());
  DeveloperToolsLayer& tools = t.tools();
  tools.open();
  tools.look_selector()->pressed.emit();
  t.h->frames(2);
  ASSERT_NE(tools.picker_frame(), nullptr);
  // The narrow window makes the margins decide the size: 400 - 32 = 368 and 700 - 48 = 652.
  EXPECT_EQ(tools.picker_frame()->get_size(), engine::Vector2(368, 652));

  const int look = t.view().look_id();
  PickerTouch touch{*t.h};
  // Measures the row at the moment of the call. Scrolling moves the rows, so a point taken before
  // a scroll must not be used after it.
  const auto row_point = [&](int row) {
    engine::Button* button = tools.picker_rows()[std::size_t(row)];
    return button->get_global_position() + button->get_size() * 0.5f;
  };
  // 13 units: the list scrolls one to one and the lift picks nothing.
  engine::Vector2 at = row_point(0);
  touch.press(0, at);
  const float before = tools.picker_list()->get_scroll_vertical();
  // The finger moves up, so its motion is -13 and the list's offset grows by 13.
  touch.drag(0, at - engine::Vector2{0, 13}, -13);
  EXPECT_FLOAT_EQ(tools.picker_list()->get_scroll_vertical(), before + 13);
  touch.lift(0, at - engine::Vector2{0, 13});
  ASSERT_NE(tools.picker(), nullptr);
  EXPECT_EQ(t.view().look_id(), look);
  EXPECT_FALSE(t.view().is_practice_round());

  // A second finger while one is tracked changes nothing.
  at = row_point(1);
  touch.press(0, at);
  touch.press(1, at + engine::Vector2{0, 40});
  // The second finger travels 40 units, far beyond the tap limit, yet its motion must not count
  // towards finger 0.
  touch.drag(1, at + engine::Vector2{0, 80}, 40);
  EXPECT_FALSE(tools.picker_list()->rule().suppress_click());
  EXPECT_EQ(tools.picker_list()->rule().finger(), 0);
  // 12 units: still a tap, the row picks (Bleistift).
  touch.drag(0, at + engine::Vector2{0, 12}, 12);
  touch.lift(0, at + engine::Vector2{0, 12});
  touch.lift(1, at + engine::Vector2{0, 80});
  EXPECT_EQ(tools.picker(), nullptr);
  // Id 14 belongs to Bleistift, which stands at row 1. Had the 40 units been counted, the lift
  // would have picked nothing.
  EXPECT_EQ(t.view().look_id(), 14);
}

// After a touch scroll the suppression stays on past the lift. A real mouse press has to end it at
// once, so that the first click already picks.
TEST(DeveloperTools, AMouseClickAfterATouchScrollPicksAtOnce) {
  Harnessed t({400, 700});
  ASSERT_TRUE(t.h->start_round());
  DeveloperToolsLayer& tools = t.tools();
  tools.quick_theme()->pressed.emit();
  t.h->frames(2);
  PickerTouch touch{*t.h};
  engine::Button* row = tools.picker_rows()[2];
  engine::Vector2 at = row->get_global_position() + row->get_size() * 0.5f;
  touch.press(0, at);
  touch.drag(0, at + engine::Vector2{0, 30}, 30);
  touch.lift(0, at + engine::Vector2{0, 30});
  ASSERT_TRUE(tools.picker_list()->rule().suppress_click());
  // The drag may have moved the list, so the row's centre is measured again before the click.
  at = row->get_global_position() + row->get_size() * 0.5f;
  touch.mouse(at, true, false);
  t.h->frames(1);
  touch.mouse(at, false, false);
  t.h->frames(1);
  EXPECT_EQ(tools.picker(), nullptr);
  EXPECT_EQ(t.view().look_id(), 5);  // Chrome, the third item
}

// Follows the bar through the home page, play, an open menu, a held piece and the in-game
// settings, checking when it shows and when its buttons work.
TEST(DeveloperTools, TheQuickBarShowsInPlayDisablesWhileBusyAndKeepsPressesFromTheTray) {
  Harnessed t;
  auto& settings = dynamic_cast<play::SettingsCommands&>(const_cast<play::PlayView&>(t.view()));
  settings.set_setting(play::Setting::DeveloperQuickBar, true);
  DeveloperToolsLayer& tools = t.tools();
  t.h->frames(1);
  EXPECT_FALSE(tools.quick_bar()->is_visible());  // home page
  ASSERT_TRUE(t.h->start_round());
  t.h->frames(1);
  ASSERT_TRUE(tools.quick_bar()->is_visible());
  EXPECT_EQ(tools.quick_bar()->get_position(),
            engine::Vector2(24, t.view().logical_size().y - 102));
  EXPECT_EQ(tools.quick_bar()->get_size().x, 616);
  EXPECT_FALSE(tools.quick_actions()[0]->is_disabled());
  // Half of the bar's height of 88 is 44, so the point lies on its middle line. Owning the point
  // is what keeps a press there from lifting a tray piece.
  const engine::Vector2 inside = tools.quick_bar()->get_position() + engine::Vector2{300, 44};
  EXPECT_TRUE(tools.owns_point(inside));

  tools.open();
  // The bar hides and returns within the calls to open() and toggle(), without waiting for a
  // frame.
  EXPECT_FALSE(tools.quick_bar()->is_visible());
  tools.toggle();
  EXPECT_TRUE(tools.quick_bar()->is_visible());

  // Held piece: shown but disabled.
  t.h->mouse_button(t.h->slot_point(0), true);
  t.h->frames(1);
  ASSERT_GE(t.g().active_piece(), 0);
  EXPECT_TRUE(tools.quick_actions()[0]->is_disabled());
  // With a piece in hand, going back only puts the piece down. The round goes on and the bar's
  // buttons work again.
  t.g()._navigate_back();
  t.h->frames(1);
  EXPECT_FALSE(tools.quick_actions()[0]->is_disabled());

  t.g()._show_ingame_settings();
  t.h->frames(1);
  EXPECT_FALSE(tools.quick_bar()->is_visible());
}

TEST(DeveloperTools, TheLineClearTestLeavesElevenCellsAndTheCountersAsTheyWere) {
  Harnessed t;
  ASSERT_TRUE(t.h->start_round());
  Game& g = t.g();
  auto& commands = dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(t.view()));
  // Each row holds the same four cells, so 32 cells are filled and four columns are complete. The
  // test pattern must replace this board entirely, or those columns would be cleared too.
  commands.set_board(0x5A5A5A5A5A5A5A5Aull, false);  // a crowded board
  const int score = t.view().score();
  const int combo = t.view().combo_level();
  const int moves = t.view().director_moves();
  const std::vector<board::Shape> tray = g.tray_shapes();

  DeveloperToolsLayer& tools = t.tools();
  tools.open();
  // The action runs up to its first pause inside this call. The menu is closed and the pattern
  // stands on the board before any frame, as the next checks require.
  tools.run_action([&] { return tools.actions().preview_line_clear(); });
  EXPECT_FALSE(tools.is_open());
  EXPECT_TRUE(tools.action_running());
  EXPECT_EQ(t.view().board_mask(), dev::tools::LINE_TEST_PATTERN);
  settle(*t.h, 0.30);
  EXPECT_FALSE(tools.action_running());
  EXPECT_EQ(t.view().board_mask(), dev::tools::LINE_TEST_SCATTER);
  // The cleared line is not scored: score, combo, move count and tray equal the values taken
  // before. Only the board and the round's developer mark differ.
  EXPECT_EQ(t.view().score(), score);
  EXPECT_EQ(t.view().combo_level(), combo);
  EXPECT_EQ(t.view().director_moves(), moves);
  EXPECT_EQ(g.tray_shapes(), tray);
  EXPECT_TRUE(t.view().is_practice_round());
}

// Unlike the line test, this one scores its clear like a real move, including the look change that
// rewards an emptied board.
TEST(DeveloperTools, TheBoardClearTestAtMoveZeroEarnsTheRewardAndCountsAMove) {
  Harnessed t;
  ASSERT_TRUE(t.h->start_round());
  DeveloperToolsLayer& tools = t.tools();
  const int look = t.view().look_id();
  ASSERT_EQ(t.view().director_moves(), 0);
  tools.run_action([&] { return tools.actions().fill_and_clear(); });
  // The full board is visible only during the pause, so it is checked before any frame runs.
  EXPECT_EQ(std::popcount(t.view().board_mask()), 64);
  settle(*t.h, 0.20);
  EXPECT_EQ(t.view().board_mask(), 0u);
  EXPECT_EQ(t.view().director_moves(), 1);
  EXPECT_EQ(t.view().combo_level(), 1);
  EXPECT_EQ(t.view().qualified_board_clears(), 1);
  EXPECT_GT(t.view().score(), 0);
  EXPECT_NE(t.view().look_id(), look);
  // A developer round raises no best score.
  EXPECT_EQ(t.view().high_score(), 0);
  // The status must begin with the new look's name, which shows that it followed the reward's look
  // change.
  EXPECT_EQ(tools.status()->get_text().find(std::string(t.view().board_look().name)), 0u);
}

TEST(DeveloperTools, TheComboBoxAndTheBump) {
  Harnessed t;
  ASSERT_TRUE(t.h->start_round());
  DeveloperToolsLayer& tools = t.tools();
  dev::tools::DeveloperTestActions& actions = tools.actions();
  actions.set_combo(298);
  // A bump adds 5: 298 + 5 would be 303 and stops at 300. A second bump from 300 changes nothing.
  actions.bump_combo();
  EXPECT_EQ(t.view().combo_level(), 300);
  EXPECT_EQ(tools.combo_box()->get_value(), 300);
  actions.bump_combo();
  EXPECT_EQ(t.view().combo_level(), 300);

  // Above the box's range: the box shows 300, the status the true level.
  auto& commands = dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(t.view()));
  // The command is not bound by the box's limit, so the round's true level can pass 300 while the
  // box shows its nearest bound.
  commands.set_combo(400, 0);
  tools.open();
  EXPECT_EQ(tools.combo_box()->get_value(), 300);
  EXPECT_EQ(tools.status()->get_text(),
            std::string(t.view().board_look().name) + " · Combo 400 · Zug 0");
  tools.toggle();

  // Set to 7, the next clear reaches 8.
  tools.combo_box()->set_value(7);
  EXPECT_EQ(t.view().combo_level(), 7);
  commands.set_board(0xFFull, false);  // row 0 full
  // Clearing and scoring are separate steps. The first takes the lines off the board and returns
  // what went; handing that result to score_clear raises the combo from 7 to 8.
  board::ClearResult result = commands.clear_complete_lines();
  commands.score_clear(result);
  EXPECT_EQ(t.view().combo_level(), 8);
}

TEST(DeveloperTools, ARefusedBoxSettingPutsTheBoxBackAndLeavesTheRoundUnmarked) {
  Harnessed t;
  ASSERT_TRUE(t.h->start_round());
  DeveloperToolsLayer& tools = t.tools();
  tools.open();
  // A held piece refuses every round change (the menu put it back; pick one up again).
  tools.toggle();
  t.h->mouse_button(t.h->slot_point(0), true);
  t.h->frames(1);
  ASSERT_GE(t.g().active_piece(), 0);
  tools.combo_box()->set_value(12);
  // After a refusal the box shows the round's value again, 0 and not 12. Otherwise it would
  // display a combo the round does not have.
  EXPECT_EQ(tools.combo_box()->get_value(), 0);
  EXPECT_EQ(t.view().combo_level(), 0);
  tools.moves_box()->set_value(40);
  EXPECT_EQ(tools.moves_box()->get_value(), 0);
  EXPECT_EQ(t.view().director_moves(), 0);
  EXPECT_FALSE(t.view().is_practice_round());
}

// The developer mark belongs to one round. It is set by the tools' start and must be gone when the
// next round starts in the ordinary way.
TEST(DeveloperTools, ATestRoundFromHomeIsADeveloperRoundAndThePlayButtonsNextIsNot) {
  Harnessed t;
  DeveloperToolsLayer& tools = t.tools();
  tools.open();
  ASSERT_TRUE(tools.is_open());
  tools.run_action([&] { return tools.actions().new_round(); });
  EXPECT_FALSE(tools.is_open());
  ASSERT_TRUE(t.h->frames_until([&] { return t.view().shell_mode() == "play"; }, 100000));
  t.h->frames(1);
  EXPECT_TRUE(t.view().is_practice_round());
  t.g()._show_home();
  ASSERT_TRUE(t.h->start_round());
  EXPECT_FALSE(t.view().is_practice_round());
}

// The in-game settings pause the game, so F1 gets no answer there, while the settings page's own
// tap zone still opens the menu.
TEST(DeveloperTools, OverTheInGameSettingsF1WaitsTheTapZoneOpensAndAnActionResumesTheRound) {
  Harnessed t;
  ASSERT_TRUE(t.h->start_round());
  t.g()._show_ingame_settings();
  t.h->frames(1);
  ASSERT_TRUE(t.view().is_settings_from_game());
  // F1 is handled with the game, which the settings hold paused.
  t.h->key(engine::Key::F1);
  t.h->frames(1);
  EXPECT_FALSE(t.tools().is_open());
  shell::SecretDeveloperAccess* zone = t.g().shell()->developer_access();
  ASSERT_NE(zone, nullptr);
  tap_zone(*t.h, *zone);
  ASSERT_TRUE(t.tools().is_open());
  // "×" leaves the settings page open and the quick bar hidden.
  t.tools().toggle();
  EXPECT_FALSE(t.tools().is_open());
  EXPECT_TRUE(t.view().is_settings_from_game());
  EXPECT_FALSE(t.tools().quick_bar()->is_visible());
  // A test action leaves the settings first, then runs.
  tap_zone(*t.h, *zone);
  ASSERT_TRUE(t.tools().is_open());
  t.tools().run_action([&] { return t.tools().actions().preview_line_clear(); });
  // Checked before any frame: the action has left the settings and ended the pause by the time
  // run_action returns.
  EXPECT_FALSE(t.view().is_settings_from_game());
  EXPECT_FALSE(t.h->tree().is_paused());
  settle(*t.h, 0.30);
  EXPECT_EQ(t.view().board_mask(), dev::tools::LINE_TEST_SCATTER);
}

TEST(DeveloperTools, ABoxEditWhileAPlacementAnimatesIsPutBackAndLeavesTheRoundUnmarked) {
  Harnessed t;
  ASSERT_TRUE(t.h->start_round());
  DeveloperToolsLayer& tools = t.tools();
  t.drop_first_fit();
  ASSERT_TRUE(t.view().is_placement_animating());
  // F1 opens nothing while the placement animates.
  t.h->key(engine::Key::F1);
  t.h->frames(1);
  // Asserted again because F1 used up a frame. If the placement had ended by then, the refusals
  // checked here would prove nothing.
  ASSERT_TRUE(t.view().is_placement_animating());
  EXPECT_FALSE(tools.is_open());
  // Read from the round instead of assumed, so the box is compared with whatever level the drop
  // left.
  const int combo = t.view().combo_level();
  tools.combo_box()->set_value(50);
  EXPECT_EQ(tools.combo_box()->get_value(), combo);
  EXPECT_EQ(t.view().combo_level(), combo);
  EXPECT_FALSE(t.view().is_practice_round());
}

// The check mark of the picker's current row and the menu's "×" come from the fallback face
// where the interface typeface lacks them: never a missing-glyph box.
TEST(DeveloperTools, TheCheckMarkAndTheCrossAlwaysHaveAGlyph) {
  const std::shared_ptr<engine::Font> font = game::interface_font();
  ASSERT_NE(font, nullptr);
  for (const char* text : {"✓", "×"}) {
    const engine::ShapedLine line = font->shape(text, 24);
    // Each text is a single character of several bytes and must shape to exactly one glyph. Glyph
    // 0 is the font's missing-glyph box, so any other index means a real drawing.
    ASSERT_EQ(line.glyphs.size(), 1u) << text;
    EXPECT_NE(line.glyphs[0].glyph, 0u) << text;
    EXPECT_GT(line.width, 0) << text;
  }
}

TEST(DeveloperTools, OnTheResultScreenNoPickerOpensAndEnterStartsARoundThatClosesTheMenu) {
  // Four 3 by 3 squares fill the board's corners; the fifth fits nowhere.
  const board::Shape square = board::shape_from_picture("###/###/###");
  Harnessed t;
  // The first game is torn down before the second opens the same folder, so the two never share
  // it.
  t.h.reset();
  t.h = std::make_unique<GameHarness>(
      t.folder.path(), engine::Vector2i{720, 1280},
      scripted_trios({{square, square, square}, {square, square, square}, {square, square, square}}));
  ASSERT_TRUE(t.h->start_round());
  t.h->frames(30);
  t.h->drag_piece(0, {0, 0});
  t.h->drag_piece(1, {3, 0});
  t.h->drag_piece(2, {0, 3});
  // The tray has been refilled after three drops, so slot 0 holds a square again. Four squares now
  // cover a 6 by 6 block; the strips left along two edges are two cells wide, no line is complete,
  // and the next square has no place.
  t.h->drag_piece(0, {3, 3});
  ASSERT_EQ(t.view().shell_mode(), "result");
  // Integer division gives at most 137 frames, about 2200 ms at 16 ms each, for the result to
  // appear.
  ASSERT_TRUE(t.h->frames_until([&] { return t.g().is_result_shown(); }, 2200 / 16));
  DeveloperToolsLayer& tools = t.tools();
  t.h->key(engine::Key::F1);
  t.h->frames(1);
  ASSERT_TRUE(tools.is_open());
  tools.look_selector()->pressed.emit();
  EXPECT_EQ(tools.picker(), nullptr);
  t.h->key(engine::Key::Enter);
  ASSERT_TRUE(t.h->frames_until([&] { return t.view().shell_mode() == "play"; }, 100000));
  EXPECT_FALSE(tools.is_open());
}

TEST(DeveloperTools, TheQuickBarSwitchIsOffInANormalBuildAndKeptAcrossALaunch) {
  TempFolder folder;
  {
    // The inner scope ends the first game before the second starts. What the second one knows of
    // the switch can then only come from the shared folder.
    GameHarness h(folder.path());
    DeveloperToolsLayer& tools = tools_of(h.game());
    EXPECT_FALSE(tools.quick_switch()->is_pressed());
    tools.quick_switch()->set_pressed(true);
    ASSERT_TRUE(h.start_round());
    h.frames(1);
    EXPECT_TRUE(tools.quick_bar()->is_visible());
  }
  GameHarness again(folder.path());
  EXPECT_TRUE(tools_of(again.game()).quick_switch()->is_pressed());
  ASSERT_TRUE(again.start_round());
  again.frames(1);
  EXPECT_TRUE(tools_of(again.game()).quick_bar()->is_visible());
}

// Starts the prepared replay and checks that board, tray, score and combo are set from the start,
// not played up to.
TEST(DeveloperReplayRound, StartsOnTheReplayBoardWithItsTrioAndCountsAsADeveloperRound) {
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  auto& commands = dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(g.play_view()));
  // The command returns a task, which start_flow runs on the game while the frames below advance
  // it.
  engine::start_flow(g, commands.start_developer_replay());
  ASSERT_TRUE(h.frames_until([&] { return g.play_view().shell_mode() == "play"; }, 100000));
  h.frames(1);
  EXPECT_EQ(g.play_view().board_mask(), board::DEVELOPER_REPLAY_START_MASK);
  const board::ShapeCatalog& catalog = board::default_shape_catalog();
  ASSERT_EQ(g.tray_shapes().size(), 3u);
  EXPECT_EQ(g.tray_shapes()[0], catalog.shape(8));
  EXPECT_EQ(g.tray_shapes()[2], catalog.shape(3));
  EXPECT_EQ(g.play_view().score(), 8045);
  EXPECT_EQ(g.play_view().combo_level(), 8);
  // The best combo is set along with the current one; a maximum below the running level of 8 would
  // contradict it.
  EXPECT_EQ(g.play_view().max_combo(), 8);
  EXPECT_TRUE(g.play_view().is_practice_round());
  EXPECT_EQ(g.play_view().high_score(), 0);

  // The next round is a normal one again, on a board of its own.
  g._show_home();
  ASSERT_TRUE(h.start_round());
  EXPECT_FALSE(g.play_view().is_practice_round());
  EXPECT_NE(g.play_view().board_mask(), board::DEVELOPER_REPLAY_START_MASK);
}

#else  // the published build's switch off, its tests on

// Runs the whole game without the tools. The slot still hands out a null object, so get() can be
// called and simply reports that nothing is open.
TEST(DeveloperToolsOff, NoMenuNoF1AndNoTapZone) {
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  EXPECT_TRUE(g.components().developer_tools.is_null());
  ASSERT_TRUE(h.start_round());
  // F1 reaches play like any other key: nothing opens, the round goes on.
  h.key(engine::Key::F1);
  h.frames(1);
  EXPECT_FALSE(g.components().developer_tools.get().is_open());
  EXPECT_EQ(g.play_view().shell_mode(), "play");
  // No layer of developer tools anywhere under the game.
  for (int i = 0; i < g.get_child_count(); ++i) {
    EXPECT_EQ(dynamic_cast<dev::tools::DeveloperToolsLayer*>(g.get_child(i)), nullptr);
  }
  // The settings pages, from the round and from home, have no tap zone.
  g._show_ingame_settings();
  h.frames(1);
  // Asked after a frame on the open page, so the answer is about a settings page that exists, not
  // one yet to be built.
  EXPECT_EQ(g.shell()->developer_access(), nullptr);
  g._show_home();
  h.frames(1);
  g.shell()->show_settings(false);
  h.frames(1);
  EXPECT_EQ(g.shell()->developer_access(), nullptr);
}

#endif

}  // namespace
}  // namespace game::testing
