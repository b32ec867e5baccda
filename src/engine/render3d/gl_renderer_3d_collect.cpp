// What a picture is drawn from: the walk that collects the camera, environment, lamps and
// bodies of a viewport (culled against the view, sorted for the depth test), the shadow box
// fitted to the casters, and the fingerprints that tell an unchanged picture, shadow map,
// scene or ground from a changed one.
#include "engine/render3d/gl_renderer_3d_internal.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/render3d/camera_3d.hpp"
#include "engine/render3d/viewport_3d.hpp"

namespace engine {
namespace {

// Half a world unit: the occluder distance at which a lamp's angular size sets the penumbra.
constexpr float kPenumbraDistance = 0.5f;

// View-space bounds against the orthographic view box.
bool in_view(const AABB& view_box, const OrthographicView& view) {
  const Vector2 h = view.half_extents();
  return view_box.position.x <= h.x && view_box.end().x >= -h.x && view_box.position.y <= h.y &&
         view_box.end().y >= -h.y && view_box.position.z <= -view.near &&
         view_box.end().z >= -view.far;
}

// Flips y so the picture's top row lands in row 0, as in every texture made from an image.
Projection flipped(const Projection& p) {
  Projection flip;
  flip.m[5] = -1.0f;
  return flip * p;
}

// False when the value can change without the material knowing (another renderer's picture
// that does not count its drawings).
bool add_value(Fingerprint& fp, const ShaderValue& value) {
  bool steady = true;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, ShaderTexture>) {
          fp.add(v.texture.get());
          fp.add(v.filter);
          fp.add(v.repeat);
          if (v.texture) {
            fp.add(v.texture->version());
            // A picture whose version moves with each drawing is as still as an image.
            steady = !v.texture->is_render_target() || v.texture->versioned_by_drawing();
          }
        } else if constexpr (std::is_trivially_copyable_v<T>) {
          fp.add(v);
        } else {
          fp.bytes(v.data(), v.size() * sizeof(v[0]));
        }
      },
      value);
  return steady;
}

}  // namespace

