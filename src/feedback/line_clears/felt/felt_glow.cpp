/*
 * The static local builds the glow on the first call, so nothing is made at program start.
 */
#include "feedback/line_clears/felt/felt_glow.hpp"

#include "feedback/line_clears/lettering/lettering_glow.hpp"

namespace line_clears::felt {

std::shared_ptr<engine::Texture> felt_glow() {
  static const std::shared_ptr<engine::Texture> glow = make_lettering_glow(FELT_GLOW_SIZE);
  return glow;
}

}  // namespace line_clears::felt
