/*
 * Builds a demo scene of a welled board, clay lumps, crumbs and stains, with its textures, meshes
 * and shaders made in code, and shows the viewport's picture through a contrast pass. The
 * constructor builds the world first, then the rectangle that reads its texture, then calls
 * advance once to give crumbs and stains their first state. What stays is set by build_world; what
 * moves is rewritten by advance from the time it is given. The board's measures exist both as
 * constants here and as literals in the GLSL text, and the two must agree.
 */
#include "engine/render3d/demo_world_3d.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/dice.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render3d/camera_3d.hpp"
#include "engine/render3d/environment_3d.hpp"
#include "engine/render3d/light_3d.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "engine/render3d/viewport_3d.hpp"

namespace engine {
namespace {

// How far the camera leans from straight above, in radians. The shader texts repeat 0.2343 and
// 1.04 as literals, so a change to either constant has to be made there too.
constexpr float kTilt = 0.2343f;
constexpr float kCell = 1.04f;
// Seen from this tilt, depth shrinks by cos(kTilt), about 0.973: a row of 1.069 units projects
// back to 1.04.
const float kRow = kCell / std::cos(kTilt);  // rows look as deep as columns are wide
constexpr float kRim = 0.16f, kFloorLevel = 0.015f, kGround = -0.20f;
constexpr int kCrumbs = 512;

// The same curve as GLSL's smoothstep, which demo_well uses, so both sides give equal heights. It
// divides by b - a, so the two edges must differ.
float smooth(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The board surface: a rounded well per cell between walls and a rim at kRim.
float well_height(float x, float z) {
  // Past the 8 x 8 cells all is rim. The early return also keeps the fmod arguments below from
  // going negative, which would give offsets of the wrong sign.
  if (std::fabs(x) > 4 * kCell || std::fabs(z) > 4 * kRow) return kRim;
  // Offsets from the centre of the cell the point falls in: x = 0.52 gives fmod(4.68, 1.04) - 0.52
  // = 0, the middle of column 4.
  const float ox = std::fmod(x + 4 * kCell, kCell) - kCell / 2;
  const float oz = std::fmod(z + 4 * kRow, kRow) - kRow / 2;
  // Distance to a rounded rectangle, negative inside: half width 0.47, corner radius 0.16, taken
  // off first and again at the end. At a cell's centre d is -0.47, so the height is kFloorLevel;
  // midway between two columns d is 0.05, so it is kRim.
  const float qx = std::fabs(ox) - 0.47f + 0.16f, qz = std::fabs(oz) - 0.47f * kRow + 0.16f;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qz, 0.0f));
  const float d = outside + std::min(std::max(qx, qz), 0.0f) - 0.16f;
  return kRim - (kRim - kFloorLevel) * (1 - smooth(-0.14f, 0.01f, d));
}

// The same surface as well_height, for the stain tiles to lie on the board. Its 0.16 and 0.145 are
// kRim and kRim - kFloorLevel; if the two versions drift apart, stains sink into the board or
// float above it.
constexpr const char* kWellGlsl = R"(
float demo_well(vec2 p) {
  const float cell = 1.04;
  float row = 1.04 / cos(0.2343);
  if (abs(p.x) > 4.0 * cell || abs(p.y) > 4.0 * row) return 0.16;
  vec2 o = vec2(mod(p.x + 4.0 * cell, cell) - cell * 0.5, mod(p.y + 4.0 * row, row) - row * 0.5);
  vec2 q = abs(o) - vec2(0.47, 0.47 * row) + 0.16;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 0.16;
  return 0.16 - 0.145 * (1.0 - smoothstep(-0.14, 0.01, d));
}
)";

// The relief is looked up by screen position, so clip has to be worked out before VERTEX.y is
// raised; fragment() then reads the same place through SCREEN_UV. A height of 0 to 1 moves the
// vertex by -0.16 to +0.09.
constexpr const char* kFloorShader = R"(
uniform sampler2D relief;
uniform sampler2D relief_normal;
uniform srgb_vec4 ground_tint;
void vertex() {
  vec4 clip = PROJECTION_MATRIX * VIEW_MATRIX * MODEL_MATRIX * vec4(VERTEX, 1.0);
  VERTEX.y += textureLod(relief, clip.xy / clip.w * 0.5 + 0.5, 0.0).r * 0.25 - 0.16;
}
void fragment() {
  float pigment = texture(relief, SCREEN_UV).r;
  ALBEDO = ground_tint.rgb * 0.76 * (0.88 + 0.20 * pigment);
  NORMAL_MAP = texture(relief_normal, SCREEN_UV).rgb;
  NORMAL_MAP_DEPTH = 1.3;
  ROUGHNESS = 0.86;
  SPECULAR = 0.3;
}
)";