void GlRenderer3D::collect(Viewport3D& viewport, Frame& f) {
  Camera3D* camera = viewport.get_camera();
  f.has_camera = camera && camera->is_visible_in_tree();
  if (f.has_camera) {
    f.view = camera->get_view();
    f.view.viewport = {static_cast<float>(f.targets->size.x),
                       static_cast<float>(f.targets->size.y)};
    f.view_matrix = f.view.view();
    f.projection = flipped(f.view.projection());
  }
  AABB cast_bounds;
  bool any_caster = false;
  // Depth-first with the global transforms carried down; hidden 3D nodes hide their subtree.
  struct Walk {
    GlRenderer3D::Frame& f;
    AABB& cast_bounds;
    bool& any_caster;
    int culled = 0;
    void visit(Node& node, const Transform3D& parent) {
      for (Node* child : node.get_children()) {
        if (dynamic_cast<Viewport3D*>(child)) continue;
        auto* n3 = dynamic_cast<Node3D*>(child);
        if (!n3) {
          visit(*child, parent);
          continue;
        }
        if (!n3->is_visible()) continue;
        const Transform3D global = parent * n3->get_transform();
        if (auto* env = dynamic_cast<EnvironmentNode3D*>(n3); env && !f.has_environment) {
          f.environment = env->environment();
          f.has_environment = true;
        } else if (auto* lamp = dynamic_cast<DirectionalLight3D*>(n3)) {
          if (f.lamps.size() < static_cast<std::size_t>(kMaxLamps3D)) {
            const Vector3 c = linear_rgb(lamp->get_color()) * (lamp->get_energy() * kPi);
            f.lamps.push_back(
                {(-global.basis.z).normalized(), c, lamp->get_specular(), &lamp->shadow()});
            if (lamp->shadow().enabled && f.shadow_lamp < 0)
              f.shadow_lamp = static_cast<int>(f.lamps.size()) - 1;
          }
        } else if (auto* body = dynamic_cast<GeometryNode3D*>(n3)) {
          add_body(*body, global);
        }
        visit(*child, global);
      }
    }
    void add_body(GeometryNode3D& body, const Transform3D& global) {
      Mesh* mesh = body.get_mesh().get();
      Material3D* material = body.get_material().get();
      if (!mesh || !material || mesh->triangle_count() == 0) return;
      DrawItem3D item;
      item.node = &body;
      item.instances = dynamic_cast<InstancedMeshNode3D*>(&body);
      item.mesh = mesh;
      item.material = material;
      item.global = global;
      if (item.instances && item.instances->drawn_instance_count() == 0) return;
      const AABB local = item.instances ? item.instances->get_instances_aabb() : mesh->get_aabb();
      const AABB world = local.grow(body.get_extra_cull_margin()).transformed(global);
      item.bounds = world;
      const float reach = body.get_vertex_reach();
      item.reach = reach < 0.0f ? world : local.grow(reach).transformed(global);
      if (body.get_cast_shadows()) {
        cast_bounds = any_caster ? cast_bounds.merge(world) : world;
        any_caster = true;
        f.casters.push_back(item);
      }
      if (!f.has_camera) return;
      const AABB in_camera = world.transformed(f.view_matrix);
      if (!in_view(in_camera, f.view)) {
        ++culled;
        return;
      }
      item.depth = in_camera.get_center().z;
      item.far_depth = in_camera.position.z;
      // Single-sampled, the depth test drops hidden fragments before they are shaded and the
      // pieces would cost more than they save. Two pixels in: a multisampled scissored draw
      // reaches a pixel past its rectangle.
      if (body.get_unseen_box() && !material->is_transparent() && f.targets->samples > 1)
        item.unseen = pixels_inside_box(f.view, global, *body.get_unseen_box(), f.targets->size, 2);
      if (material->is_transparent())
        f.transparent.push_back(item);
      else
        (body.is_ground() ? f.ground : f.opaque).push_back(item);
    }
  } walk{f, cast_bounds, any_caster};
  walk.visit(viewport, Transform3D());
  stats_.bodies_culled = walk.culled;

  if (f.has_camera && f.shadow_lamp >= 0 && any_caster) {
    const Frame::Lamp& lamp = f.lamps[static_cast<std::size_t>(f.shadow_lamp)];
    const LampShadow& s = *lamp.shadow;
    const AABB fitted = s.reach ? s.reach->merge(cast_bounds) : cast_bounds;
    f.shadow = fit_shadow_box(f.view, lamp.direction, s.max_distance, fitted);
    f.map_size = std::clamp(s.map_size, 16, kMaxShadowMapSize);
    if (f.shadow) {
      const float texel = f.shadow->side / static_cast<float>(f.map_size);
      const float radius =
          s.blur * texel + std::tan(s.angular_size * 0.5f * kPi / 180.0f) * kPenumbraDistance;
      f.shadow_params[0] = s.opacity;
      f.shadow_params[1] = radius / f.shadow->side;
      f.shadow_params[2] = s.bias / std::max(f.shadow->depth_range, 1e-4f);
      f.shadow_params[3] = s.normal_bias * texel;
    }
  }
  if (!f.shadow) f.shadow_lamp = -1;
  shown_pixels(f);
  fresh_pixels(f);
  fingerprint(f);
  // Opaque bodies near to far by the far side of their bounds, so the depth test rejects
  // hidden fragments before they are shaded; a large floor reaching far back comes last.
  auto near_first = [](const DrawItem3D& a, const DrawItem3D& b) {
    return a.far_depth > b.far_depth;
  };
  std::stable_sort(f.opaque.begin(), f.opaque.end(), near_first);
  std::stable_sort(f.ground.begin(), f.ground.end(), near_first);
  std::stable_sort(f.transparent.begin(), f.transparent.end(),
                   [](const DrawItem3D& a, const DrawItem3D& b) { return a.depth < b.depth; });
}

bool GlRenderer3D::uses_time(const Shader& shader) {
  auto [it, fresh] = uses_time_.try_emplace(shader.id(), false);
  if (fresh) it->second = shader.code().find("TIME") != std::string::npos;
  return it->second;
}

