/*
 * Drives the GUI controls through a real scene tree and checks layout rectangles, text handling,
 * signals, focus and modal dialogs. Tests that need input put controls under the tree's root, push
 * synthetic mouse or key events and flush the queue, so the signal counters and state can be read
 * straight afterwards. Expected rectangles are exact figures worked out from the sizes set in each
 * test, several of them from the 400 by 600 viewport. GoogleTest builds a new fixture for each
 * test, so nodes, focus and scroll positions do not carry over; the text translator is set through
 * a free function and is reset by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "engine/render/button.hpp"
#include "engine/render/containers.hpp"
#include "engine/render/gui.hpp"
#include "engine/render/image.hpp"
#include "engine/render/label.hpp"
#include "engine/render/message_dialog.hpp"
#include "engine/render/number_box.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/text_translation.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

// The tree is declared before the Gui because the Gui is constructed from it; members are
// destroyed in reverse order, so the Gui also goes first.
class Controls : public ::testing::Test {
 protected:
  Controls() : gui(tree) { tree.set_viewport_size({400, 600}); }

  // Sends a motion event only when the release point differs, so a plain click is press and
  // release, while a drag is press, move, release.
  void click(Vector2 at, Vector2 release_at) {
    press(at, true);
    if (release_at != at) move(release_at);
    press(release_at, false);
  }
  void click(Vector2 at) { click(at, at); }
  // Pushes one button event and flushes at once. A click therefore needs two calls, and a test can
  // check state between them.
  void press(Vector2 at, bool down, MouseButton button = MouseButton::Left) {
    auto e = std::make_unique<InputEventMouseButton>();
    e->position = at;
    e->button_index = button;
    e->pressed = down;
    tree.push_input(std::move(e));
    tree.flush_input();
  }
  // The left button is always reported as held, which is what a drag needs; the hover check in the
  // focus test uses the same event.
  void move(Vector2 at) {
    auto e = std::make_unique<InputEventMouseMotion>();
    e->position = at;
    e->button_mask = MOUSE_MASK_LEFT;
    tree.push_input(std::move(e));
    tree.flush_input();
  }
  // Hands the new node to its parent, or to the tree's root when no parent is given. The returned
  // pointer does not own the node.
  template <class T>
  T* add(Node* parent = nullptr) {
    return (parent ? parent : tree.get_root())->add_child(std::make_unique<T>());
  }

  SceneTree tree;
  Gui gui;
};

TEST_F(Controls, AnchorsFollowTheParentAndMinimumSizeWins) {
  auto* panel = add<Control>();
  panel->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  EXPECT_EQ(panel->get_size(), Vector2(400, 600));
  auto* child = add<Control>(panel);
  child->set_anchors_preset(LayoutPreset::TopLeft);
  child->set_anchor(SIDE_RIGHT, 1);
  child->set_offset(SIDE_LEFT, 10);
  // The right edge is anchored to the parent's right and the left edge to its left, so the width
  // is 400 - 10 - 10 = 380. Top and bottom share one anchor, which fixes the height at 30.
  child->set_offset(SIDE_RIGHT, -10);
  child->set_offset(SIDE_BOTTOM, 30);
  EXPECT_EQ(child->get_size(), Vector2(380, 30));
  int resized = 0;
  child->resized.connect([&] { ++resized; });
  // The width becomes 200 - 10 - 10 = 180 and the height is untouched. One parent resize must give
  // exactly one signal.
  panel->set_size({200, 100});
  EXPECT_EQ(child->get_size(), Vector2(180, 30));
  EXPECT_EQ(resized, 1);
  // The minimum overrides the anchored size on both axes: 180 grows to 300 and 30 to 40.
  child->set_custom_minimum_size({300, 40});
  EXPECT_EQ(child->get_size(), Vector2(300, 40));
}

TEST_F(Controls, BoxesGridMarginAndCentreLayOutChildren) {
  auto* row = add<HBoxContainer>();
  row->set_separation(10);
  auto* a = add<Control>(row);
  a->set_custom_minimum_size({50, 20});
  auto* b = add<Control>(row);
  b->set_custom_minimum_size({30, 10});
  b->set_h_size_flags(SIZE_EXPAND_FILL);
  auto* c = add<Control>(row);
  c->set_custom_minimum_size({40, 10});
  c->set_v_size_flags(SIZE_SHRINK_CENTER);
  // Of 300 units, two gaps take 20 and the fixed children 50 and 40, leaving 190 for the expanding
  // one, which starts at 50 + 10 = 60. The last child keeps its height of 10 and is centred at (40
  // - 10) / 2 = 15.
  row->set_size({300, 40});
  EXPECT_EQ(a->get_rect(), Rect2(0, 0, 50, 40));
  EXPECT_EQ(b->get_rect(), Rect2(60, 0, 190, 40));
  EXPECT_EQ(c->get_rect(), Rect2(260, 15, 40, 10));
  // The minimum width adds children and gaps, 50 + 30 + 40 + 20 = 140; the height is that of the
  // tallest child.
  EXPECT_EQ(row->get_minimum_size(), Vector2(140, 20));

  // The board: 8 columns of 72-unit cells with separation 2 make 590 units.
  auto* grid = add<GridContainer>();
  grid->set_columns(8);
  grid->set_h_separation(2);
  grid->set_v_separation(2);
  for (int i = 0; i < 64; ++i) add<Control>(grid)->set_custom_minimum_size({72, 72});
  EXPECT_EQ(grid->get_minimum_size(), Vector2(590, 590));
  grid->set_size(grid->get_minimum_size());
  // With eight columns, index 9 is the second cell of the second row, one cell and one gap in on
  // each axis: 72 + 2 = 74.
  EXPECT_EQ(grid->get_child_as<Control>(9)->get_position(), Vector2(74, 74));

  auto* margin = add<MarginContainer>();
  margin->set_margin_all(8);
  auto* inner = add<Control>(margin);
  inner->set_custom_minimum_size({10, 10});
  margin->set_size({100, 50});
  // The margin is taken from both sides: 100 - 16 = 84 and 50 - 16 = 34.
  EXPECT_EQ(inner->get_rect(), Rect2(8, 8, 84, 34));

  auto* centre = add<CenterContainer>();
  auto* boxed = add<Control>(centre);
  boxed->set_custom_minimum_size({20, 10});
  centre->set_size({100, 50});
  // The child keeps its minimum size and the spare room is halved: (100 - 20) / 2 = 40 and (50 -
  // 10) / 2 = 20.
  EXPECT_EQ(boxed->get_rect(), Rect2(40, 20, 20, 10));
}

TEST_F(Controls, LabelsTranslateUpperCaseWrapAndEllipsize) {
  set_text_translator([](std::string_view s) {
    return s == "Neues Spiel" ? std::string("New game") : std::string(s);
  });
  auto* label = add<Label>();
  label->set_text("Neues Spiel");
  EXPECT_EQ(label->get_text(), "New game");
  label->set_uppercase(true);
  // Upper-casing applies to the translated text, not to the source string.
  EXPECT_EQ(label->get_display_text(), "NEW GAME");
  // The translator outlives the fixture, so it must be cleared here. The checks above are EXPECT,
  // which do not return early, so a failed one still reaches this line.
  set_text_translator(nullptr);

  label->set_uppercase(false);
  label->set_text("eins zwei drei vier\nfünf");
  label->set_autowrap(true);
  label->set_size({60, 0});
  const auto lines = label->layout_lines();
  // The newline alone gives two lines; a third proves that the width of 60 wrapped the first part.
  EXPECT_GT(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "fünf");
  const auto font = default_font();
  EXPECT_EQ(ellipsize(*font, "short", 16, 500), "short");
  const std::string cut = ellipsize(*font, "a rather long heading", 16, 80);
  EXPECT_TRUE(cut.ends_with("…"));
  // The limit covers the shortened text together with its ellipsis.
  EXPECT_LE(font->measure_width(cut, 16), 80);
}

// A region is the picture the stretch modes show; a new texture is shown whole again.
TEST_F(Controls, TextureRectShowsItsRegionUntilItsTextureChanges) {
  TextureRect rect;
  rect.set_texture(Texture::from_image(Image::filled(8, 4, 0xFFFFFFFFu)));
  rect.set_size({20, 10});
  rect.set_region(Rect2{3, 1, 2, 2});
  // The minimum size follows the 2 by 2 region, not the 8 by 4 texture.
  EXPECT_EQ(rect.get_minimum_size(), Vector2(2, 2));
  Rect2 dest, source;
  rect.picture_rects(dest, source);
  EXPECT_EQ(dest, Rect2(0, 0, 20, 10));
  EXPECT_EQ(source, Rect2(3, 1, 2, 2));
  // Covering the control crops the region's overflow, not the texture's.
  rect.set_stretch_mode(StretchMode::KeepAspectCovered);
  rect.picture_rects(dest, source);
  // Covering 20 by 10 with a 2 by 2 region needs scale 10, so only 10 / 10 = 1 source unit of
  // height is visible. The crop is centred, moving the top from 1 to 1.5.
  EXPECT_EQ(source, Rect2(3, 1.5f, 2, 1));
  // The new texture has the same size as the old one, so it is the assignment itself that drops
  // the region.
  rect.set_texture(Texture::from_image(Image::filled(8, 4, 0xFFFFFFFFu)));
  EXPECT_FALSE(rect.get_region().has_value());
  rect.picture_rects(dest, source);
  // Covering is still set, but 8 by 4 has the same 2:1 shape as the control, so nothing is
  // cropped.
  EXPECT_EQ(source, Rect2(0, 0, 8, 4));
}

TEST_F(Controls, ButtonsPressOnReleaseInsideAndToggle) {
  auto* button = add<Button>();
  button->set_position({100, 100});
  button->set_size({100, 50});
  int pressed = 0, downs = 0;
  std::vector<bool> toggles;
  button->pressed.connect([&] { ++pressed; });
  button->button_down.connect([&] { ++downs; });
  button->toggled.connect([&](bool on) { toggles.push_back(on); });
  click({150, 125});
  EXPECT_EQ(pressed, 1);
  click({150, 125}, {300, 300});  // dragged off: cancelled
  EXPECT_EQ(pressed, 1);
  // The cancelled drag still counts as a button_down, since that signal comes with the press and
  // not the release.
  EXPECT_EQ(downs, 2);
  button->set_toggle_mode(true);
  click({150, 125});
  click({150, 125});
  EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
  button->set_disabled(true);
  click({150, 125});
  // Both toggling clicks also emit pressed, giving 1 + 2 = 3; the click on the disabled button
  // adds nothing.
  EXPECT_EQ(pressed, 3);
}

TEST_F(Controls, SquashedButtonStillTakesTouchesAtItsEdge) {
  auto* button = add<Button>();
  button->set_position({100, 100});
  button->set_size({100, 50});
  button->set_pivot_offset({50, 25});
  button->set_scale({0.6f, 0.6f});
  int pressed = 0;
  button->pressed.connect([&] { ++pressed; });
  // Scaled by 0.6 about its centre, the button spans only 120 to 180 across and 110 to 140 down.
  // Both corner clicks miss that area but lie in the unscaled rectangle, which is what counts for
  // hits.
  click({101, 101});
  click({199, 149});
  EXPECT_EQ(pressed, 2);
  click({99, 125});
  EXPECT_EQ(pressed, 2);
}

TEST_F(Controls, MouseFilterStopPassIgnoreAndLayers) {
  auto* below = add<Button>();
  below->set_size({100, 100});
  int below_pressed = 0;
  below->pressed.connect([&] { ++below_pressed; });
  // Added after the button, so it lies in front of it at the same spot.
  auto* cover = add<Control>();
  cover->set_size({100, 100});
  int cover_events = 0;
  cover->gui_input.connect([&](InputEvent&) { ++cover_events; });

  cover->set_mouse_filter(MouseFilter::Stop);
  click({50, 50});
  EXPECT_EQ(below_pressed, 0);
  EXPECT_GT(cover_events, 0);
  cover->set_mouse_filter(MouseFilter::Ignore);
  click({50, 50});
  EXPECT_EQ(below_pressed, 1);

  // Pass: the covering control sees it, then its parent control.
  auto* parent = add<Control>();
  parent->set_size({100, 100});
  int parent_events = 0;
  parent->gui_input.connect([&](InputEvent&) { ++parent_events; });
  auto* passing = add<Control>(parent);
  passing->set_size({100, 100});
  passing->set_mouse_filter(MouseFilter::Pass);
  int passing_events = 0;
  passing->gui_input.connect([&](InputEvent&) { ++passing_events; });
  press({50, 50}, true);
  // Checked between press and release, so both counters reflect the press alone.
  EXPECT_EQ(passing_events, 1);
  EXPECT_EQ(parent_events, 1);
  press({50, 50}, false);

  // A canvas layer above the root canvas wins whatever the tree order.
  auto* layer = add<CanvasLayer>();
  layer->set_layer(70);
  auto* front = add<Control>(layer);
  front->set_size({100, 100});
  // Index 0 puts the layer before its siblings, where tree order alone would place it behind them.
  tree.get_root()->move_child(layer, 0);
  EXPECT_EQ(gui.find_control_at({50, 50}), front);
}

TEST_F(Controls, ScrollDragPastTheDeadZoneCancelsTheButtonPress) {
  auto* scroll = add<ScrollContainer>();
  scroll->set_size({200, 100});
  auto* column = add<VBoxContainer>(scroll);
  auto* button = add<Button>(column);
  button->set_custom_minimum_size({200, 60});
  // With the button this makes six rows of 60, or 360 units, in a view 100 high, so there is
  // something to scroll.
  for (int i = 0; i < 5; ++i) add<Control>(column)->set_custom_minimum_size({200, 60});
  scroll->queue_sort();
  EXPECT_GT(scroll->get_max_scroll(), 0);
  int pressed = 0;
  button->pressed.connect([&] { ++pressed; });
  press({50, 50}, true);
  move({50, 45});  // inside the dead zone: still a tap
  move({50, 10});
  // After scrolling by 40 the button covers -40 to 20, so this release is still over it. The press
  // is cancelled by the drag, not by letting go outside.
  press({50, 10}, false);
  EXPECT_EQ(pressed, 0);
  // The scroll equals the full finger travel, 50 - 10 = 40; the distance spent inside the dead
  // zone is not lost.
  EXPECT_NEAR(scroll->get_scroll_vertical(), 40, 0.01f);
  press({50, 50}, true, MouseButton::WheelDown);
  EXPECT_GT(scroll->get_scroll_vertical(), 40);
  scroll->set_scroll_vertical(1e6f);
  EXPECT_FLOAT_EQ(scroll->get_scroll_vertical(), scroll->get_max_scroll());
  scroll->scroll_to_top();
  // Back at the top, a click without movement presses the button, so the earlier drag leaves no
  // lasting block.
  click({50, 30});
  EXPECT_EQ(pressed, 1);
}

TEST_F(Controls, TabMovesFocusAndEnterPressesTheFocusedButton) {
  auto* first = add<Button>();
  first->set_size({50, 50});
  first->set_tooltip_text("Erster");
  auto* second = add<Button>();
  second->set_position({60, 0});
  second->set_size({50, 50});
  int second_pressed = 0;
  second->pressed.connect([&] { ++second_pressed; });
  // Sends key presses only, without releases, so focus moves and Enter must act on the press.
  auto key = [&](Key code, bool shift = false) {
    auto e = std::make_unique<InputEventKey>();
    e->keycode = code;
    e->pressed = true;
    e->modifiers.shift = shift;
    tree.push_input(std::move(e));
    tree.flush_input();
  };
  // Nothing has focus yet, so the first Tab lands on the first button.
  key(Key::Tab);
  EXPECT_TRUE(first->has_focus());
  key(Key::Tab);
  EXPECT_TRUE(second->has_focus());
  key(Key::Enter);
  EXPECT_EQ(second_pressed, 1);
  key(Key::Tab, true);
  EXPECT_TRUE(first->has_focus());
  EXPECT_EQ(gui.get_tooltip_at({10, 10}), "Erster");
  // No motion has been sent so far, and the tooltip query above does not count as hovering. The
  // shape changes only once the pointer moves over the second button.
  EXPECT_EQ(gui.get_cursor_shape(), CursorShape::Arrow);
  move({70, 10});
  EXPECT_EQ(gui.get_cursor_shape(), CursorShape::PointingHand);
}

TEST_F(Controls, NumberBoxClampsAndSetsWithoutSignal) {
  auto* box = add<NumberBox>();
  box->set_range(0, 10);
  std::vector<int> changes;
  box->value_changed.connect([&](int v) { changes.push_back(v); });
  box->set_value(42);
  box->set_value_no_signal(3);
  box->set_value(-5);
  // 42 is clamped to 10 before the signal, 3 is set silently, and -5 is clamped to 0.
  EXPECT_EQ(changes, (std::vector<int>{10, 0}));
  box->set_size({120, 30});
  // This point is at the right-hand end of the 120-unit box, where a click steps the value up from
  // 0 to 1.
  click({115, 15});
  EXPECT_EQ(box->get_value(), 1);
  // Typed digits apply on Enter, clamped.
  box->grab_focus();
  // Digits arrive as characters without a key code, while Enter arrives as a key code. All three
  // events wait in the queue and one flush delivers them in order, so 42 is entered and clamped to
  // 10.
  for (char32_t c : {U'4', U'2'}) {
    auto e = std::make_unique<InputEventKey>();
    e->unicode = c;
    e->pressed = true;
    tree.push_input(std::move(e));
  }
  auto enter = std::make_unique<InputEventKey>();
  enter->keycode = Key::Enter;
  enter->pressed = true;
  tree.push_input(std::move(enter));
  tree.flush_input();
  EXPECT_EQ(box->get_value(), 10);
  box->set_editable(false);
  click({115, 15});
  EXPECT_EQ(box->get_value(), 10);
}

TEST_F(Controls, ModalDialogBlocksBelowAndWorksWhilePaused) {
  auto* below = add<Button>();
  // Fills the whole viewport, so the click at (5, 5) would reach it if the dialog did not block
  // it.
  below->set_size({400, 600});
  int below_pressed = 0;
  below->pressed.connect([&] { ++below_pressed; });
  auto* dialog = add<MessageDialog>();
  dialog->set_title("Hinweis");
  dialog->set_text("Fortschritt wirklich zurücksetzen?");
  dialog->set_cancel_text("Abbrechen");
  int confirmed = 0;
  dialog->confirmed.connect([&] { ++confirmed; });
  dialog->popup();
  // Paused before any click, so both the blocking and the OK button must work while the tree is
  // paused.
  tree.set_paused(true);
  click({5, 5});
  EXPECT_EQ(below_pressed, 0);
  Button* ok = dialog->ok_button();
  // Half the size, taken through the global transform, gives the button's centre in viewport
  // coordinates wherever the dialog placed it.
  const Vector2 ok_centre = ok->get_global_transform().xform(ok->get_size() * 0.5f);
  click(ok_centre);
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(dialog->is_visible());
}

// A button that keeps the dialog open answers every press; one that closes it answers once.
// A sized panel is centred and keeps its buttons on its bottom edge.
TEST_F(Controls, ExtraButtonsCloseUnlessKeptOpenAndTheSizedPanelIsCentred) {
  auto* dialog = add<MessageDialog>();
  dialog->set_title("Bericht");
  dialog->set_text("Eine Zeile");
  dialog->set_panel_size({300, 240});
  std::vector<std::string> actions;
  dialog->custom_action.connect([&](const std::string& action) { actions.push_back(action); });
  Button* stays = dialog->add_button("A", "copy", MessageDialog::ExtraButton::KeepsOpen);
  Button* closes = dialog->add_button("B", "next");
  dialog->popup();
  // Runs one frame before positions are read, so the checks see the finished layout.
  tree.process_frame(0.016);
  const auto centre = [](const Control& c) {
    return c.get_global_transform().xform(c.get_size() * 0.5f);
  };
  const Rect2 panel(dialog->panel()->get_global_transform().xform(Vector2{}),
                    dialog->panel()->get_size());
  // Centred in 400 by 600: (400 - 300) / 2 = 50 and (600 - 240) / 2 = 180.
  EXPECT_EQ(panel, Rect2(50, 180, 300, 240));
  // The panel ends at 180 + 240 = 420 and the button's lower edge sits 20 above that.
  EXPECT_NEAR(stays->get_global_transform().xform(stays->get_size()).y, 420 - 20, 0.5f);
  click(centre(*stays));
  click(centre(*stays));
  EXPECT_TRUE(dialog->is_visible());
  click(centre(*closes));
  EXPECT_FALSE(dialog->is_visible());
  EXPECT_EQ(actions, (std::vector<std::string>{"copy", "copy", "next"}));

  // Buttons too wide for a row go into a column: the panel keeps its width.
  auto* narrow = add<MessageDialog>();
  narrow->set_panel_size({300, 240});
  Button* first = narrow->add_button("Kurzbericht kopieren", "copy");
  narrow->add_button("Diagnose-ZIP speichern", "save");
  narrow->popup();
  tree.process_frame(0.016);
  EXPECT_EQ(narrow->panel()->get_size(), Vector2(300, 240));
  // In a column a button takes the full inner width: 300 less 20 on each side is 260.
  EXPECT_EQ(first->get_size().x, 260);
  // In a row both buttons would share the same top; here the added one stands above OK.
  EXPECT_LT(first->get_global_transform().xform(Vector2{}).y,
            narrow->ok_button()->get_global_transform().xform(Vector2{}).y);
}

}  // namespace
}  // namespace engine
