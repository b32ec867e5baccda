#pragma once
// The look catalog: the sixteen looks in their stored order, their voices, and the display form
// of a record. Look ids are written to the records file, so the order never changes.

#include <array>

#include "themes/apricot/theme.hpp"
#include "themes/bleistift/theme.hpp"
#include "themes/chrom/theme.hpp"
#include "themes/glasierte-keramik/theme.hpp"
#include "themes/glitch/theme.hpp"
#include "themes/graphit/theme.hpp"
#include "themes/holo/theme.hpp"
#include "themes/lumen/art.hpp"
#include "themes/neon/theme.hpp"
#include "themes/opal/theme.hpp"
#include "themes/pluesch/theme.hpp"
#include "themes/porzellan/theme.hpp"
#include "themes/relief/theme.hpp"
#include "themes/retro-handheld/theme.hpp"
#include "themes/shared/board_look.hpp"
#include "themes/vezodarer/theme.hpp"
#include "themes/wasser/theme.hpp"
#include "themes/zudev/theme.hpp"

namespace themes {

inline constexpr int LOOK_COUNT = 16;
inline constexpr int DEFAULT_LOOK_ID = -1;
inline constexpr int NEON_THEME = NeonTheme::ID;
inline constexpr int CLAY_THEME = ClayTheme::ID;
inline constexpr int BUTTER_THEME = VezodarerTheme::ID;
inline constexpr int CERAMIC_THEME = CeramicTheme::ID;
inline constexpr int PENCIL_THEME = PaperTheme::ID;

// Every look id in catalog order: the default look, then the catalog positions.
inline constexpr std::array<int, LOOK_COUNT + 1> LOOK_IDS{-1, 0, 1,  2,  3,  4,  5,  6, 7,
                                                          8,  9, 10, 11, 12, 13, 14, 15};

inline constexpr std::array<BoardLook, LOOK_COUNT> BOARD_LOOKS{
    PorcelainTheme::LOOK, NeonTheme::LOOK,    ApricotTheme::LOOK, PlushTheme::LOOK,
    OpalTheme::LOOK,      ChromeTheme::LOOK,  HoloTheme::LOOK,    GlitchTheme::LOOK,
    WaterTheme::LOOK,     LumenTheme::LOOK,   ReliefTheme::LOOK,  ClayTheme::LOOK,
    VezodarerTheme::LOOK, CeramicTheme::LOOK, PaperTheme::LOOK,   RetroTheme::LOOK};

// Voice number per catalog id; the default look's voice 0 is the caller's.
inline constexpr std::array<int, LOOK_COUNT> DEFAULT_SOUND_IDS{1, 3, 4,  2,  5, 6, 7,  8,
                                                               9, 0, 10, 11, 2, 1, 10, 0};

inline constexpr const BoardLook& DEFAULT_BOARD_LOOK = GraphiteTheme::LOOK;
inline constexpr const BoardLook& DARK_GRAPHITE_LOOK = GraphiteTheme::DARK;
inline constexpr const std::array<BoardLookPatch, 4>& NEON_VARIANTS = NeonTheme::VARIANTS;
inline constexpr const std::array<ClayVariant, 1>& CLAY_VARIANTS = ClayTheme::VARIANTS;

// The voice a look plays with: its catalog entry, 0 for the default look.
constexpr int look_voice(int look_id) {
  if (look_id < 0 || look_id >= LOOK_COUNT) return 0;
  return DEFAULT_SOUND_IDS[static_cast<std::size_t>(look_id)];
}

// `ThemeCatalog`.
struct ThemeCatalog {
  // A more saturated, brighter colour of the same hue and alpha.
  static Color vivid(Color color, float minimum = 0.82f);
  // The display form of a record whose variant is already merged; `source` stays untouched.
  static BoardLook resolve(int index, const BoardLook& source);
};

}  // namespace themes
