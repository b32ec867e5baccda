/*
 * Maps a look id to its heart colour, mostly fixed values, with the displayed record or the pencil
 * style deciding where a look has variants.
 */
#include "themes/catalog/score_heart_tint.hpp"

#include "themes/bleistift/pen_style.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace themes {

Color score_heart_tint(int look_id, const BoardLook& look, int pencil_style) {
  switch (look_id) {
    case DEFAULT_LOOK_ID:
      return look.toybox ? rgb(0xDB8713) : rgb(0xECA521);
    case PorcelainTheme::ID:
      return rgb(0xD72D80);
    case ApricotTheme::ID:
      return look.aqua ? rgb(0x0798AF) : rgb(0xEF4769);
    case PlushTheme::ID:
      return rgb(0xCC4494);
    case OpalTheme::ID:
      // Both Opal variants share one id, so the merged record's name tells them apart.
      return look.name == *OpalTheme::ALTERNATE.name ? rgb(0x8061D8) : rgb(0x22C4AF);
    case ChromeTheme::ID:
      return rgb(0x9DB3CD);
    case HoloTheme::ID:
      return rgb(0xA253DA);
    case GlitchTheme::ID:
      return rgb(0x8261ED);
    case WaterTheme::ID:
      return rgb(0x04C5BD);
    case LumenTheme::ID:
      return LumenTheme::LOOK.accent;
    case ReliefTheme::ID:
      return rgb(0xEC6316);
    case ClayTheme::ID:
      return rgb(0xEF408B);
    case VezodarerTheme::ID:
      return rgb(0xFF3D82);
    case CeramicTheme::ID:
      // Takes the last palette entry; the accent stands in for an empty palette, where size() - 1
      // would be -1.
      return look.palette.empty() ? look.accent : look.palette[look.palette.size() - 1];
    case PaperTheme::ID:
      return is_pen(pencil_style) ? rgb(0x172AA8) : rgb(0x2E2925);
    default:
      // Neon and Retro: the current look's accent.
      return look.accent;
  }
}

}  // namespace themes
