// The front end's page frame, its buttons and the developer access, driven through the same
// input events the app delivers (window pixels) in a headless tree, with a view of play and
// commands set by hand.

#include "shell/front_end_shell.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/gui.hpp"
#include "engine/render/shader_material.hpp"
#include "fake_play.hpp"
#include "front_end_fixture.hpp"
#include "shell/icons/toggle_track.hpp"
#include "shell/kit/secret_developer_access.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/art/bleistift/pencil_hud.hpp"

namespace {


// One step of the tree at 60 frames a second: ten frames are about 0.167 s, the time the tests
// give a button to finish its squash.
constexpr double kFrame = 1.0 / 60.0;

// Stays closed even after open(), so repeated taps in one test each count as a fresh opening.
class CountingDeveloperTools final : public play::DeveloperTools {
 public:
  int opened = 0;
  bool is_open() const override { return false; }
  void open() override { ++opened; }
  void close() override {}
  void sync_quick_bar() override {}
  bool owns_point(engine::Vector2) const override { return false; }
  void refresh_status() override {}
};

// The interface click, noted among the commands so their order shows.
class TickingSound final : public play::Sound {
 public:
  // Keeps a reference to the commands' own list, so a tick and the command it precedes land in one
  // sequence. The fixture declares the commands before the components that own this sound, so the
  // list outlives it.
  explicit TickingSound(std::vector<std::string>& calls) : calls_(calls) {}
  void follow_voice(int) override {}
  void pickup() override {}
  void put_back(int) override {}
  void placement(const play::PlacementSound&) override {}
  void clear(const play::ClearSound&) override {}
  void queue_round_start() override {}
  void queue_game_over() override {}
  void drop_queued_round_sound() override {}
  void stop_feedback() override {}
  void button_tick() override { calls_.push_back("tick"); }
  void home_impact() override {}
  bool voice_ready() const override { return true; }
  void score_points() override {}
  void shutdown() override {}

 private:
  std::vector<std::string>& calls_;
};

// Opens the front end with a counting developer menu and a noted click sound, and turns points in
// a control's own units into input events in window pixels.
class FrontEndTest : public shell::testing::FrontEndFixture {
 public:
  // Components go in before open(), which hands them to the front end. The raw pointer to the
  // tools is taken before ownership moves into the components, and stays valid as long as they
  // keep the tools.
  FrontEndTest() {
    auto tools = std::make_unique<CountingDeveloperTools>();
    tools_ = tools.get();
    components_.developer_tools.install(std::move(tools));
    components_.sound.install(std::make_unique<TickingSound>(commands_.calls));
    open();
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) tree_.process_frame(kFrame);
  }
  // A control's point in window pixels.
  engine::Vector2 at(const engine::Control& control, engine::Vector2 local) {
    // Includes the control's current scale: while a button is squashed, the same local point gives
    // other pixels.
    return control.get_global_transform_with_canvas().xform(local);
  }
  // Flushing right after the push delivers the event before the helper returns, so a test can
  // check the result on its next line. The emulated flag marks a mouse event that the platform
  // made out of a touch.
  void mouse(engine::Vector2 pixels, bool pressed, bool emulated = false) {
    auto event = std::make_unique<engine::InputEventMouseButton>();
    event->position = pixels;
    event->button_index = engine::MouseButton::Left;
    event->pressed = pressed;
    event->set_emulated_from_touch(emulated);
    tree_.push_input(std::move(event));
    tree_.flush_input();
  }
  // The left button is in the mask, so the motion counts as a drag with the button held.
  void mouse_move(engine::Vector2 pixels) {
    auto event = std::make_unique<engine::InputEventMouseMotion>();
    event->position = pixels;
    event->button_mask = engine::MOUSE_MASK_LEFT;
    tree_.push_input(std::move(event));
    tree_.flush_input();
  }
  void click(engine::Vector2 pixels) {
    mouse(pixels, true);
    mouse(pixels, false);
  }
  void touch(int finger, engine::Vector2 pixels, bool pressed) {
    auto event = std::make_unique<engine::InputEventScreenTouch>();
    event->index = finger;
    event->position = pixels;
    event->pressed = pressed;
    tree_.push_input(std::move(event));
    tree_.flush_input();
  }
  void touch_drag(int finger, engine::Vector2 pixels) {
    auto event = std::make_unique<engine::InputEventScreenDrag>();
    event->index = finger;
    event->position = pixels;
    tree_.push_input(std::move(event));
    tree_.flush_input();
  }
  // Null both when the page has no such child and when the child is of another type, so callers
  // assert on the result before using it.
  template <class T = engine::Control>
  T* page_child(std::string_view name) {
    return dynamic_cast<T*>(front_end_->frontend_page()->find_child(name, false));
  }

