// The Lumen home page as the front end builds it in a headless tree over the fake view of play:
// where its parts lie, the buttons' skins, the crown beside the best score, the heart's landing
// with its impact and the round start on the heart's clock, and the update badge.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/os/platform_plugins.hpp"
#include "engine/render/button.hpp"
#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "front_end_fixture.hpp"
#include "shell/home/home_atmosphere.hpp"
#include "shell/kit/update_screen_poll.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "shell/kit/menu_press_button.hpp"
#include "themes/lumen/art.hpp"
#include "themes/lumen/home/lumen_home.hpp"
#include "themes/lumen/materials/lumen_art.hpp"

namespace {

using themes::lumen::HomeHeart;
using themes::lumen::LumenHome;

constexpr double kFrame = 1.0 / 60.0;

// Counts the two home sounds the tests ask about. The counters only grow, so a test that runs
// several landings has to set impacts back to 0 before each one.
class HomeSounds final : public play::NullSound {
 public:
  int impacts = 0;
  int ticks = 0;
  void home_impact() override { ++impacts; }
  void button_tick() override { ++ticks; }
};

// An updates plugin whose answer a test can change between polls through status. It claims to have
// every operation, but only status_json returns something other than null, and that answer is the
// status text as it stands.
class FakeUpdater final : public engine::PlatformPlugin {
 public:
  std::string status = "{}";
  std::string_view name() const override { return engine::UPDATER_PLUGIN_NAME; }
  bool has_operation(std::string_view) const override { return true; }
  engine::Json call(std::string_view operation, const engine::Json&) override {
    return operation == "status_json" ? engine::Json(status) : engine::Json(nullptr);
  }
};

// Builds the front end with the Lumen look already selected. A test calls open(), then
// show_home(), and only then home() and part(), because those two look the page up in the running
// front end.
class LumenHomeTest : public shell::testing::FrontEndFixture {
 public:
  LumenHomeTest() {
    view_.look = themes::LumenTheme::ID;
    view_.look_record = themes::LumenTheme::LOOK;
    auto sounds = std::make_unique<HomeSounds>();
    // The raw pointer is taken before the move, since components_ owns the sounds afterwards and
    // the tests still need to read the counters.
    sounds_ = sounds.get();
    components_.sound.install(std::move(sounds));
  }
  // The plugin registry is reached through free functions and is not part of the fixture, so a
  // plugin registered by one test would otherwise stay there for the next.
  ~LumenHomeTest() override { engine::unregister_platform_plugin(engine::UPDATER_PLUGIN_NAME); }

  // The front end with the Lumen home registered, as the game node makes it.
  void open() {
    FrontEndFixture::open();
    // The home is registered before any test calls show_home(), so the first page shown is already
    // the Lumen one.
    front_end_->add_themed_home(themes::lumen::build_lumen_home);
  }

  // Looks the page up afresh on each call, so a page shown again is found too. The result is null
  // when the page has no such child or the child is of another type.
  LumenHome* home() {
    return dynamic_cast<LumenHome*>(front_end_->frontend_page()->find_child("LumenHome", false));
  }
  template <class T = engine::Control>
  T* part(std::string_view name) {
    // Null when the name is missing or the part is not a T. The home itself is not checked, so a
    // Lumen page must be showing.
    return dynamic_cast<T*>(home()->find_child(name, false));
  }
  void frames(int count, double delta = kFrame) {
    for (int i = 0; i < count; ++i) tree_.process_frame(delta);
  }
  // Counts the "start" entries in the recorded commands. The landing test clears the record before
  // each case so that its wait begins at 0.
  int starts() const {
    int n = 0;
    for (const std::string& call : commands_.calls) n += call == "start" ? 1 : 0;
    return n;
  }
  // Frames of `delta` until the round is asked for; the heart's landing age then.
  double landing_when_started(double delta) {
    for (int i = 0; i < 200 && starts() == 0; ++i) frames(1, delta);
    return home() != nullptr ? home()->heart()->landing_age() : -1.0;
  }
  // Emits the signal directly instead of sending a pointer event, so the press reaches its
  // handlers even while the button is disabled. The second press in the landing test depends on
  // that.
  void press_play() { part<engine::BaseButton>("StartGame")->pressed.emit(); }

