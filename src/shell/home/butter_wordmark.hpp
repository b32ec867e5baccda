#pragma once
// The home page's wordmark image: a 1024 x 468 RGBA PNG as standard Base64 text, drawn at build
// time (tools/asset-gen, wordmark module) with dark outline strokes, a light face and coral-red
// dots, as the wordmark recolouring expects. Decode it once per process.

#include <string_view>

namespace shell {

extern const std::string_view BUTTER_WORDMARK_PNG;

}  // namespace shell