  // Not owned; the installed component owns it.
  CountingDeveloperTools* tools_ = nullptr;
};

TEST_F(FrontEndTest, APageWithAHeadingGetsItsBackButtonAtTheMinimumHeight) {
  front_end_->clear_frontend_page("scores", "Highscores");
  auto* back = page_child<engine::Button>("PageBack");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->get_rect(), (engine::Rect2{{54, 48}, {150, 108}}));
  EXPECT_EQ(back->get_text(), "Zurück");
  ASSERT_NE(page_child("PageHeading"), nullptr);
  // The middle of the 150 by 108 button.
  click(at(*back, {75, 54}));
  // The click sound comes first, then the command.
  EXPECT_EQ(commands_.calls, (std::vector<std::string>{"tick", "home"}));
  // The next page frees the old one's controls.
  front_end_->clear_frontend_page("settings");
  EXPECT_EQ(page_child("PageBack"), nullptr);
  EXPECT_EQ(front_end_->frontend_route(), "settings");
}

TEST_F(FrontEndTest, RebuildingTheRouteKeepsTheScrollAndAnotherRouteStartsAtTheTop) {
  // Wide enough that the high-score page scrolls.
  resize({1536, 2048});
  // The page has to be built again at the new window size before its scroll range is read.
  front_end_->clear_frontend_page("scores");
  engine::ScrollContainer* scroll = front_end_->frontend_scroll();
  ASSERT_TRUE(front_end_->geometry().scrolls);
  // The range must exceed the 120 set next; otherwise the offset would be clamped and the
  // comparison after the rebuild would mean little.
  EXPECT_GT(scroll->get_max_scroll(), 200.0f);
  scroll->set_scroll_vertical(120);
  front_end_->clear_frontend_page("scores");
  EXPECT_EQ(scroll->get_scroll_vertical(), 120.0f);
  // Scroll is kept per visit to a route: the same route kept 120, and a different one goes back to
  // 0.
  front_end_->clear_frontend_page("challenges");
  EXPECT_EQ(scroll->get_scroll_vertical(), 0.0f);
  // The page is centred across a wide screen on the home route.
  front_end_->clear_frontend_page("home");
  EXPECT_NEAR(front_end_->frontend_page()->get_position().x, 95.3f, 0.1f);
}