void GlRenderer3D::fingerprint(Frame& f) {
  // `only`: the uniforms a pass reads (null: all of them). False when the item changes by
  // itself.
  const std::vector<std::string>& confined = f.viewport->confined_ground_parameters();
  auto add_item = [&](Fingerprint& fp, const DrawItem3D& item, const Program3D* only,
                      const std::vector<std::string>* left_out = nullptr) {
    bool steady = true;
    fp.add(item.node->get_instance_id().value);
    fp.add(item.global);
    fp.add(item.mesh);
    fp.add(item.mesh->version());
    if (item.instances) {
      fp.add(item.instances->version());
      fp.add(item.instances->drawn_instance_count());
    }
    const Material3D& m = *item.material;
    fp.add(&m);
    fp.add(m.get_shader().get());
    fp.add(m.get_cull_mode());
    fp.add(m.get_depth_offset());
    fp.add(m.get_receive_shadows());
    fp.add(m.is_transparent());
    fp.add(item.unseen);
    for (const auto& [name, value] : m.parameters()) {
      if (only && !only->user.count(name)) continue;
      if (left_out && std::find(left_out->begin(), left_out->end(), name) != left_out->end())
        continue;
      fp.bytes(name.data(), name.size());
      steady = add_value(fp, value) && steady;
    }
    if (m.get_shader() && uses_time(*m.get_shader())) steady = false;
    return steady;
  };
  Fingerprint shadow;
  if (f.shadow) {
    shadow.add(f.shadow->world_to_map.m);
    // What only the colour pass reads (a tint, say) leaves the shadow map standing.
    for (DrawItem3D& item : f.casters) {
      const ProgramEntry* entry = program_for(item.material->get_shader().get(), Pass3D::Shadow,
                                              variant_for(f, item, Pass3D::Shadow));
      Fingerprint one;
      item.steady = add_item(one, item, entry ? &entry->program : nullptr);
      f.scene_steady = item.steady && f.scene_steady;
      item.signature = one.h;
      shadow.add(one.h);
    }
    f.shadow_signature = shadow.h;
  }
  // What both the picture and the ground layer are drawn from: the shadow map's place, the
  // target, the camera, the environment and the lamps.
  auto add_view_and_lamps = [&f](Fingerprint& fp) {
    if (f.shadow) fp.add(f.shadow->world_to_map.m);
    fp.add(f.map_size);
    fp.add(f.targets->size);
    fp.add(f.has_camera);
    fp.add(f.view.camera);
    fp.add(f.view.size);
    fp.add(f.view.near);
    fp.add(f.view.far);
    fp.add(f.has_environment);
    fp.add(f.environment.background);
    fp.add(f.environment.ambient_color);
    fp.add(f.environment.ambient_energy);
    fp.add(f.environment.exposure);
    fp.add(f.environment.sky.get());
    for (const Frame::Lamp& lamp : f.lamps) {
      fp.add(lamp.direction);
      fp.add(lamp.color);
      fp.add(lamp.specular);
    }
    fp.add(f.shadow_params);
  };
  Fingerprint picture;
  add_view_and_lamps(picture);
  picture.add(f.shown);
  picture.add(f.targets->samples);
  picture.add(f.viewport->get_clear_color());
  // The ground counts as scene: a kept layer holds it, drawn over the ground's pixels.
  // Without its confined parameters: their changes mend the kept pictures where they fall.
  Fingerprint values;
  for (DrawItem3D& item : f.ground) {
    Fingerprint one, kept;
    item.steady = add_item(one, item, nullptr);
    add_item(kept, item, nullptr, &confined);
    item.signature = one.h;
    item.kept_signature = kept.h;
    picture.add(kept.h);
    values.add(one.h);
    f.scene_steady = f.scene_steady && item.steady;
    f.ground_steady = f.ground_steady && item.steady;
  }
  f.scene_signature = picture.h;
  {
    // The ground layer covers the whole target: all the scene holds but what part of it is
    // shown, which moves (a shake) freely.
    Fingerprint g;
    add_view_and_lamps(g);
    for (const DrawItem3D& item : f.ground) g.add(item.kept_signature);
    f.ground_signature = g.h;
    f.ground_values = values.h;
  }
  picture.add(values.h);
  picture.add(f.shadow_signature);
  f.steady = f.scene_steady;
  for (auto* items : {&f.opaque, &f.transparent})
    for (DrawItem3D& item : *items) {
      Fingerprint one;
      item.steady = add_item(one, item, nullptr);
      item.signature = one.h;
      picture.add(one.h);
      f.steady = f.steady && item.steady;
    }
  f.picture_signature = picture.h;
}

}  // namespace engine
