/*
 * Shows the cells a piece would cover by handing one shader up to twelve square centres with their
 * corner radii and drawing a single rectangle over them. project() rebuilds the boxes, uniforms
 * and rectangle when its key changes, and _draw() later paints from that stored state.
 * clay_footprint_opacity() repeats the shader's formula on the CPU, so a change to one has to be
 * made in both.
 */
#include "themes/zudev/view/clay_footprint.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/shader.hpp"

namespace themes {
namespace {

// The 12 and 37.2 in this source repeat MAX_BOXES and HALF by hand, so they must change together.
constexpr const char* kFootprintShader = R"(
uniform vec2 centres[12];
uniform vec4 radii[12];
uniform int count;
uniform vec4 pigment = vec4(0.1, 0.6, 0.8, 1.0);

float rounded_box(vec2 p, float r) {
  vec2 q = abs(p) - vec2(37.2) + vec2(r);
  return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}

void fragment() {
  float d = 10000.0;
  for (int i = 0; i < 12; ++i) {
    if (i >= count) break;
    vec2 p = LOCAL_POSITION - centres[i];
    vec4 r4 = radii[i];
    float r = p.y < 0.0 ? (p.x < 0.0 ? r4.x : r4.y) : (p.x < 0.0 ? r4.z : r4.w);
    d = min(d, rounded_box(p, r));
  }
  float body = 1.0 - smoothstep(-0.6, 1.2, d);
  float soft = 1.0 - smoothstep(0.0, 5.5, d);
  COLOR = vec4(pigment.rgb, 0.25 * body + 0.075 * soft);
}
)";

float smooth(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

bool contains(const std::vector<int>& indices, int cell) {
  return std::find(indices.begin(), indices.end(), cell) != indices.end();
}

// The order of the cells counts, and colours are compared to six significant digits. Centres are
// not part of the key: the same cells keep their old boxes until clear() or another key comes
// between.
std::string key_of(const std::vector<int>& indices, engine::Color colour) {
  std::string key = "[";
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i > 0) key += ", ";
    key += std::to_string(indices[i]);
  }
  char text[96];
  std::snprintf(text, sizeof text, "](%.6g, %.6g, %.6g, %.6g)", colour.r, colour.g, colour.b,
                colour.a);
  return key + text;
}

}  // namespace

std::array<float, 4> clay_footprint_radii(const std::vector<int>& indices, int cell) {
  const int column = cell % 8;
  // The column tests stop a row from wrapping: cell 8 does not touch cell 7. For cells {0, 1},
  // cell 0 gets {11, 0, 11, 0}.
  const bool left = column > 0 && contains(indices, cell - 1);
  const bool right = column < 7 && contains(indices, cell + 1);
  const bool up = contains(indices, cell - 8);
  const bool down = contains(indices, cell + 8);
  const float r = ClayFootprint::RADIUS;
  return {left || up ? 0.0f : r, right || up ? 0.0f : r, left || down ? 0.0f : r,
          right || down ? 0.0f : r};
}

float clay_footprint_opacity(engine::Vector2 point, const std::vector<engine::Vector2>& centres,
                             const std::vector<std::array<float, 4>>& radii, int count) {
  float d = 10000.0f;
  // radii must hold an entry for each box visited here.
  for (int i = 0; i < std::min({count, ClayFootprint::MAX_BOXES, int(centres.size())}); ++i) {
    const engine::Vector2 p = point - centres[std::size_t(i)];
    const std::array<float, 4>& r4 = radii[std::size_t(i)];
    const float r = p.y < 0.0f ? (p.x < 0.0f ? r4[0] : r4[1]) : (p.x < 0.0f ? r4[2] : r4[3]);
    const float qx = std::abs(p.x) - ClayFootprint::HALF + r;
    const float qy = std::abs(p.y) - ClayFootprint::HALF + r;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // Signed distance, negative inside: a lone box's centre gives -37.2 and opacity 0.325, the
    // middle of its edge 0 and about 0.26.
    d = std::min(d, outside + std::min(std::max(qx, qy), 0.0f) - r);
  }
  const float body = 1.0f - smooth(-0.6f, 1.2f, d);
  const float soft = 1.0f - smooth(0.0f, 5.5f, d);
  return 0.25f * body + 0.075f * soft;
}

ClayFootprint::ClayFootprint() {
  set_name("ClayFootprint");
  set_mouse_filter(engine::MouseFilter::Ignore);
  footprint = std::make_shared<engine::ShaderMaterial>(
      engine::Shader::from_source(kFootprintShader, "themes/zudev/view footprint"));
  set_material(footprint);
}

void ClayFootprint::project(const std::vector<int>& indices,
                            const std::function<engine::Vector2(int)>& cell_center,
                            engine::Color colour) {
  // 1 and 2.
  std::string key = key_of(indices, colour);
  if (key == target_key) return;
  target_key = std::move(key);
  boxes.clear();
  // 3.
  std::vector<engine::Vector2> centres;
  std::vector<engine::ShaderVec4> radii;
  for (int cell : indices) {
    const engine::Vector2 centre = cell_center(cell);
    boxes.push_back({centre - engine::Vector2{36, 36}, {72, 72}});
    centres.push_back(centre);
    radii.push_back(clay_footprint_radii(indices, cell));
  }
  // 4.
  if (boxes.empty()) {
    // The redraw wipes the old shape; the uniforms can stay as they were because _draw() paints
    // nothing without boxes.
    _request_redraw();
    return;
  }
  // 5.
  engine::Rect2 bounds = boxes.front();
  for (const engine::Rect2& box : boxes) bounds = bounds.merge(box);
  // A box reaches 36 from its centre, so with GROW the rectangle ends 43 out, 5.8 past the
  // shader's edge at 37.2; the soft rim has faded out by 5.5 and is not cut.
  target_rect = bounds.grow(GROW);
  // 6 and 7.
  const int count = std::min(static_cast<int>(indices.size()), MAX_BOXES);
  // Padded to the full length of the shader's arrays; count keeps its loop off the padding.
  centres.resize(MAX_BOXES, engine::Vector2{});
  radii.resize(MAX_BOXES, engine::ShaderVec4{});
  footprint->set_shader_parameter("centres", centres);
  footprint->set_shader_parameter("radii", radii);
  footprint->set_shader_parameter("count", count);
  footprint->set_shader_parameter(
      "pigment", engine::Color(colour.r * 0.82f, colour.g * 0.82f, colour.b * 0.82f, colour.a));
  // 8.
  _request_redraw();
}

void ClayFootprint::clear() {
  if (boxes.empty()) return;
  boxes.clear();
  // Without this, projecting the same cells again would match the old key and show nothing.
  target_key.clear();
  _request_redraw();
}

void ClayFootprint::_request_redraw() {
  ++redraw_requests;
  queue_redraw();
}

void ClayFootprint::_draw() {
  if (!boxes.empty()) draw_rect(target_rect, engine::Color(1, 1, 1, 1));
}

}  // namespace themes