// light() leaves the normal out, so the walls of the wells are not shaded by their slope and the
// photo looks flat except where ATTENUATION changes. The emission keeps 0.32 of the colour where
// no light arrives.
constexpr const char* kBoardShader = R"(
#pragma diffuse lambert
#pragma specular none
#pragma ambient off
uniform srgb_sampler2D photo;
uniform srgb_vec4 board_tint;
void fragment() {
  vec4 p = texture(photo, UV);
  ALPHA = p.a;
  ALPHA_SCISSOR_THRESHOLD = 0.5;
  ALBEDO = p.rgb * board_tint.rgb;
  EMISSION = 0.32 * ALBEDO;
}
void light() { DIFFUSE_LIGHT += 0.68 * (LIGHT_COLOR / PI) * ATTENUATION / 1.30; }
)";

// The spread is taken from the unsquashed height, so it must come before VERTEX.y is scaled. At
// press 0.35 a vertex at y = -0.18 moves out by a factor of 1.06, one at 0.18 by only 1.003, and
// heights shrink to 0.91.
constexpr const char* kBodyShader = R"(
uniform srgb_vec4 tint;
uniform sampler2D grain;
uniform float press;
void vertex() {
  float spread = 1.0 + press * 0.18 * (0.5 - VERTEX.y / 0.4);
  VERTEX.xz *= spread;
  VERTEX.y *= 1.0 - press * 0.25;
}
void fragment() {
  ALBEDO = tint.rgb;
  NORMAL_MAP = texture(grain, UV * vec2(6.0, 4.0)).rgb;
  NORMAL_MAP_DEPTH = 0.5;
  ROUGHNESS = 0.72;
}
)";

// Each tile draws the puddles of its 3 x 3 neighbourhood from the stain image: colour and
// opacity in rows 0..7, centre, radius and growth in rows 8..15.
constexpr const char* kStainShader = R"(
uniform sampler2D stamps;
ivec2 demo_cell() {
  float row = 1.04 / cos(0.2343);
  return ivec2(floor((INSTANCE_CUSTOM.x + 4.16) / 1.04), floor((INSTANCE_CUSTOM.y + 4.0 * row) / row));
}
void vertex() {
  vec3 world = (MODEL_MATRIX * vec4(VERTEX, 1.0)).xyz;
  VERTEX.y += demo_well(world.xz) + 0.002;
  // A tile with no stain around it draws nothing: it is moved out of the picture.
  float around = 0.0;
  for (int k = 0; k < 9; ++k) {
    ivec2 c = demo_cell() + ivec2(k % 3 - 1, k / 3 - 1);
    ivec2 inside = clamp(c, ivec2(0), ivec2(7));
    around += c == inside ? texelFetch(stamps, inside, 0).a : 0.0;
  }
  if (around <= 0.0) POSITION = vec4(2.0, 2.0, 2.0, 1.0);
}
void fragment() {
  vec3 rgb = vec3(0.0);
  float cover = 0.0;
  for (int k = 0; k < 9; ++k) {
    ivec2 c = demo_cell() + ivec2(k % 3 - 1, k / 3 - 1);
    ivec2 inside = clamp(c, ivec2(0), ivec2(7));
    vec4 colour = texelFetch(stamps, inside, 0);
    vec4 shape = texelFetch(stamps, inside + ivec2(0, 8), 0);
    float r = shape.z * shape.w;
    float a = (1.0 - smoothstep(r * 0.8, r, length(VERTEX.xz - shape.xy))) * colour.a;
    a *= c == inside ? 1.0 : 0.0;
    rgb = mix(rgb, colour.rgb, a);
    cover = max(cover, a);
  }
  ALBEDO = rgb;
  ALPHA = cover * 0.92;
  ROUGHNESS = 0.35;
  SPECULAR = 0.6;
}
)";

