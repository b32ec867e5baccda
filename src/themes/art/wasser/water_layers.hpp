#pragma once
// The water look's drawn layers: an instanced pool of 2-unit quads whose scale is each
// record's radius (the ambient bubbles, the bubble streams, the pops), and the fish, drawn as
// polygons. They draw what the water stage's models hand them; the models keep the records.

#include <memory>
#include <span>
#include <vector>

#include "engine/render/instanced_quads.hpp"
#include "engine/render/shader_material.hpp"
#include "themes/wasser/fish.hpp"
#include "themes/wasser/pool_instance.hpp"

namespace themes {

class WaterPoolLayer final : public engine::InstancedQuads {
 public:
  WaterPoolLayer(std::string name, int limit, std::string_view shader);

  // The live records' instances; the drawn count follows them.
  void upload(std::span<const water::PoolInstance> instances);
  const std::shared_ptr<engine::ShaderMaterial>& paint() const { return material_; }
  void feed(float clock, float motion);

 private:
  int limit_;
  std::vector<float> buffer_;
  std::shared_ptr<engine::ShaderMaterial> material_;
};

class WaterFishLayer final : public engine::Node2D {
 public:
  WaterFishLayer();
  void set_poses(std::vector<water::FishPose> poses);

 protected:
  void _draw() override;

 private:
  std::vector<water::FishPose> poses_;
};

}  // namespace themes
