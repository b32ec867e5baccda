#pragma once
// The clay relief image of the clay materials: a grey 512 x 910 RGB PNG of smeared clay as
// standard Base64 text, drawn at build time (tools/asset-gen, clay view module). It does not
// tile; the clay programs stretch it once across the view and read its red channel.

#include <string_view>

namespace themes {

extern const std::string_view CLAY_RELIEF_PNG;

}  // namespace themes
