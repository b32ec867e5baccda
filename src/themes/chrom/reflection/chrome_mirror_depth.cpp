#include "themes/chrom/reflection/chrome_mirror_depth.hpp"

#include <string>

namespace themes {

ChromeMirrorDepth::ChromeMirrorDepth(int depth) : depth_(depth) {
  set_name("ChromeMirrorDepth" + std::to_string(depth));
}

void ChromeMirrorDepth::_draw() {
  if (source_) source_(*this, depth_);
}

}  // namespace themes
