#pragma once
// The default home page, built from nothing every time it is shown, in the current look:
//
//   ButterDrift     drifting tiles behind everything (not in the pencil look)
//   HomeWordmark    (60, 26) 600 x 270, recoloured to the look
//   HomeMosaic      (96, 324) 528 x 280, the three-block heart
//   HomeBest        (140, 623) 440 x 60, crown and best score
//   StartGame       (86, 724) 548 x 214, the play button (no text, a play glyph)
//   Highscores, Challenges, Settings   154 x 154 cards at y 972
//   HomeUpdates     (249, 1149) 222 x 62, "Updates"
//
// Pressing play lands the heart, whose impact sounds, vibrates and pulses the button, and the
// round is asked for once the landing has run.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/button.hpp"
#include "engine/render/control.hpp"
#include "engine/render/texture.hpp"
#include "game/style/ui_tokens.hpp"
#include "play/components.hpp"
#include "play/play_view.hpp"
#include "play/shell_commands.hpp"
#include "shell/home/butter_skin.hpp"
#include "shell/kit/button_glyphs.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"

namespace shell {

inline constexpr std::string_view BUILT_IN_BRAND_NAME = "Plinvor";
inline constexpr int HOME_IMPACT_HAPTIC_MS = 15;
inline constexpr float HOME_IMPACT_PULSE = 0.975f;

// The brand name: `game_name` without surrounding blanks, the built-in name when that is empty.
std::string brand_name(std::string_view game_name);

// The pencil look's drawn home art that the front end hands in: the drawn wordmark of the pencil
// style (the heart is the mosaic's own).
struct PencilHomeArt {
  std::function<std::shared_ptr<engine::Texture>(int style)> wordmark;
};

struct HomeServices;

// The home-page seam: a look that brings a home page of its own (plush, retro, Lumen) builds it
// into the emptied page and answers true; the default page is built otherwise.
using ThemedHome = std::function<bool(const HomeServices& services)>;

// What the home page needs of the front end around it.
struct HomeServices {
  const play::PlayView* view = nullptr;
  play::ShellCommands* shell = nullptr;
  play::Components* components = nullptr;
  engine::Control* page = nullptr;  // the front-end page, emptied for the route "home"
  ButtonKit buttons;
  GlyphPlace glyphs;
  LabelPlace labels;
  SkinPlace skin;
  std::string game_name;
  PencilHomeArt pencil;
  // The looks' own home pages that the game node added to the front end; empty: the default.
  ThemedHome themed_home;
  // The card and updates actions (the pages they open).
  std::function<void()> show_highscores;
  std::function<void()> show_challenges;
  std::function<void()> show_settings;
  std::function<void()> show_updates;
  // Whether an update is available or ready; desktop builds have no updates plugin.
  std::function<bool()> update_ready;
  // `_refresh_updates`: the front end's own refresh, which shows the badge of whichever home
  // page is up.
  std::function<void()> refresh_updates;
  // The play action of every home page with a heart.
  std::function<void(engine::Control* home)> request_home_start;
  std::function<void()> layout;
};

// Styles a home button: the look's interface colours (primary: button fill and ink, else card
// and ink), the focus tint in that ink at radius 24, every text state in that ink, and the
// surface skin in the fill colour.
void home_button_style(engine::Button& button, const SkinPlace& place, bool primary = false,
                       float surface_radius = 32.0f);

// `_build_home_identity`: builds the default home page into the emptied page.
void build_home_identity(const HomeServices& services);

// `_home_heart_impact`: the landing heart's impact. The sound unless muted (the sound seam
// decides how), a 15 ms vibration, and, unless reduced motion, a pulse of `button` (the page's
// `StartGame` when none is given).
void home_heart_impact(const play::PlayView& view, play::Components& components,
                       engine::Control* page, engine::Control* button = nullptr);

}  // namespace shell
