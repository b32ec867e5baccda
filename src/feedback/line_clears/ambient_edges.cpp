/*
 * Gives each instance four fixed numbers derived from its index, then computes its pose purely
 * from those numbers, the clock and the field's size. `animate` rewrites every transform and
 * brightness on each call, while the shader parameters carry the shared clock, opacity and tint.
 * Brightness travels in the alpha of the instance colour. The node starts hidden and is shown by
 * the first `animate`.
 */
#include "feedback/line_clears/ambient_edges.hpp"

#include <cmath>

#include "engine/render/shader.hpp"
#include "feedback/effect_math.hpp"

namespace line_clears {

using engine::Color;
using engine::Vector2;

AmbientEdges::AmbientEdges() : engine::InstancedQuads("AmbientEdges") {
  set_quad_size({1, 1});
  set_instance_count(COUNT);
  for (int i = 0; i < COUNT; ++i) {
    set_instance_custom_data(i, instance_data(i));
    set_instance_color(i, {1, 1, 1, 0});
  }
  paint_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(EDGE_MOTIF_SHADER));
  paint_->set_unshaded(true);
  set_material(paint_);
  // Writes to `paint_`, so the material must exist by now.
  set_motif(nullptr);
  hide();
}

// Indices 2k and 2k + 1 share a lane, one on each side. Heights stay between 0.2 and 0.8 of the
// lane, so neighbouring lanes keep a gap. Index 0 gets offset 0.618 and height (0.2 + 0.371) / 14,
// about 0.041.
Color AmbientEdges::instance_data(int index) {
  const int lane = index / 2;
  const float offset = feedback::frac(float(index + 1) * 0.618034f);
  return {offset, (float(lane) + 0.20f + 0.60f * offset) / 14.0f, float(index % 2),
          feedback::frac(float(index + 1) * 0.381966f)};
}

AmbientEdges::Pose AmbientEdges::pose(Color data, float clock, Vector2 extent) {
  const float x = data.r, y = data.g, z = data.b, w = data.a;
  const float cycle = feedback::frac(clock * (0.26f + 0.27f * w) + x);
  const float drift = std::sin(clock * (0.75f + 0.73f * w) + 2.0f * engine::kPi * x);
  const float d = extent.x * (0.009f + 0.043f * x) * (0.91f + 0.18f * drift);
  Pose out;
  out.center = {z < 0.5f ? d : extent.x - d, extent.y * y + 15.0f * drift};
  out.size = 7.8f + 7.5f * w;
  // The sine is zero at both ends of the cycle, so brightness does not jump when `cycle` wraps.
  out.visibility = std::sin(engine::kPi * cycle) * (0.37f + 0.61f * w);
  return out;
}

void AmbientEdges::animate(const engine::Rect2& bounds, float clock, float opacity, Color tint) {
  set_position(bounds.position);
  if (bounds.size != extent_) {
    extent_ = bounds.size;
    // Motifs near the edges drift a little outside: never culled there.
    set_custom_cull_rect(
        engine::Rect2{{-10.0f, -24.0f}, {extent_.x + 20.0f, extent_.y + 48.0f}});
    paint_->set_shader_parameter("extent", extent_);
  }
  paint_->set_shader_parameter("clock", clock);
  paint_->set_shader_parameter("opacity", opacity);
  paint_->set_shader_parameter("tint", tint);
  for (int i = 0; i < COUNT; ++i) {
    const Pose p = pose(instance_data(i), clock, extent_);
    set_instance_transform(i, {{p.size, 0}, {0, p.size}, p.center});
    set_instance_color(i, {1, 1, 1, std::max(0.0f, p.visibility)});
  }
  show();
}

// Without a motif just the flag is cleared; a texture bound earlier stays in its parameter.
void AmbientEdges::set_motif(std::shared_ptr<engine::Texture> motif) {
  paint_->set_shader_parameter("has_motif", motif ? 1.0f : 0.0f);
  if (motif) {
    paint_->set_shader_parameter(
        "motif", engine::ShaderTexture{motif,
                                       motif->mipmaps() ? engine::TextureFilter::LinearMipmap
                                                        : engine::TextureFilter::Linear,
                                       engine::TextureRepeat::Clamp});
  }
}

}  // namespace line_clears
