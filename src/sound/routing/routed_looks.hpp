#pragma once

// The looks whose sounds the routing treats apart, named once for its sources.

#include "themes/catalog/theme_catalog.hpp"

namespace sound::routed_looks {

inline constexpr int LUMEN = themes::LumenTheme::ID;
inline constexpr int RETRO = themes::RetroTheme::ID;
inline constexpr int PENCIL = themes::PaperTheme::ID;
inline constexpr int CLAY = themes::ClayTheme::ID;
inline constexpr int CERAMIC = themes::CeramicTheme::ID;
inline constexpr int GLITCH = themes::GlitchTheme::ID;
inline constexpr int WATER = themes::WaterTheme::ID;

}  // namespace sound::routed_looks
