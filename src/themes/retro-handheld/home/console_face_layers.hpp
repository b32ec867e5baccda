#pragma once
// The console face under the home page's best score and buttons: the handheld's face, its lit
// LCD pixels, the logo, the three gems and the score crown, back to front on the design space.
// Only the page's backdrop moves on it (in the rounded corners), so where its pictures allow
// it is laid as one still face (StillConsoleFace): the face's body over the whole screen,
// opaque, then the backdrop again in the windows the face leaves (HomeStageWindows, each row
// in the program the backdrop itself draws it in), the face's corners and its lit pixels. The
// five pictures as they are stand by, shown whenever that cannot hold (no backdrop under the
// page to show through, a turned page).

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/simple_controls.hpp"

namespace shell {
class HomeAtmosphere;
}

namespace themes::retro {

class RetroHome;
class TexelPartsRect;
class HomeStageWindows;

inline constexpr std::string_view FACE_KEY = "00_console_face";
inline constexpr std::string_view LIT_PIXELS_KEY = "09_optional_pixels";
inline constexpr std::string_view STILL_FACE_NAME = "StillFace";
inline constexpr std::string_view FACE_CORNERS_NAME = "StillFaceCorners";
inline constexpr std::string_view STILL_LIT_NAME = "StillLitPixels";
inline constexpr std::string_view FULL_WINDOWS_NAME = "StageWindowsInFull";

struct StillFaceNodes {
  TexelPartsRect* body = nullptr;  // over the whole screen
  HomeStageWindows* windows = nullptr;       // in the backdrop's band-free program
  HomeStageWindows* full_windows = nullptr;  // in its own, below the band-free rows
  TexelPartsRect* corners = nullptr;
  TexelPartsRect* lit = nullptr;
  std::vector<engine::TextureRect*> plain;  // the five pictures, back to front
  std::vector<engine::Rect2> body_texels;   // where the face is opaque through and through
};

// Lays the five pictures into `home` and, where they allow (and `still`), the still face beside
// them, which then stands hidden until shown_on().
std::optional<StillFaceNodes> add_console_face(RetroHome& home, bool still = true);

// Each frame: the still face over `stage` (the backdrop under the page, or none) on a screen of
// `viewport` pixels, when it can show what the five pictures show; else the five pictures.
// True while the still face shows.
bool show_still_face(StillFaceNodes& nodes, const shell::HomeAtmosphere* stage,
                     engine::Vector2 viewport);

}  // namespace themes::retro