// A dark sky with one warm, soft-edged window towards the key lamp: what the bodies reflect.
constexpr const char* kSkyShader = R"(
vec3 sky(vec3 d) {
  vec3 l = normalize(vec3(-0.12, 0.8, -0.58));
  vec3 r = normalize(cross(vec3(0.0, 1.0, 0.0), l));
  vec3 u = normalize(cross(l, r));
  float facing = dot(d, l);
  if (facing <= 0.0) return vec3(0.14, 0.15, 0.14);
  vec2 q = vec2(dot(d, r), dot(d, u)) / max(facing, 0.001);
  float window = (1.0 - smoothstep(0.30, 0.45, abs(q.x))) * (1.0 - smoothstep(0.20, 0.33, abs(q.y)));
  return vec3(0.14, 0.15, 0.14) + vec3(1.0, 0.96, 0.9) * 1.8 * window;
}
)";

// Stretches colours away from middle grey: 0.8 becomes 0.8135, and what would pass 0 or 1 is
// clamped. Alpha is left as it is.
constexpr const char* kContrastShader = R"(
void fragment() { COLOR = vec4(clamp((COLOR.rgb - 0.5) * 1.045 + 0.5, 0.0, 1.0), COLOR.a); }
)";

std::shared_ptr<Material3D> material(const char* name, const std::string& text) {
  return std::make_shared<Material3D>(Shader::from_source(text, name));
}

// Heights and their normals in a picture the floor reads at viewport positions.
void make_relief(int w, int h, std::shared_ptr<Texture>& height, std::shared_ptr<Texture>& normal) {
  // A formula, not a lookup, so the slopes below may ask for x - 1 or y + 1 beyond the picture's
  // edge. The waves add up to at most 0.40, so heights stay within 0.10 and 0.90.
  auto value = [&](int x, int y) {
    const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;
    return 0.5f + 0.22f * std::sin(u * 17.0f + std::sin(v * 9.0f) * 1.7f) * std::cos(v * 13.0f) +
           0.12f * std::sin((u + v) * 41.0f) + 0.06f * std::cos(u * 83.0f - v * 57.0f);
  };
  Image heights = Image::filled(w, h, 0);
  Image normals = Image::filled(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float hv = std::clamp(value(x, y), 0.0f, 1.0f);
      const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      heights.pixels[i] = static_cast<std::uint8_t>(hv * 255);
      heights.pixels[i + 3] = 255;
      // Green points up the picture.
      const float dx = (value(x + 1, y) - value(x - 1, y)) * 3.0f;
      const float dy = (value(x, y + 1) - value(x, y - 1)) * 3.0f;
      // Only x is negated: picture rows count downwards, so a height that grows with y faces up
      // the picture, which is positive green.
      const Vector3 n = Vector3(-dx, dy, 1).normalized();
      // Packs -1..1 into a byte, cutting off the fraction: a flat normal (0, 0, 1) is stored as
      // 127, 127, 255.
      normals.pixels[i] = static_cast<std::uint8_t>((n.x * 0.5f + 0.5f) * 255);
      normals.pixels[i + 1] = static_cast<std::uint8_t>((n.y * 0.5f + 0.5f) * 255);
      normals.pixels[i + 2] = static_cast<std::uint8_t>((n.z * 0.5f + 0.5f) * 255);
      normals.pixels[i + 3] = 255;
    }
  height = Texture::from_image(std::move(heights), true);
  normal = Texture::from_image(std::move(normals), true);
}

// Fine bumps for the clay bodies and crumbs (tiles seamlessly).
std::shared_ptr<Texture> make_grain() {
  constexpr int kSize = 64;
  Image image = Image::filled(kSize, kSize, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Both angles make one full turn over the picture and are multiplied by whole numbers only,
      // so column 64 would equal column 0. A fractional factor would show seams, as the bodies
      // repeat this texture.
      const float a = kTau * x / kSize, b = kTau * y / kSize;
      const Vector3 n =
          Vector3(0.35f * std::sin(a * 3 + std::cos(b * 2)), 0.35f * std::cos(b * 4 + a), 1)
              .normalized();
      const std::size_t i = (static_cast<std::size_t>(y) * kSize + x) * 4;
      image.pixels[i] = static_cast<std::uint8_t>((n.x * 0.5f + 0.5f) * 255);
      image.pixels[i + 1] = static_cast<std::uint8_t>((n.y * 0.5f + 0.5f) * 255);
      image.pixels[i + 2] = static_cast<std::uint8_t>((n.z * 0.5f + 0.5f) * 255);
      image.pixels[i + 3] = 255;
    }
  return Texture::from_image(std::move(image), true);
}

