/*
 * Ties each generator's name to its generate function and its asset list in one constant table.
 * The rows hold functions rather than results, so nothing is drawn until a caller invokes one. A
 * generator needs its header included here and a row in the table to be listed by the command
 * line's --list.
 */
#include "clay/clay.hpp"
#include "clay_meshes/clay_meshes.hpp"
#include "core/module.hpp"
#include "lcd_font/lcd_font.hpp"
#include "lettering/lettering.hpp"
#include "pencil/pencil.hpp"
#include "plush/plush.hpp"
#include "retro/retro.hpp"
#include "sound/sound_module.hpp"
#include "toybox/toybox.hpp"
#include "wordmark/wordmark.hpp"

namespace assetgen {
namespace {

// Slowest first, so the worker threads finish together.
constexpr Module kModules[] = {
    {"plush", generate_plush, plush_assets},
    {"pencil", generate_pencil, pencil_assets},
    {"clay-menu", generate_clay_menu, clay_menu_assets},
    {"clay-view", generate_clay_view, clay_view_assets},
    {"clay-meshes", generate_clay_meshes, clay_meshes_assets},
    {"toybox", generate_toybox, toybox_assets},
    {"lettering", generate_lettering, lettering_assets},
    {"retro-home", generate_retro_home, retro_home_assets},
    {"retro", generate_retro, retro_assets},
    {"sound", generate_sounds, sound_assets},
    {"wordmark", generate_wordmark, wordmark_assets},
    {"lcd-font", generate_lcd_font, lcd_font_assets},
};

}  // namespace

// The span views a table with static storage, so it stays valid for the whole run and callers may
// keep it.
std::span<const Module> modules() {
  return kModules;
}

}  // namespace assetgen
