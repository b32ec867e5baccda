/*
 * Drives a LineEdit through GuiDriver with keys, typed text and clicks, then checks its text,
 * caret, selection and signals. The fixture puts one field into the tree, and run() turns a Step
 * into driver calls. Editing is covered by a table of cases that share this field, so each one
 * first resets focus, limit and text. The remaining tests cover pasting, submitting, text input
 * requests and clicks.
 */
#include "engine/dialogs/line_edit.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/os/os_info.hpp"
#include "gui_driver.hpp"

namespace engine {
namespace {

using testing::GuiDriver;

// One editing step: a key (with Ctrl when asked), a printable key press carrying its
// character (as SDL sends before the text event), or typed text.
struct Step {
  enum Kind { KeyPress, CtrlKey, ShiftKey, PrintableKey, Text } kind;
  Key key = Key::None;
  std::string text;
};
Step press(Key key) {
  return {Step::KeyPress, key, {}};
}
Step ctrl(Key key) {
  return {Step::CtrlKey, key, {}};
}
Step shift(Key key) {
  return {Step::ShiftKey, key, {}};
}
Step printable(Key key) {
  return {Step::PrintableKey, key, {}};
}
Step text(std::string t) {
  return {Step::Text, Key::None, std::move(t)};
}

// One row of the editing table. A max_length of 0 means no limit, and caret counts characters, not
// bytes.
struct EditCase {
  const char* what;
  std::string initial;
  int max_length;
  std::vector<Step> steps;
  std::string expected;
  int caret;
};

class LineEditTest : public ::testing::Test {
 protected:
  LineEditTest() {
    // The tree owns the field; the fixture only keeps a pointer to it.
    field = driver.tree.get_root()->make_child<LineEdit>();
    field->set_size({300, 40});
  }
  void run(const Step& step) {
    switch (step.kind) {
      case Step::KeyPress:
        driver.key(step.key);
        break;
      case Step::CtrlKey: {
        KeyModifiers mods;
        mods.ctrl = true;
        driver.key(step.key, mods);
        break;
      }
      case Step::ShiftKey: {
        KeyModifiers mods;
        mods.shift = true;
        driver.key(step.key, mods);
        break;
      }
      case Step::PrintableKey:
        // The press carries the lowercased character, but only the text event may insert it. Were
        // both to count, the last table case would give "aa" instead of "a".
        driver.key(step.key, {}, char32_t(std::tolower(int(step.key))));
        break;
      case Step::Text:
        driver.type(step.text);
        break;
    }
  }
  GuiDriver driver;
  LineEdit* field = nullptr;
};

TEST_F(LineEditTest, EditingKeys) {
  const std::string name = "Plinvor-Diagnose.zip";
  // Taking focus selects the whole text, so a case that wants a plain caret begins with Home, End
  // or an arrow. The name has 20 characters: End then Backspace leaves the caret at 19, Right then
  // "!" at 21. In the backward selection case Shift+Home selects 4 to 0, Shift+Right moves the
  // caret to 1, and Backspace removes 1 to 4, leaving "a".
  const std::vector<EditCase> cases = {
      {"focus selects all, typing replaces it", name, 0, {text("x")}, "x", 1},
      {"End then Backspace",
       name,
       0,
       {press(Key::End), press(Key::Backspace)},
       "Plinvor-Diagnose.zi",
       19},
      {"Home then Delete",
       name,
       0,
       {press(Key::Home), press(Key::Delete)},
       "linvor-Diagnose.zip",
       0},
      {"Left ends a selection at its start",
       name,
       0,
       {press(Key::Left), text("A")},
       "APlinvor-Diagnose.zip",
       1},
      {"Right ends a selection at its end",
       name,
       0,
       {press(Key::Right), text("!")},
       "Plinvor-Diagnose.zip!",
       21},
      {"Backspace removes the selection", name, 0, {press(Key::Backspace)}, "", 0},
      {"Delete removes the selection", name, 0, {press(Key::Delete)}, "", 0},
      {"Backspace at the start does nothing",
       "ab",
       0,
       {press(Key::Home), press(Key::Backspace)},
       "ab",
       0},
      {"Delete at the end does nothing", "ab", 0, {press(Key::End), press(Key::Delete)}, "ab", 2},
      {"caret moves by characters, not bytes",
       "ä€x",
       0,
       {press(Key::End), press(Key::Left), press(Key::Backspace)},
       "äx",
       1},
      {"Left and Right stop at the ends",
       "ab",
       0,
       {press(Key::Home), press(Key::Left), press(Key::End), press(Key::Right), text("c")},
       "abc",
       3},
      {"typing in the middle", "ac", 0, {press(Key::Home), press(Key::Right), text("b")}, "abc", 2},
      {"maximum length cuts typing", "abc", 5, {press(Key::End), text("defgh")}, "abcde", 5},
      {"control characters are filtered",
       "",
       0,
       {text("a\tb\x7F"
             "c")},
       "abc",
       3},
      {"Ctrl+A selects all again", "abc", 0, {press(Key::End), ctrl(Key::A), text("z")}, "z", 1},
      {"Shift+Left selects backwards",
       "abcd",
       0,
       {press(Key::End), shift(Key::Left), shift(Key::Left), text("X")},
       "abX",
       3},
      {"Shift+Home selects to the start",
       "abcd",
       0,
       {press(Key::End), press(Key::Left), shift(Key::Home), press(Key::Delete)},
       "d",
       0},
      {"Shift+Right shrinks a backward selection",
       "abcd",
       0,
       {press(Key::End), shift(Key::Home), shift(Key::Right), press(Key::Backspace)},
       "a",
       1},
      {"Ctrl+C then Ctrl+V duplicates",
       "ab",
       0,
       {ctrl(Key::C), press(Key::End), ctrl(Key::V)},
       "abab",
       4},
      {"Ctrl+X cuts, Ctrl+V puts back", "ab", 0, {ctrl(Key::X), text("<"), ctrl(Key::V)}, "<ab", 3},
      {"printable key and its text type once", "", 0, {printable(Key::A), text("a")}, "a", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without losing focus first, grab_focus() would be no change of focus and would not select
    // the new text.
    field->release_focus();
    // Set ahead of the text, so the previous case's limit is no longer in force when the new text
    // goes in.
    field->set_max_length(c.max_length);
    field->set_text(c.initial);
    field->grab_focus();
    for (const auto& step : c.steps) run(step);
    EXPECT_EQ(field->get_text(), c.expected);
    EXPECT_EQ(field->get_caret_column(), c.caret);
  }
}

TEST_F(LineEditTest, PasteIsFilteredAndLimited) {
  field->set_max_length(6);
  field->grab_focus();
  // The line break goes before the limit applies: "MaiBericht" cut to six characters is "MaiBer".
  // Cutting first would leave only "MaiBe".
  clipboard_set("Mai\nBericht");  // a line break from elsewhere never gets in
  driver.key(Key::V, KeyModifiers{false, true, false, false});
  EXPECT_EQ(field->get_text(), "MaiBer");
}

TEST_F(LineEditTest, EnterSubmitsAndTextFollowsFocusOnly) {
  std::vector<std::string> submitted;
  int changes = 0;
  field->text_submitted.connect([&](const std::string& t) { submitted.push_back(t); });
  field->text_changed.connect([&](const std::string&) { ++changes; });
  driver.type("ignored");  // not focused: the text goes elsewhere
  EXPECT_EQ(field->get_text(), "");
  field->grab_focus();
  driver.type("Bericht");
  driver.key(Key::Enter);
  // Submitting keeps the text, so the second key submits the same string again. Neither key counts
  // as a change; the one change is the typed word, which arrives as a single event.
  driver.key(Key::KeypadEnter);
  EXPECT_EQ(submitted, (std::vector<std::string>{"Bericht", "Bericht"}));
  EXPECT_EQ(changes, 1);
}

TEST_F(LineEditTest, TextInputIsRequestedWhileFocused) {
  std::vector<bool> requests;
  set_text_input_handler([&](bool active) { requests.push_back(active); });
  auto* other = driver.tree.get_root()->make_child<LineEdit>();
  field->grab_focus();
  other->grab_focus();  // focus moves: off for one, on for the other
  // remove_child() hands back ownership, and reset() destroys the field while it still has the
  // focus.
  driver.tree.get_root()->remove_child(other).reset();  // a focused field leaving switches off
  // The handler refers to the local vector, so it must be gone before the test returns.
  set_text_input_handler({});
  EXPECT_EQ(requests, (std::vector<bool>{true, false, true, false}));
}

TEST_F(LineEditTest, ClickThatFocusesKeepsSelectionLaterClickPlacesCaret) {
  field->set_text("abcdef");
  // Near the left end and, with a height of 40, halfway down, so a caret placed by this click
  // lands at column 0.
  const Vector2 left_edge = field->get_global_position() + Vector2(12, 20);
  driver.click(left_edge);
  ASSERT_TRUE(field->has_focus());
  EXPECT_EQ(field->get_selected_text(), "abcdef");
  // The field already has focus now, so the same click drops the selection and sets the caret.
  driver.click(left_edge);
  EXPECT_FALSE(field->has_selection());
  EXPECT_EQ(field->get_caret_column(), 0);
}

}  // namespace
}  // namespace engine
