#include "themes/catalog/stage_plan.hpp"

#include <algorithm>

#include "themes/catalog/theme_catalog.hpp"

namespace themes {

bool has_textured_board(int look_id, const BoardLook& look) {
  return look_id == RetroTheme::ID || look.plush || look.toybox;
}

bool stage_backdrop_visible(int look_id, const BoardLook& look) {
  return !look.relief && !has_textured_board(look_id, look);
}

bool board_frame_transparent(int look_id, const BoardLook& look) {
  // The clay wall sculpts the board's well and the cells' hollows itself; an opaque frame
  // would hide them and leave the empty cells invisible.
  return look.water || look.clay || look_id == PaperTheme::ID || has_textured_board(look_id, look);
}

StageBackdrop stage_backdrop_kind(int look_id, const BoardLook& look) {
  if (!stage_backdrop_visible(look_id, look)) return StageBackdrop::Hidden;
  if (look_id == PaperTheme::ID) return StageBackdrop::PencilPaper;
  if (look_id == LumenTheme::ID) return StageBackdrop::Lumen;
  if (look_id == CeramicTheme::ID) return StageBackdrop::Ceramic;
  return StageBackdrop::Living;
}

LivingMaterial living_material(int look_id) {
  switch (look_id) {
    case NeonTheme::ID:
      return LivingMaterial::Neon;
    case ApricotTheme::ID:
      return LivingMaterial::Apricot;
    case HoloTheme::ID:
      return LivingMaterial::Holo;
    case WaterTheme::ID:
      return LivingMaterial::Water;
    case LumenTheme::ID:
      return LivingMaterial::Lumen;
    case ReliefTheme::ID:
      return LivingMaterial::Relief;
    case ClayTheme::ID:
      return LivingMaterial::Clay;
    case VezodarerTheme::ID:
      return LivingMaterial::Vezodarer;
    case CeramicTheme::ID:
      return LivingMaterial::Ceramic;
    default:
      return LivingMaterial::Shared;
  }
}

LivingParams living_params(int look_id) {
  LivingParams p;
  const bool chrome = look_id == ChromeTheme::ID;
  const bool holo = look_id == HoloTheme::ID;
  p.lux_clock = look_id == WaterTheme::ID || holo || chrome;
  p.reflection_energy = holo || chrome;
  // The looks that tint the shared stage shader (and Neon's own) with the blended colours.
  const bool tinted = look_id == DEFAULT_LOOK_ID || look_id == PorcelainTheme::ID ||
                      look_id == NeonTheme::ID || look_id == OpalTheme::ID || chrome ||
                      look_id == GlitchTheme::ID || look_id == VezodarerTheme::ID;
  // The clay wall takes the same values a second time; it declares neither accent nor theme.
  const bool clay = look_id == ClayTheme::ID;
  p.extent = tinted || clay || look_id == ApricotTheme::ID;
  p.blended_tints = tinted || clay;
  p.accent = tinted || clay;
  p.theme = (tinted && look_id != NeonTheme::ID) || clay;
  p.light_board = look_id == NeonTheme::ID;
  p.graphite_light = look_id == DEFAULT_LOOK_ID;
  p.own_tints = look_id == ApricotTheme::ID || holo;
  p.cool = look_id == ApricotTheme::ID;
  p.hand = holo;
  p.impulses = look_id == NeonTheme::ID || look_id == ApricotTheme::ID;
  return p;
}

double advance_ambient_clock(double clock, double delta, float heat, bool moving) {
  if (!moving) return clock;
  const double step = std::clamp(delta, 0.0, 0.1);
  return clock + step * (1.0 + 2.6 * double(heat) * double(heat));
}

}  // namespace themes
