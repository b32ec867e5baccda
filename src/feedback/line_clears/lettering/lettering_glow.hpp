#pragma once
// The soft light of the clear lettering: a 168 x 168 white radial gradient reaching its rim at
// half the width, opacity 1, 0.58, 0.16 and 0 at 0, 23, 58 and 100 % of the radius. Every halo,
// spark and soft spot of the effects is this texture drawn stretched and tinted.

#include <memory>

#include "engine/render/texture.hpp"

namespace line_clears {

inline constexpr int GLOW_SIZE = 168;

// Made once and shared.
std::shared_ptr<engine::Texture> lettering_glow();
// The same gradient at `size` x `size` texels (a new texture each call).
std::shared_ptr<engine::Texture> make_lettering_glow(int size);

}  // namespace line_clears
