// The settings page's two faces, the progress reset's two confirmations and the
// development-data page, in a headless tree over the fake view of play: what each shows, what
// a press asks of the game, and what back does there.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/message_dialog.hpp"
#include "front_end_fixture.hpp"
#include "shell/kit/menu_press_button.hpp"

namespace {

// Drives the settings page, the reset dialogs and the consent page with real mouse events, and
// compares what the game was asked to do with a recorded list of calls. The fixture's fake view
// supplies the state and its fake commands take the requests, so a test sets the view first, then
// shows a page, then clicks. Clicks pass through the tree's input path, which lets a dialog on top
// intercept them. Time moves only through explicit frames, and the reset dialogs depend on it:
// their confirm buttons ignore a tap that comes too early.
constexpr double kFrame = 1.0 / 60.0;

class SettingsPageTest : public shell::testing::FrontEndFixture {
 public:
  SettingsPageTest() { open(); }

  void frames(int count) {
    for (int i = 0; i < count; ++i) tree_.process_frame(kFrame);
  }
  // Sends a press and then a release at the same point. The queue is flushed after each, so the
  // press has been handled in full before the release arrives.
  void click_at(engine::Vector2 pixels) {
    for (const bool pressed : {true, false}) {
      auto event = std::make_unique<engine::InputEventMouseButton>();
      event->position = pixels;
      event->button_index = engine::MouseButton::Left;
      event->pressed = pressed;
      tree_.push_input(std::move(event));
      tree_.flush_input();
    }
  }
  // Half the size is the centre in the control's own units; the transform with canvas turns it
  // into window pixels, which is what the mouse event carries.
  engine::Vector2 centre(const engine::Control& control) {
    return control.get_global_transform_with_canvas().xform(control.get_size() * 0.5f);
  }
  void click(const engine::Control& control) { click_at(centre(control)); }
  engine::Control* page_child(std::string_view name) {
    return dynamic_cast<engine::Control*>(front_end_->frontend_page()->find_child(name, false));
  }
  engine::Button* button(std::string_view name) {
    return dynamic_cast<engine::Button*>(page_child(name));
  }
  // Returns only the calls made since `start`, an index taken from the list's size earlier, so
  // that calls from opening a page do not disturb the comparison.
  std::vector<std::string> calls_from(std::size_t start) const {
    return {commands_.calls.begin() + std::ptrdiff_t(start), commands_.calls.end()};
  }
};

TEST_F(SettingsPageTest, EachFaceShowsItsOwnButtons) {
  const std::vector<std::string> shared = {"SettingsCard", "SettingsTitle", "PageBack",
                                           "MuteSwitch", "HapticsSwitch", "MotionChoice"};
  const std::vector<std::string> round = {"ResumeGame", "RestartGame", "MainMenu"};
  const std::vector<std::string> home = {"DevelopmentData", "ResetProgress"};
  for (const bool from_game : {false, true}) {
    SCOPED_TRACE(from_game ? "from a round" : "from home");
    view_.from_game = from_game;
    front_end_->show_settings(from_game);
    EXPECT_EQ(front_end_->route(), "settings");
    for (const std::string& name : shared) EXPECT_NE(page_child(name), nullptr) << name;
    // A button group is checked in both directions: it must be there on its own face and absent on
    // the other.
    for (const std::string& name : round) EXPECT_EQ(page_child(name) != nullptr, from_game) << name;
    for (const std::string& name : home) EXPECT_EQ(page_child(name) != nullptr, !from_game) << name;
    EXPECT_EQ(page_child("SettingsCard")->get_size().y, from_game ? 716.0f : 690.0f);
    EXPECT_EQ(page_child("PageBack")->get_size(), (engine::Vector2{76, 76}));
  }
  view_.from_game = false;
  front_end_->show_settings(false);
  EXPECT_EQ(button("DevelopmentData")->get_text(), "Spieldaten · Aus");
  // The changed choice is read when the page is shown, hence the second show_settings before the
  // text is checked.
  view_.saved.development_data_choice = "yes";
  front_end_->show_settings(false);
  EXPECT_EQ(button("DevelopmentData")->get_text(), "Spieldaten · Ein");
  // The data and reset buttons keep their German text in every language.
  shell::init_device_language("en");
  front_end_->show_settings(false);
  EXPECT_EQ(button("ResetProgress")->get_text(), "Fortschritt zurücksetzen");
  EXPECT_EQ(button("DevelopmentData")->get_text(), "Spieldaten · Ein");
  // The language is not part of the fixture, so it is set back for the tests that follow.
  shell::init_device_language("de");
}

TEST_F(SettingsPageTest, TheRoundFaceButtonsAskTheGame) {
  view_.from_game = true;
  front_end_->show_settings(true);
  const std::size_t start = commands_.calls.size();
  for (const char* name : {"ResumeGame", "RestartGame", "MainMenu", "PageBack"}) {
    // The buttons only ask: the fake records the request and the page stays, which is why the next
    // name can still be found on it.
    click(*page_child(name));
  }
  EXPECT_EQ(calls_from(start),
            (std::vector<std::string>{"resume", "restart_from_settings",
                                      "home_from_settings", "settings_back"}));
}

TEST_F(SettingsPageTest, TheResetTakesTwoConfirmationsAndAStaleOneDoesNothing) {
  front_end_->show_settings(false);
  engine::Control* reset = page_child("ResetProgress");
  // A second press of the reset button (before the cover takes the touches) opens no second
  // dialog.
  click(*reset);
  // Calls the handler directly, because a second click would land on the dialog instead of the
  // button. The stage must remain 1.
  front_end_->ask_progress_reset();
  ASSERT_NE(front_end_->progress_reset_dialog(), nullptr);
  EXPECT_EQ(front_end_->progress_reset_stage(), 1);
  shell::ProgressResetModal* first = front_end_->progress_reset_dialog();
  EXPECT_EQ(first->get_name(), "ResetProgressConfirm1");
  EXPECT_EQ(first->get_layer(), 100);

  // While it shows, a touch meant for the page beneath reaches nothing there.
  const std::size_t before = commands_.calls.size();
  // The position is that of the mute switch, but the dialog lies above it and takes the click, so
  // neither the setting nor the call list changes.
  click_at(centre(*page_child("MuteSwitch")));
  EXPECT_FALSE(view_.saved.setting_muted);
  EXPECT_EQ(commands_.calls.size(), before);

  // Back at stage 1 closes it; the reset button then opens stage 1 again, never stage 2.
  EXPECT_TRUE(front_end_->close_dialog());
  EXPECT_EQ(front_end_->progress_reset_stage(), 0);
  EXPECT_EQ(front_end_->progress_reset_dialog(), nullptr);
  EXPECT_EQ(front_end_->route(), "settings");
  frames(1);
  click(*reset);
  ASSERT_NE(front_end_->progress_reset_dialog(), nullptr);
  EXPECT_EQ(front_end_->progress_reset_stage(), 1);

  shell::ProgressResetModal* stage_one = front_end_->progress_reset_dialog();
  // Emitting the signal passes over the button and its waiting time, so stage 2 follows without
  // any frames.
  stage_one->confirmed.emit();
  // Stage 2 is a dialog of its own, so the pointer must be fetched again. The old one is still
  // used below, and no frame runs in between.
  shell::ProgressResetModal* stage_two = front_end_->progress_reset_dialog();
  ASSERT_NE(stage_two, nullptr);
  EXPECT_EQ(front_end_->progress_reset_stage(), 2);
  EXPECT_EQ(stage_two->get_name(), "ResetProgressConfirm2");
  EXPECT_EQ(stage_two->confirm_button()->get_text(), "Jetzt zurücksetzen");
  // The first dialog's confirmation arrives late: its stage has passed.
  stage_one->confirmed.emit();
  EXPECT_EQ(front_end_->progress_reset_stage(), 2);
  // Had the late signal counted, stage 2 would have been confirmed by a dialog that is already
  // over, and the progress reset with one real confirmation.
  EXPECT_EQ(front_end_->progress_reset_dialog(), stage_two);

  // A tap that follows at once (a double tap on the same spot) does not confirm.
  const std::size_t start = commands_.calls.size();
  click(*stage_two->confirm_button());
  EXPECT_EQ(front_end_->progress_reset_stage(), 2);
  // 20 frames are 20 / 60 = 0.33 s, long enough for the confirm button to accept a tap.
  frames(20);
  click(*stage_two->confirm_button());
  // Exactly one call in the list also proves that the early tap above sent nothing.
  EXPECT_EQ(calls_from(start), (std::vector<std::string>{"progress_reset"}));
  EXPECT_EQ(front_end_->progress_reset_stage(), 0);
  EXPECT_EQ(front_end_->progress_reset_dialog(), nullptr);
  EXPECT_EQ(front_end_->progress_reset_failure(), nullptr);
}

TEST_F(SettingsPageTest, AResetThatCannotBeWrittenShowsItsBoxAndStaysOnTheSettings) {
  // Makes the fake's save fail, which becomes visible only after both confirmations.
  commands_.save_succeeds = false;
  front_end_->show_settings(false);
  click(*page_child("ResetProgress"));
  // Three taps on the same spot at once run through no confirmation.
  click(*front_end_->progress_reset_dialog()->confirm_button());
  click(*front_end_->progress_reset_dialog()->confirm_button());
  EXPECT_EQ(front_end_->progress_reset_stage(), 1);
  // Each stage needs its own wait: these frames arm the first dialog's button, the 20 after the
  // next click arm that of the second.
  frames(20);
  click(*front_end_->progress_reset_dialog()->confirm_button());
  frames(20);
  click(*front_end_->progress_reset_dialog()->confirm_button());
  engine::MessageDialog* box = front_end_->progress_reset_failure();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->title_label()->get_text(), "Zurücksetzen fehlgeschlagen");
  EXPECT_EQ(box->text_label()->get_text(),
            "Der Fortschritt konnte nicht gespeichert werden. Bitte erneut versuchen.");
  // A failed save still ends the sequence, so another attempt starts again at stage 1 with both
  // confirmations.
  EXPECT_EQ(front_end_->progress_reset_stage(), 0);
  EXPECT_EQ(front_end_->route(), "settings");
  box->confirmed.emit();
  frames(1);
  EXPECT_EQ(front_end_->progress_reset_failure(), nullptr);
}

