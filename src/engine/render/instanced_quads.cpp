/*
 * Stores per-instance data for a batch of quads in one flat float array, already in the layout to
 * be uploaded. Changes to that array raise a version number and report a canvas change, so a
 * reader can tell from the version whether its copy is stale.
 */
#include "engine/render/instanced_quads.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {

void InstancedQuads::set_instance_count(int count) {
  count_ = std::max(0, count);
  buffer_.assign(static_cast<std::size_t>(count_) * kFloatsPerInstance, 0.0f);
  for (int i = 0; i < count_; ++i) {
    float* d = at(i);
    d[0] = 1;                               // x axis x
    d[5] = 1;                               // y axis y
    for (int c = 8; c < 12; ++c) d[c] = 1;  // white
  }
  ++version_;
  note_canvas_change();
}

void InstancedQuads::set_visible_instance_count(int count) {
  if (count == visible_) return;
  visible_ = count;
  // The version stays as it is, since the stored floats have not changed.
  note_canvas_change();
}

int InstancedQuads::drawn_instance_count() const {
  return visible_ < 0 ? count_ : std::min(visible_, count_);
}

// Returns an instance's floats for writing, or null after logging an error, which makes the
// setters do nothing. The version rises on each successful call, so use it only to write.
float* InstancedQuads::at(int index) {
  if (index < 0 || index >= count_) {
    push_error("Instance index out of range", std::to_string(index));
    return nullptr;
  }
  ++version_;
  note_canvas_change();
  return buffer_.data() + static_cast<std::size_t>(index) * kFloatsPerInstance;
}

void InstancedQuads::set_instance_transform(int index, const Transform2D& t) {
  if (float* d = at(index)) {
    // The transform is stored by rows: moving by (5, 7) puts 5 in slot 3 and 7 in slot 7.
    d[0] = t.x.x;
    d[1] = t.y.x;
    d[2] = 0;
    d[3] = t.origin.x;
    d[4] = t.x.y;
    d[5] = t.y.y;
    d[6] = 0;
    d[7] = t.origin.y;
  }
}

void InstancedQuads::set_instance_color(int index, Color c) {
  if (float* d = at(index)) {
    d[8] = c.r;
    d[9] = c.g;
    d[10] = c.b;
    d[11] = c.a;
  }
}

void InstancedQuads::set_instance_custom_data(int index, Color c) {
  if (float* d = at(index)) {
    d[12] = c.r;
    d[13] = c.g;
    d[14] = c.b;
    d[15] = c.a;
  }
}

void InstancedQuads::set_instance_buffer(std::span<const float> data) {
  // A shorter span updates only the leading instances and leaves the rest as they were.
  const std::size_t n = std::min(data.size(), buffer_.size());
  // A pool at rest hands over the same numbers every frame: no change, no frame to draw.
  if (std::equal(data.begin(), data.begin() + std::ptrdiff_t(n), buffer_.begin())) return;
  std::copy_n(data.begin(), n, buffer_.begin());
  ++version_;
  note_canvas_change();
}

}  // namespace engine
