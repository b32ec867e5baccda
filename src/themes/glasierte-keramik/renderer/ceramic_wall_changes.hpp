#pragma once
// Where a change of the glazed wall's parameters can show. A lift and a drop move the clarity
// band, which changes only the rows the band covers before and after; the still picture of the
// wall (StillBackdropPicture) keeps standing for the rest. A change of the board's silhouette or
// cover (the frame's burst) is left to the whole wall: those rows reach round the board's hole,
// and drawing them round the picture had the rasteriser compile a variant of the wall's program
// (some 12 ms on the frame it first happened) that costs more than the frames save. Pure logic,
// no drawing; it follows the wall's shader (res/themes/glasierte-keramik/background).

#include <map>
#include <optional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/shader_material.hpp"

namespace themes {

using CeramicWallParameters = std::map<std::string, engine::ShaderValue, std::less<>>;

// The screen rows (from x to y, in pixels of a screen `viewport` big) outside which the wall
// at `to_screen` draws the same pixels with `after` as with `before`, empty when no pixel can
// change; nullopt when the change is one this leaves to the whole wall (anything but the band).
std::optional<engine::Vector2> ceramic_wall_changed_rows(const CeramicWallParameters& before,
                                                         const CeramicWallParameters& after,
                                                         const engine::Transform2D& to_screen,
                                                         engine::Vector2i viewport);

}  // namespace themes