TEST_F(FrontEndTest, ThePauseGlassShowsOnlyBehindTheSettingsOfARunningRound) {
  // The glass needs the settings to have been opened from a round, so the view has to say so
  // before the page is shown.
  view_.mode = "play";
  view_.from_game = true;
  front_end_->show_settings(true);
  EXPECT_TRUE(front_end_->pause_glass()->is_visible());
  EXPECT_TRUE(front_end_->pause_copy()->is_visible());
  // The glass samples a copy of the screen, and that copy carries smaller levels too.
  EXPECT_TRUE(front_end_->pause_copy()->has_mipmaps());
  // The round stands still behind it: one copy serves while nothing changes, and the glass
  // paints opaque, so the round under it is left undrawn meanwhile.
  EXPECT_TRUE(front_end_->pause_copy()->is_kept());
  EXPECT_FALSE(front_end_->frontend_background()->is_visible());
  // It covers the whole viewport in the front end's units.
  EXPECT_NEAR(front_end_->pause_glass()->get_size().y * view_.scale, 1280.0f, 0.01f);
  // The cast gives null for any other kind of material, and the assertion below stops the test
  // before the pointer is used.
  const auto* material =
      dynamic_cast<engine::ShaderMaterial*>(front_end_->pause_glass()->get_material().get());
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->get_blend_mode(), engine::BlendMode::Opaque);
  // Null if the parameter is missing or holds something other than a colour, so the type is
  // checked along with the value.
  const auto* tint = std::get_if<engine::Color>(material->get_shader_parameter("tint"));
  ASSERT_NE(tint, nullptr);
  EXPECT_EQ(*tint, front_end_->shell_colors().bg.with_alpha(0.28f));

  // Resuming hides the front end: the copy stops costing anything.
  view_.from_game = false;
  // Hiding the pages must also switch off the copy, not just the glass that shows it.
  front_end_->hide_pages();
  EXPECT_FALSE(front_end_->pause_copy()->is_visible());
  EXPECT_FALSE(front_end_->pause_glass()->is_visible());
  // From the home page, and in the pencil look, the normal backdrop stands behind the page.
  front_end_->show_settings(false);
  EXPECT_FALSE(front_end_->pause_glass()->is_visible());
  EXPECT_TRUE(front_end_->frontend_background()->is_visible());
  // Look 14 wins over the running round: the same call that showed the glass at the start now
  // leaves the ordinary background in place.
  view_.from_game = true;
  view_.look = 14;
  front_end_->show_settings(true);
  EXPECT_FALSE(front_end_->pause_copy()->is_visible());
  EXPECT_TRUE(front_end_->frontend_background()->is_visible());
}

TEST_F(FrontEndTest, ThePencilHomePageShowsTheDrawnWordmarkOfItsStyle) {
  // The look is set before the page is built, since the page picks its wordmark while being made.
  view_.look = 14;
  front_end_->show_home();
  auto* wordmark = page_child<engine::TextureRect>("HomeWordmark");
  ASSERT_NE(wordmark, nullptr);
  // The fake view answers pencil style 1, which goes with the picture for false.
  EXPECT_EQ(wordmark->get_texture(), themes::PencilHud::wordmark(false));
  // Two placeholders could compare equal, so the picture must also be a real one.
  EXPECT_FALSE(wordmark->get_texture()->is_placeholder());
}

TEST_F(FrontEndTest, TheSoundTogglesPressMutesAndSaves) {
  front_end_->show_settings(false);
  auto* toggle = page_child<shell::MenuPressButton>("MuteSwitch");
  ASSERT_NE(toggle, nullptr);
  // Pressed means the sound is on, the reverse of the muted flag in the records.
  EXPECT_TRUE(toggle->is_pressed());
  auto* glyph = dynamic_cast<engine::CanvasItem*>(toggle->find_child("SculptedGlyph", false));
  auto* track = dynamic_cast<shell::ToggleTrack*>(toggle->find_child("ToggleTrack", false));
  ASSERT_NE(glyph, nullptr);
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(glyph->get_modulate().a, 1.0f);

  // No frame runs between the click and the checks, so the glyph, knob and track must change at
  // once, without waiting for an animation.
  click(at(*toggle, {82, 79}));
  EXPECT_FALSE(toggle->is_pressed());
  EXPECT_TRUE(view_.saved.setting_muted);
  // One press makes one save.
  EXPECT_EQ(commands_.saves, 1);
  EXPECT_EQ(glyph->get_modulate().a, 0.45f);
  // The knob's centre travels 22 units: x is 34 with the sound on and 12 with it off.
  EXPECT_EQ(track->knob_center(), (engine::Vector2{12, 12}));
  EXPECT_EQ(track->track_color(), front_end_->shell_colors().accent.with_alpha(0.17f));

  // The second press must restore both the record and the picture completely.
  click(at(*toggle, {82, 79}));
  EXPECT_FALSE(view_.saved.setting_muted);
  EXPECT_EQ(glyph->get_modulate().a, 1.0f);
  EXPECT_EQ(track->knob_center(), (engine::Vector2{34, 12}));
  EXPECT_EQ(track->track_color(), front_end_->shell_colors().accent);
}