// The tray photo: warm clay with darker seams, transparent outside the board's rounded outline.
std::shared_ptr<Texture> make_photo() {
  constexpr int kSize = 256;
  Image image = Image::filled(kSize, kSize, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Texel centres mapped to board units, -5.2 to 5.2 over ten cells. The board's uv function
      // is the inverse, so both must keep the same 10.4.
      const float u = (x + 0.5f) / kSize * 10.4f - 5.2f, v = (y + 0.5f) / kSize * 10.4f - 5.2f;
      const float qx = std::fabs(u) - 4.7f + 0.5f, qy = std::fabs(v) - 4.7f + 0.5f;
      // Distance to the board's outline, a square of half width 4.7 with corners of radius 0.5. On
      // the outline itself alpha comes out at 0.5, which is the board shader's scissor threshold,
      // so the cut falls exactly there.
      const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                      std::min(std::max(qx, qy), 0.0f) - 0.5f;
      // Runs from 0.84 to 1.00, so the bytes below never exceed 232.
      const float seam = 0.92f + 0.08f * std::sin(u * 23.0f) * std::sin(v * 19.0f);
      const std::size_t i = (static_cast<std::size_t>(y) * kSize + x) * 4;
      image.pixels[i] = static_cast<std::uint8_t>(232 * seam);
      image.pixels[i + 1] = static_cast<std::uint8_t>(214 * seam);
      image.pixels[i + 2] = static_cast<std::uint8_t>(190 * seam);
      // A soft edge over two texels, so the cut-out outline stays smooth when magnified.
      image.pixels[i + 3] = static_cast<std::uint8_t>(std::clamp(0.5f - d / 0.08f, 0.0f, 1.0f) * 255);
    }
  return Texture::from_image(std::move(image), true);
}

// The bottom of a well; column 0 lies at x = -3.64 and column 7 at 3.64. Indices outside 0..7 are
// allowed: the stain tiles use -1 and 8 for the rim.
Vector3 cell_centre(int column, int row) {
  return {(column - 3.5f) * kCell, kFloorLevel, (row - 3.5f) * kRow};
}

const Color kPalette[4] = {Color::html("#3566B8"), Color::html("#D0506F"),
                           Color::html("#5B9A38"), Color::html("#E8B04A")};

}  // namespace

DemoWorld3D::DemoWorld3D(Vector2i size) {
  set_name("DemoWorld3D");
  set_size({static_cast<float>(size.x), static_cast<float>(size.y)});
  build_world(size);
  auto* display = make_child<TextureRect>();
  display->set_name("Display");
  display->set_texture(viewport_->texture());
  display->set_expand_mode(ExpandMode::IgnoreSize);
  display->set_size({static_cast<float>(size.x), static_cast<float>(size.y)});
  display->set_material(
      std::make_shared<ShaderMaterial>(Shader::from_source(kContrastShader, "contrast")));
  advance(0.0f);
}

