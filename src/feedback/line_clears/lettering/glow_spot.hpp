#pragma once
// A soft spot of the chain: the lettering glow stretched over a rectangle of `size` centred on
// `center`, in `tone` at `opacity` (the tone's own alpha is not used); nothing at opacity 0.
// The glow is round and clear past its rim, so a large spot draws only a 16-gon round the rim:
// the rectangle's corners cost a fifth of its pixels and add nothing. Each pixel inside reads
// the texel it read over the rectangle. Small spots stay rectangles (fewer triangles to set up).

#include <memory>
#include <vector>

#include "engine/render/canvas_item.hpp"

namespace line_clears {

// The drawn part of a glow `texels` wide, in the texture's normalised coordinates: a 16-gon
// whose edges clear the rim by the reach of a linear read (a texel's diagonal), cut to the unit
// square. Convex, counter-clockwise in y-down coordinates.
std::vector<engine::Vector2> glow_spot_outline(int texels);

void draw_glow_spot(engine::CanvasItem& item, const std::shared_ptr<engine::Texture>& glow,
                    engine::Vector2 center, engine::Vector2 size, engine::Color tone,
                    float opacity);

// The lettering glow's falloff (make_lettering_glow) as flat-coloured rings without the texture:
// a centre and three rings of GLOW_RING_SIDES corners at its stops, the alpha running linearly
// between them as the glow's does along every ray (within four levels at full opacity where
// the rings' chords sag between their corners).
// A pixel of it costs the rasteriser far less than one of a texture read: the way for the
// largest spots, whose pixels outweigh the rings' triangles.
inline constexpr int GLOW_RING_SIDES = 16;
void draw_glow_rings(engine::CanvasItem& item, engine::Vector2 center, engine::Vector2 size,
                     engine::Color tone, float opacity);

}  // namespace line_clears