TEST_F(FrontEndTest, ASquashedMenuButtonStillTakesATouchAtItsUnscaledEdge) {
  front_end_->show_settings(true);
  auto* resume = page_child<shell::MenuPressButton>("ResumeGame");
  ASSERT_NE(resume, nullptr);
  // The layout size, which the squash does not change; the points below are worked out from it.
  const engine::Vector2 size = resume->get_size();
  // Held down, the art squashes about its centre.
  mouse(at(*resume, size * 0.5f), true);
  // Ten frames, about 0.167 s, are enough for the squash to reach its full depth.
  frames(10);
  EXPECT_EQ(resume->get_scale(), shell::MenuPressButton::PRESSED_SCALE);
  // One unit inside the unscaled corner lies outside the squashed art, and still counts.
  const engine::Vector2 inside_edge = engine::Transform2D::from_translation(resume->get_position())
                                          .xform(size - engine::Vector2{1, 1});
  // Goes through the page's transform, not the button's. The button's own transform holds the
  // squash and would pull the point back inside the art, so the test would no longer reach the
  // outer edge.
  const engine::Vector2 pixels =
      front_end_->frontend_page()->get_global_transform_with_canvas().xform(inside_edge);
  // Press in the middle, release in the outer strip: the release has to count although the art has
  // shrunk away from it.
  mouse(pixels, false);
  EXPECT_EQ(commands_.calls, (std::vector<std::string>{"tick", "resume"}));
  // The release animation needs frames to bring the scale back to 1.
  frames(12);
  EXPECT_EQ(resume->get_scale(), (engine::Vector2{1, 1}));
  // A fresh press there while squashed counts as well.
  resume->set_scale(shell::MenuPressButton::PRESSED_SCALE);
  // The scale was set by hand here, so the press itself, and not just the release, starts outside
  // the squashed art.
  click(pixels);
  // Two clicks with two entries each: "tick" and "resume", twice.
  EXPECT_EQ(commands_.calls.size(), 4u);
}

TEST_F(FrontEndTest, ThePressSquashFollowsMotionPauseAndVisibility) {
  front_end_->show_settings(true);
  auto* restart = page_child<shell::MenuPressButton>("RestartGame");
  ASSERT_NE(restart, nullptr);
  // Worked out while the scale is 1. The squash is about the centre, so the point stays right for
  // all the presses below.
  const engine::Vector2 middle = at(*restart, restart->get_size() * 0.5f);

  // The squash runs while the game is paused (the in-game settings pause it).
  tree_.set_paused(true);
  mouse(middle, true);
  // Two frames, about 0.033 s, are enough to see the squash begin; its full depth is not expected
  // yet.
  frames(2);
  EXPECT_LT(restart->get_scale().y, 1.0f);
  // Hidden mid-press: back at scale 1, and the press art hears of it.
  std::vector<bool> art_calls;
  // The return value tells the button whether the art dealt with the press itself; false leaves
  // the squash to the button.
  restart->press_art = [&art_calls](bool down) {
    art_calls.push_back(down);
    return false;
  };
  restart->hide();
  EXPECT_EQ(restart->get_scale(), (engine::Vector2{1, 1}));
  // One call, with false: the callback was set after the press had gone in, so it hears just the
  // release that hiding causes.
  EXPECT_EQ(art_calls, std::vector<bool>{false});
  // An animation left running after the hide would move the scale again during these frames.
  frames(10);
  EXPECT_EQ(restart->get_scale(), (engine::Vector2{1, 1}));
  // The mouse button is let go before the control shows again, so the next press starts clean.
  mouse(middle, false);
  restart->show();

  // Press art that handles the press leaves the scale alone.
  restart->press_art = [](bool) { return true; };
  mouse(middle, true);
  frames(10);
  EXPECT_EQ(restart->get_scale(), (engine::Vector2{1, 1}));
  mouse(middle, false);
  // Taken away before the next step: art that handles the press keeps the scale at 1 by itself,
  // and reduced motion would then prove nothing.
  restart->press_art = nullptr;

  // Reduced motion: no squash at all.
  view_.reduced = true;
  mouse(middle, true);
  frames(10);
  EXPECT_EQ(restart->get_scale(), (engine::Vector2{1, 1}));
  mouse(middle, false);
}