void DemoWorld3D::build_world(Vector2i size) {
  viewport_ = make_child<Viewport3D>("World");
  viewport_->set_size(size);
  viewport_->set_msaa_samples(2);
  viewport_->set_update_mode(Viewport3DUpdate::Always);

  auto* env_node = viewport_->make_child<EnvironmentNode3D>("Environment");
  Environment3D& env = env_node->environment();
  env.background = Color::html("#F4EFE4");
  env.ambient_color = Color::html("#E9F1E4");
  env.ambient_energy = 0.18f;
  env.exposure = 1.05f;
  env.sky = std::make_shared<Sky>();
  env.sky->shader = Shader::from_source(kSkyShader, "demo sky");
  env.sky->radiance_size = 64;

  auto* lamp = viewport_->make_child<DirectionalLight3D>("Lamp");
  // The position has to be set before look_at, which turns the lamp from there. The bright window
  // in kSkyShader lies in nearly this direction; move both together, or reflections and shadows
  // will disagree.
  lamp->set_position({-1.2f, 7.0f, -4.9f});
  lamp->look_at({});
  lamp->set_color(Color::html("#FFF8EC"));
  lamp->set_energy(1.18f);
  lamp->set_specular(0.9f);
  LampShadow& shadow = lamp->shadow();
  shadow.enabled = true;
  shadow.opacity = 0.78f;
  shadow.blur = 4.0f;
  shadow.angular_size = 2.0f;
  shadow.max_distance = 24.0f;
  shadow.bias = 0.025f;
  shadow.normal_bias = 0.3f;
  auto* fill = viewport_->make_child<DirectionalLight3D>("Fill");
  fill->set_position({0, 10, -0.4f});
  fill->look_at({});
  fill->set_color(Color::html("#FFFDF7"));
  fill->set_energy(0.12f);
  fill->set_specular(0.0f);

  camera_ = viewport_->make_child<Camera3D>("Camera");
  camera_->set_size(19.085405f);
  camera_->set_near(0.05f);
  camera_->set_far(24.0f);
  // The board sits a little above the picture's middle, as in the portrait layout.
  Transform3D eye = Transform3D::looking_at(Vector3(0, std::cos(kTilt), std::sin(kTilt)) * 16.0f, {});
  // Slides the eye down its own up axis after it was aimed, so the angle stays the same. The shift
  // is 20.7 pixels of a picture 1413 high, about 0.28 units, and it repeats the camera's size of
  // 19.085405.
  eye.origin -= eye.basis.y * (19.085405f * 20.7f / 1413.0f);
  camera_->set_transform(eye);

  std::shared_ptr<Texture> relief, relief_normal;
  make_relief(128, 224, relief, relief_normal);
  const auto grain = make_grain();

  auto* floor = viewport_->make_child<MeshNode3D>("Floor");
  floor->set_mesh(make_plane_mesh({42, 42}, 79, 127));
  auto floor_material = material("demo floor", kFloorShader);
  floor_material->set_shader_parameter("relief", ShaderTexture{relief, TextureFilter::LinearMipmap});
  floor_material->set_shader_parameter("relief_normal",
                                       ShaderTexture{relief_normal, TextureFilter::LinearMipmap});
  floor_material->set_shader_parameter("ground_tint", Color::html("#F4EFE4"));
  floor->set_material(floor_material);
  floor->set_position({0, kGround, 0});
  floor->set_cast_shadows(false);
  // The vertex shader moves the floor off its mesh, by up to 0.16, which the mesh's own bounds do
  // not include.
  floor->set_extra_cull_margin(0.5f);
  // Under the board's opaque middle (its photo turns transparent 4.7 units out from the
  // centre, its corners round from 4.2), the raised floor included.
  const float hidden = 4.1f;
  // The height range of -0.2 to 0.12 encloses the shader's offsets of -0.16 to 0.09. Depth is
  // scaled by kRow / kCell because the photo is stretched that much along z.
  floor->set_unseen_box(AABB({-hidden, -0.2f, -hidden * kRow / kCell},
                             {2 * hidden, 0.32f, 2 * hidden * kRow / kCell}));

  HeightGrid wells;
  // Ten cells in each direction, the board's eight and a ring of rim, at 8 steps per cell.
  wells.columns = wells.rows = 80;
  wells.from = {-5 * kCell, -5 * kRow};
  wells.to = {5 * kCell, 5 * kRow};
  wells.height = [](Vector2 p) { return well_height(p.x, p.y); };
  // 5.2 and 10.4 are 5 and 10 times kCell, so the photo covers the grid exactly once each way.
  wells.uv = [](Vector3 p) { return Vector2((p.x + 5.2f) / 10.4f, (p.z + 5 * kRow) / (10 * kRow)); };
  wells.up_normals = true;
  auto* board = viewport_->make_child<MeshNode3D>("Board");
  board->set_mesh(make_height_grid_mesh(wells));
  auto board_material = material("demo board", kBoardShader);
  board_material->set_shader_parameter("photo",
                                       ShaderTexture{make_photo(), TextureFilter::LinearMipmap});
  board_material->set_shader_parameter("board_tint", Color::html("#F2E6D6"));
  board->set_material(board_material);
  // The floor and the board. Each add_body call adds one, the crumbs and the stain tiles one each:
  // 2 + 64 + 27 + 9 + 3 + 1 + 1 = 107.
  bodies_ = 2;

  // The bodies: one per well, three tray pieces resting on the floor, a piece held up over the
  // board and the score heart.
  const auto lump = make_sphere_mesh(0.44f, 0.36f, 16, 8);
  auto body_shader = Shader::from_source(kBodyShader, "demo body");
  // Every body gets a material of its own over one shared shader, so tint and press can differ. It
  // is lifted by half the lump's height, 0.18 times its scale, so that `at` is the point it rests
  // on.
  auto add_body = [&](Vector3 at, float scale, Color tint, float press) {
    auto* body = viewport_->make_child<MeshNode3D>();
    body->set_mesh(lump);
    auto m = std::make_shared<Material3D>(body_shader);
    m->set_shader_parameter("tint", tint);
    m->set_shader_parameter("grain", ShaderTexture{grain, TextureFilter::LinearMipmap,
                                                   TextureRepeat::Repeat});
    m->set_shader_parameter("press", press);
    body->set_material(m);
    body->set_transform(Transform3D(Basis::from_scale({scale, scale, scale * 1.06f}),
                                    at + Vector3(0, 0.18f * scale, 0)));
    body->set_extra_cull_margin(1.0f);
    ++bodies_;
    // Bodies that start pressed are the ones advance animates: the eight of row 3 and the three of
    // the heart. These are plain pointers, so a body must not be freed while it is listed.
    if (press > 0) pressed_.push_back(body);
  };
  // A fixed seed, so the crumbs lie in the same places on every run.
  Dice dice{0x5eed3du};
  // The colour index moves by 1 from column to column and by 3 from row to row, modulo 4, so
  // bodies side by side or one above the other never match.
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      add_body(cell_centre(column, row), 1.0f, kPalette[(row * 3 + column * 5) % 4],
               row == 3 ? 0.35f : 0.0f);
  for (int piece = 0; piece < 3; ++piece)
    for (int k = 0; k < 9; ++k) {
      const Vector3 at((piece - 1) * 3.0f + (k % 3 - 1) * 0.62f, kGround,
                       6.5f + (k / 3 - 1) * 0.62f * 1.03f);
      add_body(at, 0.58f, kPalette[piece], 0.0f);
    }
  // A 3 x 3 piece over columns 5 to 7 and rows 1 to 3, raised by 0.68 and moved aside so the
  // bodies under it stay partly in view.
  for (int k = 0; k < 9; ++k)
    add_body(cell_centre(5 + k % 3, 1 + k / 3) + Vector3(0.35f, 0.68f, 0.45f), 1.0f, kPalette[3],
             0.0f);
  for (int k = 0; k < 3; ++k)
    add_body({2.4f + 0.42f * k, 0.30f, -7.2f + (k == 1 ? -0.25f : 0.0f)}, 0.55f,
             Color::html("#EF5A8F"), 0.1f);

  // 512 crumbs, drawn as one instanced body.
  StandardMaterialOptions crumb_look;
  crumb_look.roughness = 0.82f;
  crumb_look.specular = 0.28f;
  crumb_look.normal_map = grain;
  crumb_look.normal_strength = 0.65f;
  crumbs_ = viewport_->make_child<InstancedMeshNode3D>("Crumbs");
  crumbs_->set_mesh(make_sphere_mesh(0.5f, 1.0f, 8, 4));
  crumbs_->set_material(make_standard_material(crumb_look));
  crumbs_->set_cast_shadows(false);
  crumbs_->set_extra_cull_margin(4.0f);
  crumbs_->set_instance_count(kCrumbs);
  for (int i = 0; i < kCrumbs; ++i) {
    crumbs_->set_instance_color(i, kPalette[i % 4]);
    // Resting x and z, size, and starting angle, which advance reads back and never changes.
    // Braced values are evaluated from left to right, so the order of the draws is fixed.
    crumbs_->set_instance_custom_data(
        i, {dice.range(-5.4f, 5.4f), dice.range(-6.0f, 7.5f), dice.range(0.038f, 0.133f),
            dice.range(0, kTau)});
  }
  ++bodies_;

  // 100 stain tiles over the whole board and its rim, one float image for all.
  stains_ = Texture::from_image(Image::float_rgba(8, 24));
  auto* tiles = viewport_->make_child<InstancedMeshNode3D>("Stains");
  tiles->set_mesh(make_plane_mesh({kCell, kRow}, 7, 7));
  // demo_well has to stand before the shader that calls it, as GLSL needs a function declared
  // before its use.
  auto stain_material = material("demo stains", std::string(kWellGlsl) + kStainShader);
  // Each texel is a record of one cell, not a picture; blending neighbours would mix their colours
  // and centres.
  stain_material->set_shader_parameter("stamps", ShaderTexture{stains_, TextureFilter::Nearest});
  stain_material->set_transparent(true);
  stain_material->set_depth_offset(0.004f);
  tiles->set_material(stain_material);
  tiles->set_cast_shadows(false);
  tiles->set_extra_cull_margin(1.0f);
  tiles->set_instance_count(100);
  for (int j = 0; j < 100; ++j) {
    // Columns and rows -1 to 8, so puddles can run over onto the rim.
    const Vector3 centre = cell_centre(j % 10 - 1, j / 10 - 1);
    tiles->set_instance_transform(j, Transform3D::from_translation({centre.x, 0, centre.z}));
    // The shader finds its cell from this centre. Being half a cell from any border, it survives
    // rounding: -4.68 gives floor(-0.5) = -1.
    tiles->set_instance_custom_data(j, {centre.x, centre.z, 0, 0});
  }
  ++bodies_;
}