// Two conditions are tested one at a time: first the settings page reached from a round, then no
// round but the home page. Either is enough to refuse, even when the handler is called directly.
TEST_F(SettingsPageTest, TheResetIsRefusedFromARoundAndOffTheSettingsPage) {
  view_.from_game = true;
  front_end_->show_settings(true);
  front_end_->ask_progress_reset();
  EXPECT_EQ(front_end_->progress_reset_dialog(), nullptr);
  view_.from_game = false;
  front_end_->show_home();
  front_end_->ask_progress_reset();
  EXPECT_EQ(front_end_->progress_reset_dialog(), nullptr);
  EXPECT_FALSE(front_end_->close_dialog());
}

TEST_F(SettingsPageTest, TheConsentPageChoosesOnceAndBackAtTheFirstPromptSaysNo) {
  // The first launch: back before a choice stores "no" and leads home.
  front_end_->show_development_data_page(true);
  EXPECT_EQ(front_end_->route(), "data_privacy");
  EXPECT_TRUE(front_end_->first_development_data_prompt());
  for (const char* name : {"ConsentYes", "ConsentNo"}) {
    ASSERT_NE(page_child(name), nullptr) << name;
    EXPECT_EQ(page_child(name)->get_size().y, 78.0f);
  }
  // Measures the gap between the buttons: the distance of their tops less the height of the upper
  // one, so the tops lie 78 + 15 = 93 apart.
  EXPECT_EQ(page_child("ConsentNo")->get_position().y - page_child("ConsentYes")->get_position().y -
                78.0f,
            15.0f);
  std::size_t start = commands_.calls.size();
  EXPECT_TRUE(front_end_->navigate_back());
  // The order matters: the refusal is stored before the way home is asked for.
  EXPECT_EQ(calls_from(start), (std::vector<std::string>{"choice no", "home"}));
  EXPECT_FALSE(front_end_->first_development_data_prompt());

  // Later, from the settings page: a choice and back both return there.
  front_end_->show_settings(false);
  click(*page_child("DevelopmentData"));
  ASSERT_EQ(front_end_->route(), "data_privacy");
  start = commands_.calls.size();
  click(*page_child("ConsentYes"));
  // A choice made from the settings asks for no "home", unlike back at the first prompt.
  EXPECT_EQ(calls_from(start), (std::vector<std::string>{"choice yes"}));
  EXPECT_EQ(front_end_->route(), "settings");
  EXPECT_EQ(button("DevelopmentData")->get_text(), "Spieldaten · Ein");
  click(*page_child("DevelopmentData"));
  start = commands_.calls.size();
  front_end_->navigate_back();
  // Back stores nothing here, so the "yes" chosen before survives, as the last check of the saved
  // value confirms.
  EXPECT_EQ(calls_from(start), std::vector<std::string>{});
  EXPECT_EQ(front_end_->route(), "settings");
  EXPECT_EQ(view_.saved.development_data_choice, "yes");

  // The page reads in German in every language.
  shell::init_device_language("fr");
  front_end_->show_development_data_page(false);
  EXPECT_EQ(button("ConsentNo")->get_text(), "Versand ausschalten");
  shell::init_device_language("de");
}

}  // namespace