TEST_F(FrontEndTest, ActionButtonsCarryTheirGlyphAndClickBeforeTheyAct) {
  front_end_->show_settings(true);
  auto* main_menu = page_child<engine::Button>("MainMenu");
  ASSERT_NE(main_menu, nullptr);
  // The glyph stands left, the text starts right of it in every state.
  for (const auto& state :
       {main_menu->styles().normal, main_menu->styles().hover, main_menu->styles().pressed,
        main_menu->styles().focus, main_menu->styles().disabled}) {
    // Each state has its own style box with its own margins. One box with another margin would
    // make the text jump when the button changes state.
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->content_margin[engine::SIDE_LEFT], 64.0f);
  }
  auto* glyph = dynamic_cast<engine::Control*>(main_menu->find_child("SculptedGlyph", false));
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->get_rect(), (engine::Rect2{{24, 32}, {44, 44}}));
  // While the button is held its glyph sits 4 units lower.
  mouse(at(*main_menu, {260, 54}), true);
  // Checked without running a frame, so the glyph must drop together with the press event. The
  // release below lifts it again in the same way.
  EXPECT_EQ(glyph->get_position(), (engine::Vector2{24, 36}));
  mouse(at(*main_menu, {260, 54}), false);
  EXPECT_EQ(glyph->get_position(), (engine::Vector2{24, 32}));
  EXPECT_EQ(commands_.calls, (std::vector<std::string>{"tick", "home_from_settings"}));

  // The close button has no text: its glyph is centred and its boxes keep their margins.
  auto* close = page_child<engine::Button>("PageBack");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->get_size(), (engine::Vector2{76, 76}));
  auto* cross = dynamic_cast<engine::Control*>(close->find_child("SculptedGlyph", false));
  ASSERT_NE(cross, nullptr);
  // Centred in the 76 by 76 button: (76 - 44) / 2 = 16 on both axes.
  EXPECT_EQ(cross->get_rect(), (engine::Rect2{{16, 16}, {44, 44}}));
  EXPECT_LT(close->styles().normal->content_margin[engine::SIDE_LEFT], 64.0f);
}

