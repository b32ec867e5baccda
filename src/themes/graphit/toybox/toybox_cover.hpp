#pragma once
// The toybox playroom over a whole page that stands still (the home page). Once it has been
// shown a few frames unchanged it is drawn once into a picture of its screen pixels, which
// later frames copy texel for pixel instead of reading the playroom's art again: a linear read
// of a full-screen picture costs the software rasteriser about as much as all the rest of the
// page. Drawn as a ToyboxBackdrop until then, and again whenever its size or place changes.

#include <memory>

#include "themes/graphit/toybox/toybox_backdrop.hpp"

namespace themes::toybox {

class StillPicture;

class ToyboxCover : public ToyboxBackdrop {
 public:
  ToyboxCover();
  ~ToyboxCover() override;

  // The picture standing for it (for tests and tools).
  const StillPicture& still_picture() const { return *still_; }

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  engine::Node2D* holder_ = nullptr;
  ToyboxBackdrop* copy_ = nullptr;
  std::unique_ptr<StillPicture> still_;
  bool drawn_as_picture_ = false;
};

}  // namespace themes::toybox