  HomeSounds* sounds_ = nullptr;
};

TEST_F(LumenHomeTest, ThePageReplacesTheDefaultHomeWithItsOwnParts) {
  open();
  front_end_->show_home();
  ASSERT_NE(home(), nullptr);
  EXPECT_EQ(front_end_->frontend_page()->find_child("ButterDrift", false), nullptr);
  EXPECT_EQ(home()->get_size(), engine::Vector2(720, 1280));
  struct Case {
    const char* name;
    engine::Rect2 rect;
  };
  // The rectangles are in the page's 720 x 1280 units. The page is laid out symmetrically: the
  // play button leaves 117 on both sides (117 + 486 + 117 = 720), the three tiles sit 186 apart
  // with 112 outside them, and the mosaic overhangs each edge by 16.
  const Case cases[] = {
      {"HomeMosaic", {{-16, 145}, {752, 644}}},   {"HomeWordmark", {{68, 107}, {584, 250}}},
      {"StartGame", {{117, 710}, {486, 132}}},    {"Highscores", {{112, 910}, {124, 124}}},
      {"Challenges", {{298, 910}, {124, 124}}},   {"Settings", {{484, 910}, {124, 124}}},
      {"HomeUpdates", {{251, 1120}, {218, 65}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(part(c.name), nullptr);
    EXPECT_EQ(part(c.name)->get_rect(), c.rect);
  }
  // The heart lies behind everything and idles until it lands.
  EXPECT_EQ(home()->get_child(0), home()->heart());
  EXPECT_FALSE(home()->heart()->is_processing());
  EXPECT_EQ(home()->heart()->get_mouse_filter(), engine::MouseFilter::Ignore);
  // The tiles show a glyph, no text; their caption is the tooltip, the name and the label.
  for (const char* name : {"Highscores", "Challenges", "Settings"}) {
    SCOPED_TRACE(name);
    auto* tile = part<engine::Button>(name);
    EXPECT_TRUE(tile->get_text().empty());
    EXPECT_FALSE(tile->get_tooltip_text().empty());
    EXPECT_EQ(tile->get_accessibility_name(), tile->get_tooltip_text());
    EXPECT_NE(tile->find_child("TileGlyph", false), nullptr);
  }
  // Parts are looked up by fixed node names, while the captions are the German texts the player
  // sees, so the two may differ.
  EXPECT_EQ(part<engine::Button>("Challenges")->get_tooltip_text(), "Erfolge");
  EXPECT_EQ(part<engine::Button>("StartGame")->get_text(), "Spielen");
  EXPECT_EQ(part<engine::Button>("HomeUpdates")->get_text(), "Updates");
  // Behind it the front end shows the Lumen home room.
  const auto& backdrop = front_end_->home_atmosphere()->get_material();
  ASSERT_NE(backdrop, nullptr);
  const auto* room = dynamic_cast<const engine::ShaderMaterial*>(backdrop.get());
  ASSERT_NE(room, nullptr);
  // Compares the shader and not the material, so the room may have a material of its own with its
  // own parameters.
  EXPECT_EQ(room->get_shader(), themes::LumenArt::home_background_shader());
}

TEST_F(LumenHomeTest, ButtonsWearTheWarmAndTheDarkSkins) {
  open();
  front_end_->show_home();
  struct Case {
    const char* name;
    engine::Color hover;
    engine::Color pressed;
    engine::Color ink;
  };
  const Case cases[] = {{"StartGame", {0.973f, 0.870f, 0.693f}, {0.756f, 0.664f, 0.505f},
                         engine::Color::hex_rgb(0x302219)},
                        {"Settings", {0.239f, 0.239f, 0.249f}, {0.098f, 0.098f, 0.107f},
                         LumenHome::INK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::ButtonStyles& styles = part<engine::Button>(c.name)->styles();
    // Gives null for a style that is not a flat box, which the assertion below turns into a
    // failure before the fill is read.
    const auto box = [](const std::shared_ptr<engine::StyleBox>& s) {
      return dynamic_cast<const engine::StyleBoxFlat*>(s.get());
    };
    // A disabled button is expected to wear the pressed fill. All five buttons are disabled while
    // the heart lands, so this is the skin they show then.
    for (const auto& [style, fill] :
         {std::pair{styles.hover, c.hover}, {styles.pressed, c.pressed}, {styles.disabled, c.pressed}}) {
      ASSERT_NE(box(style), nullptr);
      EXPECT_NEAR(box(style)->bg_color.r, fill.r, 0.001f);
      EXPECT_NEAR(box(style)->bg_color.g, fill.g, 0.001f);
      EXPECT_NEAR(box(style)->bg_color.b, fill.b, 0.001f);
      EXPECT_FLOAT_EQ(box(style)->corner_radius[0], 23.0f);
      EXPECT_FLOAT_EQ(box(style)->border_width[0], 2.0f);
    }
    EXPECT_EQ(styles.font_disabled_color, c.ink);
    EXPECT_EQ(styles.font_hover_color, c.ink);
  }
  // A press ticks first.
  part<engine::BaseButton>("HomeUpdates")->pressed.emit();
  EXPECT_EQ(sounds_->ticks, 1);
}

TEST_F(LumenHomeTest, ABestOfZeroShowsZeroWithTheCrownToItsLeft) {
  open();
  front_end_->show_home();
  auto* score = part<engine::Label>("HomeBestScore");
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->get_text(), "0");
  // The label is centred on the page, 172 + 376 / 2 = 360, but it is much wider than its single
  // digit, so the crown has to be placed by the drawn text and not by this rectangle.
  EXPECT_EQ(score->get_rect(), engine::Rect2(172, 620, 376, 58));
  auto* crown = part<shell::MinimalIcon>("HomeCrown");
  ASSERT_NE(crown, nullptr);
  EXPECT_EQ(crown->get_size(), engine::Vector2(39, 44));
  EXPECT_EQ(crown->get_position().y, 625.0f);
  EXPECT_EQ(crown->tint(), LumenHome::MUTED);
  // Its right edge 18 units left of the number's left edge, the number centred on 360.
  const float right = crown->get_position().x + 39.0f;
  // With a number w wide, the crown's right edge lies at 360 - w / 2 - 18. The two bounds, 342 and
  // 312, accept any w between 0 and 60, so the test does not rest on the exact width of the digit.
  EXPECT_LT(right, 360.0f - 18.0f);
  EXPECT_GT(right, 360.0f - 18.0f - 30.0f);
}

TEST_F(LumenHomeTest, TheHeartGlowsOnACopyOfItsMaterial) {
  open();
  const auto& shared = themes::LumenArt::heart_material();
  const engine::ShaderValue* before = shared->get_shader_parameter("glow");
  // Keeps a copy of the value, because the pointer leads into the shared material and would show a
  // changed value on both sides of the comparison. A parameter that was unset before must still be
  // unset afterwards.
  const std::optional<engine::ShaderValue> kept =
      before != nullptr ? std::optional(*before) : std::nullopt;
  front_end_->show_home();
  HomeHeart* heart = home()->heart();
  EXPECT_NE(heart->paint(), shared);
  EXPECT_FLOAT_EQ(std::get<float>(*heart->paint()->get_shader_parameter("glow")), 1.88f);
  EXPECT_TRUE(std::get<bool>(*heart->paint()->get_shader_parameter("all_lamps")));
  EXPECT_FLOAT_EQ(std::get<float>(*heart->paint()->get_shader_parameter("breathing")), 0.10f);
  const engine::ShaderValue* after = shared->get_shader_parameter("glow");
  EXPECT_EQ(after != nullptr, kept.has_value());
  if (after != nullptr && kept) {
    EXPECT_EQ(*after, *kept);
  }
}

// Checks the launch curves as plain functions of the age, with no page open. The spread opens to 9
// at 0.075, overshoots to -1.7 at 0.17, the moment of impact in normal motion, and is back at rest
// by 0.31. The value at 0.13 fits a smoothstep between those two: t = 0.055 / 0.095 = 0.579 eases
// to 0.617, and 9 - 10.7 * 0.617 is about 2.39.
TEST_F(LumenHomeTest, ThePoseOfTheLaunch) {
  struct Case {
    double age;
    float spread;
    float glow;
  };
  const Case cases[] = {{0.0, 0.0f, 0.0f},    {0.075, 9.0f, 0.0f}, {0.13, 2.393f, 0.0f},
                        {0.17, -1.7f, 0.51f}, {0.31, 0.0f, 0.0f},  {0.5, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    EXPECT_NEAR(HomeHeart::launch_spread(c.age), c.spread, 0.01f);
    EXPECT_NEAR(HomeHeart::launch_glow(c.age), c.glow, 0.001f);
  }
}

TEST_F(LumenHomeTest, PlayLandsTheHeartWhoseImpactComesOnceBeforeTheRoundStarts) {
  struct Case {
    const char* name;
    bool reduced;
    double delta;
    double impact;
    double start;
  };
  const Case cases[] = {{"normal motion", false, 0.01, 0.17, 0.29},
                        {"reduced motion", true, 0.01, 0.10, 0.14},
                        {"stalled frames", false, 0.3, 0.20, 0.30}};
  // (With 0.3 s frames the heart moves 0.05 s a frame: the impact at 0.20, the wait met at 0.30.)
  open();
  // All cases run on one front end, so each sets the motion preference before show_home() and
  // clears what the last one recorded. The heart is fetched again each time and must begin with no
  // impacts of its own, since one is expected per case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_.reduced = c.reduced;
    commands_.calls.clear();
    sounds_->impacts = 0;
    front_end_->show_home();
    HomeHeart* heart = home()->heart();
    EXPECT_FLOAT_EQ(std::get<float>(*heart->paint()->get_shader_parameter("breathing")),
                    c.reduced ? 0.0f : 0.10f);
    press_play();
    // A second press finds the shell busy and the buttons disabled: no new landing.
    frames(1, c.delta);
    const double landed = heart->landing_age();
    press_play();
    // No frame runs between the two readings, so an exact match shows that the second press did
    // not restart the landing.
    EXPECT_EQ(heart->landing_age(), landed);
    for (const char* name : {"StartGame", "Highscores", "Challenges", "Settings", "HomeUpdates"}) {
      EXPECT_TRUE(part<engine::BaseButton>(name)->is_disabled()) << name;
    }
    // A long frame moves the heart by 0.05 s.
    if (c.delta > 0.05) {
      EXPECT_DOUBLE_EQ(landed, 0.05);
    }
    double impact_at = -1.0;
    // The age limit ends the wait if the round is never asked for, and the count of starts below
    // then fails.
    while (starts() == 0 && heart->landing_age() < 1.0) {
      frames(1, c.delta);
      // The age is read after the frame in which the sound came, so it can lie up to one frame
      // past the true impact. The tolerance of 0.011 covers one frame of 0.01 s, and the stalled
      // case already expects the rounded-up 0.20.
      if (impact_at < 0.0 && sounds_->impacts > 0) impact_at = heart->landing_age();
    }
    EXPECT_EQ(sounds_->impacts, 1);
    EXPECT_EQ(heart->impacts(), 1);
    EXPECT_NEAR(impact_at, c.impact, 0.011);
    // The front end's wait sees the age on the frame after the heart reached it.
    EXPECT_EQ(starts(), 1);
    // Two steps of the heart's own clock are allowed past the expected start. At 0.01 s a frame
    // that accepts 0.29 to 0.31, and for the stalled frames, capped at 0.05, it accepts 0.30 to
    // 0.40.
    const double step = std::min(c.delta, HomeHeart::STEP_CAP);
    EXPECT_GE(heart->landing_age(), c.start - 1e-9);
    EXPECT_LE(heart->landing_age(), c.start + 2 * step + 1e-9);
    // Under reduced motion the heart's launch parameters stay unwritten.
    EXPECT_EQ(heart->paint()->get_shader_parameter("launch_spread") == nullptr, c.reduced);
    // Frees the shell for the next case, whose press would otherwise be turned away like the
    // second press above.
    view_.busy = false;
  }
}

TEST_F(LumenHomeTest, TheBadgeFollowsTheUpdatesPluginAndNeverShowsWithoutOne) {
  open();
  front_end_->show_home();
  auto* badge = home()->get_node_as<engine::Control>("Settings/UpdateBadge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->get_rect(), engine::Rect2(92, 10, 19, 19));
  // One second without a plugin, long enough for a poll to have run. The plugin is registered only
  // after that, so the page has to notice one that appears while it is already showing.
  frames(60);
  EXPECT_FALSE(badge->is_visible());
  auto plugin = std::make_shared<FakeUpdater>();
  engine::register_platform_plugin(plugin);
  // Either available or ready is enough to show the badge, and a field that is missing counts as
  // false. The expected state flips at every step, so a badge that stopped following the plugin
  // would fail at the next one.
  const struct {
    const char* status;
    bool shown;
  } steps[] = {{R"({"available":true})", true},
               {R"({"available":false,"ready":false})", false},
               {R"({"ready":true,"version":"2.0"})", true},
               {"{}", false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.status);
    plugin->status = step.status;
    // 31 frames of 1/60 s make about 0.517 s, one frame more than the half second between polls,
    // so at least one poll sees the new status.
    frames(31);  // a poll every half second
    EXPECT_EQ(badge->is_visible(), step.shown);
  }
}

}  // namespace