// `seconds` is the time since the start, not a step: everything is worked out afresh from it, so
// equal arguments give an equal scene and errors do not build up. With `press` false, the bodies
// keep the press they last had.
void DemoWorld3D::advance(float seconds, bool press) {
  if (press) {
    // One row pressing and releasing: bodies that cast shadows change every frame.
    const float amount = 0.35f * std::fabs(std::sin(seconds * 6.0f));
    for (MeshNode3D* body : pressed_) body->get_material()->set_shader_parameter("press", amount);
  }
  // Crumbs tumble in place around where they lie.
  for (int i = 0; i < kCrumbs; ++i) {
    const Vector4 c = crumbs_->get_instance_custom_data(i);
    // Five speeds, from 1.0 to 2.2 radians a second, so that neighbouring crumbs do not turn in
    // step.
    const float s = c.z, spin = c.w + seconds * (1.0f + 0.3f * (i % 5));
    // Taken at the resting place, not the wobbling one, so a crumb beside a wall does not jump
    // between heights.
    const float ground = (std::fabs(c.x) < 4.85f && std::fabs(c.y) < 5.0f) ? well_height(c.x, c.y)
                                                                           : kGround;
    const Vector3 at(c.x + 0.05f * std::sin(spin), ground + s * 0.35f + 0.02f * std::fabs(std::sin(spin * 2)),
                     c.y + 0.05f * std::cos(spin));
    const Basis turn = Basis::from_axis_angle({0, 1, 0}, spin) *
                       Basis::from_axis_angle({1, 0, 0}, 1.8f * seconds + c.w) *
                       Basis::from_axis_angle({0, 0, 1}, 0.8f * seconds);
    // Scaling is applied after the turn, so the flattening to 0.7 s stays vertical however the
    // crumb spins. The lift of 0.35 s above is half that height: at s = 0.1 the crumb is 0.07 high
    // with its centre 0.035 up.
    crumbs_->set_instance_transform(i, Transform3D(Basis::from_scale({s, 0.7f * s, 1.18f * s}) * turn, at));
  }
  // Stains of a cleared row, growing in and mixing.
  Image& image = stains_->edit_image();
  // Zero alpha marks a cell as having no stain, and tiles with only such cells around them are
  // moved out of the picture.
  std::fill(image.pixels.begin(), image.pixels.end(), 0);
  for (int column = 0; column < 8; ++column) {
    // Gives 0, 2, 1, 0, 2, 1, 0, 2: neighbours differ, so the mixing shows where puddles overlap.
    const Color c = kPalette[(column * 2) % 3];
    // Swings between 0.2 and 1.0, each column one radian ahead of the one before.
    const float growth = std::clamp(0.6f + 0.4f * std::sin(seconds + column), 0.0f, 1.0f);
    const Vector3 centre = cell_centre(column, 3);
    // The shader reads `stamps` as a plain sampler2D and uses the value as albedo, so the
    // conversion to linear is done here.
    image.set_float_pixel(column, 3,
                          {Color::srgb_to_linear(c.r), Color::srgb_to_linear(c.g),
                           Color::srgb_to_linear(c.b), 1.0f});
    // Row 11 is the colour's row 3 plus the 8 the shader adds. The radius reaches 0.94, more than
    // half a cell, which is why tiles look at their neighbours; past about 1.4 a puddle would be
    // cut off at the edge of the 3 x 3 block.
    image.set_float_pixel(column, 11, {centre.x + 0.1f, centre.z - 0.05f, 0.76f + 0.045f * (column % 5), growth});
    image.set_float_pixel(column, 19, {static_cast<float>(column % 9), 0.2f, 0, 0});
  }
}

}  // namespace engine
