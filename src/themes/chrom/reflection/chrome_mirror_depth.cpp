#include "themes/chrom/reflection/chrome_mirror_depth.hpp"

#include <string>

namespace themes {

ChromeMirrorDepth::ChromeMirrorDepth(int depth) : depth_(depth) {
  set_name("ChromeMirrorDepth" + std::to_string(depth));
  // The depth materials blur by sampling coarser mip levels, as the atmosphere's own layers do.
  set_texture_filter(engine::TextureFilter::LinearMipmap);
}

void ChromeMirrorDepth::_draw() {
  if (source_) source_(*this, depth_);
}

}  // namespace themes