TEST_F(FrontEndTest, OneCompleteTapInTheHiddenZoneOpensTheDeveloperTools) {
  front_end_->show_settings(false);
  shell::SecretDeveloperAccess* zone = front_end_->developer_access();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->get_rect(), (engine::Rect2{{46, 38}, {96, 100}}));
  // The zone is 96 by 100 units, so this is its centre.
  const engine::Vector2 middle = at(*zone, {48, 50});
  const engine::Vector2 outside = at(*zone, {140, 50});  // 44 units past the right edge

  // The input is a function because the cases differ in the kind and order of their events;
  // `opened` is how often the menu must have opened afterwards.
  struct Case {
    const char* what;
    std::function<void(FrontEndTest&)> input;
    int opened;
  };
  const std::vector<Case> cases = {
      {"a short tap",
       [&](FrontEndTest& t) {
         t.touch(0, middle, true);
         t.touch(0, middle, false);
       },
       1},
      {"in, lifted outside",
       [&](FrontEndTest& t) {
         t.touch(0, middle, true);
         // The finger is followed beyond the zone. This point lies 44 units outside, far past the
         // 8 that are forgiven.
         t.touch_drag(0, outside);
         t.touch(0, outside, false);
       },
       0},
      {"out by more than 8 and back",
       [&](FrontEndTest& t) {
         t.touch(0, middle, true);
         // The right edge is at 96, so 105 is 9 units out. That ends the press for good; coming
         // back does not revive it.
         t.touch_drag(0, at(*zone, {105, 50}));
         t.touch_drag(0, middle);
         t.touch(0, middle, false);
       },
       0},
      {"out by less than 8 and back",
       [&](FrontEndTest& t) {
         t.touch(0, middle, true);
         // 102 is 6 units past the edge, within the 8 allowed, so the press survives.
         t.touch_drag(0, at(*zone, {102, 50}));
         t.touch_drag(0, middle);
         t.touch(0, middle, false);
       },
       1},
      {"a second finger takes over",
       [&](FrontEndTest& t) {
         t.touch(0, middle, true);
         // The newer finger replaces the first, whose release then does nothing. One tap opens the
         // menu once, not twice.
         t.touch(1, middle, true);
         t.touch(0, middle, false);  // no longer followed
         t.touch(1, middle, false);
       },
       1},
      {"a tap and the click the platform makes of it",
       [&](FrontEndTest& t) {
         t.touch(0, middle, true);
         // A touch and the mouse click made from it arrive interleaved. Counting both would open
         // the menu twice.
         t.mouse(middle, true, true);
         t.touch(0, middle, false);
         t.mouse(middle, false, true);
       },
       1},
      {"a mouse press in, out and back, release in",
       [&](FrontEndTest& t) {
         t.mouse(middle, true);
         // 30 units below the bottom edge. A touch would be lost by this, but a mouse press may
         // wander and is judged by where it is released.
         t.mouse_move(at(*zone, {60, 130}));
         t.mouse_move(middle);
         t.mouse(middle, false);
       },
       1},
      {"a mouse release outside",
       [&](FrontEndTest& t) {
         t.mouse(middle, true);
         t.mouse(outside, false);
       },
       0},
      {"focus lost in between",
       [&](FrontEndTest& t) {
         t.touch(0, middle, true);
         // Losing the window's focus drops the press, so the release that follows finds nothing to
         // complete.
         t.tree_.get_root()->propagate_notification(engine::NOTIFICATION_WM_WINDOW_FOCUS_OUT);
         t.touch(0, middle, false);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tools_->opened = 0;
    c.input(*this);
    EXPECT_EQ(tools_->opened, c.opened);
    // Whatever the outcome, no pointer may stay followed, or the next case would start with a
    // press already under way.
    EXPECT_EQ(zone->pointer(), shell::SecretDeveloperAccess::NO_PRESS);
  }

  // It works on the settings page of a paused round too, but not while a round starts.
  view_.from_game = true;
  front_end_->show_settings(true);
  // Fetched again because showing the settings builds a new page, and the controls of the earlier
  // one are freed.
  zone = front_end_->developer_access();
  tree_.set_paused(true);
  tools_->opened = 0;
  touch(0, at(*zone, {48, 50}), true);
  touch(0, at(*zone, {48, 50}), false);
  EXPECT_EQ(tools_->opened, 1);
  // The count stays at 1 after a full tap: a busy shell refuses the opening although the zone is
  // there.
  view_.busy = true;
  touch(0, at(*zone, {48, 50}), true);
  touch(0, at(*zone, {48, 50}), false);
  EXPECT_EQ(tools_->opened, 1);
  // Only the settings page has the zone.
  view_.busy = false;
  front_end_->clear_frontend_page("scores", "Highscores");
  EXPECT_EQ(front_end_->developer_access(), nullptr);
}

}  // namespace
