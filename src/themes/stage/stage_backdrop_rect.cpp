#include "themes/stage/stage_backdrop_rect.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "themes/apricot/theme.hpp"
#include "themes/art/shared/stage_materials.hpp"
#include "themes/art/wasser/water_art.hpp"
#include "themes/chrom/theme.hpp"
#include "themes/holo/theme.hpp"
#include "themes/neon/theme.hpp"
#include "themes/shared/background_clarity.hpp"
#include "themes/vezodarer/materials/butter_art.hpp"

namespace themes {

namespace {

// The part of `r` between the rows `drawn.x` and `drawn.y`, or all of it without them; nothing
// if that has no area.
std::optional<engine::Rect2> within_rows(const engine::Rect2& r,
                                         const std::optional<engine::Vector2>& drawn) {
  if (!drawn) return r;
  const float top = std::max(r.position.y, drawn->x), bottom = std::min(r.end().y, drawn->y);
  if (!(bottom > top) || !(r.size.x > 0.0f)) return std::nullopt;
  return engine::Rect2(r.position.x, top, r.size.x, bottom - top);
}

}  // namespace

// Rows of the rectangle in its own coordinates (the child sits at its origin), filled in its
// colour and worn with another program: the quiet rows below the quiet top, the mirror's parts
// among them, and the detail rows the plain program draws (round the mirror's parts, or above
// the clarity band and the board cover). Both sides of each split meet on exactly the same
// edge, so every pixel is drawn once.
class StageBackdropRect::Rows final : public engine::Control {
 public:
  explicit Rows(const StageBackdropRect& owner) : owner_(owner) {}
  void set_rows(std::vector<engine::Rect2> rows, engine::Color color) {
    if (rows_ == rows && color_ == color) return;
    rows_ = std::move(rows);
    color_ = color;
    queue_redraw();
  }
  const std::vector<engine::Rect2>& rows() const { return rows_; }

 protected:
  void _draw() override {
    const std::optional<engine::Vector2> drawn = owner_._drawn_rows();
    for (const engine::Rect2& r : rows_) {
      if (const std::optional<engine::Rect2> part = within_rows(r, drawn)) draw_rect(*part, color_);
    }
  }

 private:
  const StageBackdropRect& owner_;
  std::vector<engine::Rect2> rows_;
  engine::Color color_;
};

namespace {

// Screen rectangles in a rectangle's coordinates (`to_local` upright), those without area
// left out.
std::vector<engine::Rect2> local_parts(const std::vector<engine::Rect2>& screen_parts,
                                       const engine::Transform2D& to_local) {
  std::vector<engine::Rect2> parts;
  for (const engine::Rect2& part : screen_parts) {
    const engine::Rect2 local =
        engine::Rect2(to_local.xform(part.position), {}).expand(to_local.xform(part.end()));
    if (local.has_area()) parts.push_back(local);
  }
  return parts;
}

// `region` cut into what lies inside some of `parts` and what lies outside them all: band by
// band between the parts' top and bottom edges, the runs across each band (like bands joined).
// Both sides meet on exactly the same edges, so every pixel of the region is drawn once.
struct Cut {
  std::vector<engine::Rect2> inside, outside;
};
Cut cut_by_parts(const std::vector<engine::Rect2>& parts, const engine::Rect2& region) {
  const float left = region.position.x, right = region.end().x;
  const float top = region.position.y, bottom = region.end().y;
  std::vector<engine::Rect2> within;
  std::vector<float> edges{top, bottom};
  for (const engine::Rect2& part : parts) {
    const float x0 = std::clamp(part.position.x, left, right);
    const float x1 = std::clamp(part.end().x, left, right);
    const float y0 = std::clamp(part.position.y, top, bottom);
    const float y1 = std::clamp(part.end().y, top, bottom);
    if (!(x1 > x0 && y1 > y0)) continue;
    within.emplace_back(x0, y0, x1 - x0, y1 - y0);
    edges.push_back(y0);
    edges.push_back(y1);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  Cut cut;
  // The runs (left and right) the parts cover across the band being laid, and where the band
  // with those runs began.
  std::vector<engine::Vector2> runs, band_runs;
  float band_top = top;
  const auto lay = [&](float band_bottom) {
    if (!(band_bottom > band_top)) return;
    const float high = band_bottom - band_top;
    float from = left;
    for (const engine::Vector2 run : band_runs) {
      if (run.x > from) cut.outside.emplace_back(from, band_top, run.x - from, high);
      cut.inside.emplace_back(run.x, band_top, run.y - run.x, high);
      from = run.y;
    }
    if (right > from) cut.outside.emplace_back(from, band_top, right - from, high);
  };
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const float y0 = edges[i], y1 = edges[i + 1];
    runs.clear();
    for (const engine::Rect2& part : within) {
      if (part.position.y <= y0 && part.end().y >= y1) runs.emplace_back(part.position.x, part.end().x);
    }
    std::sort(runs.begin(), runs.end(),
              [](engine::Vector2 a, engine::Vector2 b) { return a.x < b.x; });
    std::vector<engine::Vector2> joined;
    for (const engine::Vector2 run : runs) {
      if (!joined.empty() && run.x <= joined.back().y) {
        joined.back().y = std::max(joined.back().y, run.y);
      } else {
        joined.push_back(run);
      }
    }
    if (joined == band_runs) continue;
    lay(y0);
    band_runs = std::move(joined);
    band_top = y0;
  }
  lay(bottom);
  return cut;
}

// Moves the parts of `rows` above `end` (its own coordinates) out of it: a row across `end`
// is split there, both halves on the same edge.
std::vector<engine::Rect2> split_above(std::vector<engine::Rect2>& rows, float end) {
  std::vector<engine::Rect2> above, below;
  for (const engine::Rect2& r : rows) {
    if (r.end().y <= end) {
      above.push_back(r);
    } else if (r.position.y >= end) {
      below.push_back(r);
    } else {
      above.emplace_back(r.position.x, r.position.y, r.size.x, end - r.position.y);
      below.emplace_back(r.position.x, end, r.size.x, r.end().y - end);
    }
  }
  rows = std::move(below);
  return above;
}

}  // namespace

StageBackdropRect::StageBackdropRect() {
  auto plain = std::make_unique<Rows>(*this);
  plain->set_name("PlainRows");
  plain->set_mouse_filter(engine::MouseFilter::Ignore);
  plain_ = add_child(std::move(plain));
  auto above = std::make_unique<Rows>(*this);
  above->set_name("BandFreePlainRows");
  above->set_mouse_filter(engine::MouseFilter::Ignore);
  band_free_plain_ = add_child(std::move(above));
  auto quiet = std::make_unique<Rows>(*this);
  quiet->set_name("QuietRows");
  quiet->set_mouse_filter(engine::MouseFilter::Ignore);
  quiet_ = add_child(std::move(quiet));
  auto unmirrored = std::make_unique<Rows>(*this);
  unmirrored->set_name("UnmirroredQuietRows");
  unmirrored->set_mouse_filter(engine::MouseFilter::Ignore);
  quiet_unmirrored_ = add_child(std::move(unmirrored));
}

void StageBackdropRect::set_hole(std::optional<engine::Rect2> hole) {
  if (hole_ == hole) return;
  hole_ = hole;
  queue_redraw();
}

void StageBackdropRect::set_quiet_top(std::optional<float> top) {
  const engine::Vector2 size = get_size();
  if (top && !(*top > 0.0f && *top < size.y)) top.reset();
  const bool moved = quiet_top_ != top;
  // The mirror's parts were found for the old top.
  if (moved) quiet_parts_.reset();
  quiet_top_ = top;
  _lay_quiet_rows();
  if (moved) queue_redraw();
}

// The quiet rows whole, or on the Chrome floor the mirror's parts among them with the rest
// left to the quiet program without the read.
void StageBackdropRect::_lay_quiet_rows() {
  const engine::Vector2 size = get_size();
  std::vector<engine::Rect2> mirrored, unmirrored;
  if (quiet_top_ && quiet_parts_) {
    Cut cut = cut_by_parts(*quiet_parts_, {0.0f, *quiet_top_, size.x, size.y - *quiet_top_});
    mirrored = std::move(cut.inside);
    unmirrored = std::move(cut.outside);
  } else if (quiet_top_) {
    mirrored.emplace_back(0.0f, *quiet_top_, size.x, size.y - *quiet_top_);
  }
  quiet_->set_rows(std::move(mirrored), get_color());
  quiet_unmirrored_->set_rows(std::move(unmirrored), get_color());
}

engine::Control& StageBackdropRect::quiet_rows() const {
  return *quiet_;
}

engine::Control& StageBackdropRect::unmirrored_quiet_rows() const {
  return *quiet_unmirrored_;
}

engine::Control& StageBackdropRect::plain_rows() const {
  return *plain_;
}

const std::vector<engine::Rect2>& StageBackdropRect::band_free_plain_rows() const {
  return band_free_plain_->rows();
}

std::optional<float> StageBackdropRect::quiet_top() const {
  return quiet_top_;
}

namespace {

// Whether a backdrop paints only its quiet colours past its clarity band (else detail of its
// own, and its rows stay with it).
bool quiet_past_band(const engine::ShaderMaterial& stage) {
  const std::shared_ptr<engine::Shader>& shader = stage.get_shader();
  const std::string_view name = shader->name();
  if (name == LivingStageArt::SHADER || name == NeonTheme::BACKGROUND ||
      name == ApricotTheme::BACKGROUND || name == HoloTheme::BACKGROUND ||
      name == WaterArt::BACKGROUND) {
    return true;
  }
  return ButterArt::is_prepared() && shader == ButterArt::backdrop()->get_shader();
}

// The shared stage's program without the mirror, the band, the cover and the quiet colour.
bool shared_stage_band_free(const engine::ShaderMaterial& stage) {
  return stage.get_shader()->name() == LivingStageArt::SHADER && stage.has_uniform("unmirrored") &&
         int(stage.number("theme")) != ChromeTheme::ID;
}

// `to` drawn as `from` draws: its program, shading, blending and values.
void wear_like(engine::ShaderMaterial& to, const engine::ShaderMaterial& from) {
  to.set_shader(from.get_shader());
  to.set_unshaded(from.is_unshaded());
  to.set_blend_mode(from.get_blend_mode());
  for (const auto& [name, value] : from.parameters()) to.set_shader_parameter(name, value);
}

// Hands `to` the values of `names` that `from` holds; false if it lacks one.
bool copy_parameters(const engine::ShaderMaterial& from, engine::ShaderMaterial& to,
                     std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const engine::ShaderValue* v = from.get_shader_parameter(name);
    if (v == nullptr) return false;
    to.set_shader_parameter(name, *v);
  }
  return true;
}

}  // namespace

bool has_band_free_program(const engine::ShaderMaterial& stage) {
  if (!stage.get_shader()) return false;
  return stage.has_uniform("above_band") || shared_stage_band_free(stage);
}

void StageBackdropRect::sync_quiet_rows(const engine::ShaderMaterial* stage,
                                        engine::Vector2 viewport) {
  const bool quiet = stage != nullptr && stage->get_shader() && quiet_past_band(*stage);
  const engine::ShaderValue* band = stage ? stage->get_shader_parameter("clutter_fade") : nullptr;
  viewport_ = viewport;
  const engine::Transform2D to_local = get_global_transform_with_canvas().affine_inverse();
  // Only backdrops whose every pixel past the band is the quiet colour, with quiet colours and a
  // band of their own, on an upright rectangle (so screen rows stay rows).
  std::optional<float> top;
  if (quiet && band && std::holds_alternative<engine::Vector2>(*band) &&
      to_local.x.y == 0.0f && to_local.y.x == 0.0f && viewport.y > 0.0f) {
    // Where the band ends, as the shaders have it; a pixel to spare, so every row below shows
    // no detail at all.
    const engine::Vector2 fade = std::get<engine::Vector2>(*band);
    const float lower = std::max(fade.y, fade.x + CLARITY_MIN_SPAN);
    const float row = std::ceil(lower * viewport.y) + 1.0f;
    if (row < viewport.y) top = to_local.xform(engine::Vector2(0.0f, row)).y;
  }
  if (top) {
    if (!quiet_material_) {
      quiet_material_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(QUIET_SHADER));
      quiet_material_->set_unshaded(true);
      quiet_material_->set_blend_mode(engine::BlendMode::Opaque);
      quiet_->set_material(quiet_material_);
    }
    engine::ShaderMaterial& m = *quiet_material_;
    if (!copy_parameters(*stage, m, {"quiet_top", "quiet_bottom"})) top.reset();
    // The shared stage's palette holds its quiet colours too; any other backdrop's are fed.
    const engine::ShaderValue* palette = stage->get_shader_parameter("palette");
    m.set_shader_parameter("palette", palette != nullptr ? *palette : engine::ShaderValue{0});
    const bool mirror = stage->get_shader()->name() == LivingStageArt::SHADER &&
                        int(stage->number("theme")) == ChromeTheme::ID;
    m.set_shader_parameter("mirror", mirror ? 1 : 0);
    // No picture to mirror yet: the stage draws the rows itself.
    if (mirror && !copy_parameters(*stage, m, {"reflection_scene", "reflection_strength"})) {
      top.reset();
    }
  }
  set_quiet_top(top);
}

void StageBackdropRect::sync_plain_rows(const engine::ShaderMaterial* stage,
                                        std::optional<std::vector<engine::Rect2>> mirror_parts) {
  const engine::Vector2 size = get_size();
  const float bottom = quiet_top_.value_or(size.y);
  const engine::Transform2D to_local = get_global_transform_with_canvas().affine_inverse();
  const bool upright = to_local.x.y == 0.0f && to_local.y.x == 0.0f && to_local.y.y > 0.0f;
  std::optional<Cut> rows;
  if (mirror_parts && !hole_ && stage != nullptr && stage->get_shader() &&
      stage->has_uniform("unmirrored") && upright) {
    rows = cut_by_parts(local_parts(*mirror_parts, to_local), {0.0f, 0.0f, size.x, bottom});
  }
  const std::optional<BandFree> band_free =
      rows ? std::nullopt : _band_free_rows(stage, to_local, upright);
  const std::optional<FrameBand> frame_band =
      rows || band_free ? std::nullopt : _frame_band(stage, upright);
  std::vector<engine::Rect2> plain, above;
  if (frame_band) {
    if (!plain_material_) {
      plain_material_ = std::make_shared<engine::ShaderMaterial>();
      plain_->set_material(plain_material_);
    }
    wear_like(*plain_material_, *stage);
    plain_material_->set_shader_parameter("frame_part", 1);
    // Round the band (above, beside and below it) and inside it.
    const engine::Rect2& r = frame_band->reach;
    plain.emplace_back(0.0f, 0.0f, size.x, r.position.y);
    plain.emplace_back(0.0f, r.position.y, r.position.x, r.size.y);
    plain.emplace_back(r.end().x, r.position.y, size.x - r.end().x, r.size.y);
    plain.emplace_back(0.0f, r.end().y, size.x, size.y - r.end().y);
    plain.push_back(frame_band->clear);
  } else if (rows || band_free) {
    if (!plain_material_) {
      plain_material_ = std::make_shared<engine::ShaderMaterial>();
      plain_->set_material(plain_material_);
    }
    engine::ShaderMaterial& m = *plain_material_;
    wear_like(m, *stage);
    if (rows) {
      m.set_shader_parameter("unmirrored", 1);
      plain = std::move(rows->outside);
      if (const std::optional<float> end = _unmirrored_band_free_end(*stage, to_local)) {
        above = split_above(plain, *end);
        if (!band_free_plain_material_) {
          band_free_plain_material_ = std::make_shared<engine::ShaderMaterial>();
          band_free_plain_->set_material(band_free_plain_material_);
        }
        wear_like(*band_free_plain_material_, m);
        band_free_plain_material_->set_shader_parameter("unmirrored", 2);
      }
    } else {
      if (shared_stage_band_free(*stage)) {
        m.set_shader_parameter("unmirrored", 2);
      } else {
        m.set_shader_parameter("above_band", 1);
      }
      const float end = band_free->end;
      if (const std::optional<engine::Rect2>& g = band_free->cover) {
        // Above, beside and below the cover, down to the band.
        plain.emplace_back(0.0f, 0.0f, size.x, g->position.y);
        plain.emplace_back(0.0f, g->position.y, g->position.x, g->size.y);
        plain.emplace_back(g->end().x, g->position.y, size.x - g->end().x, g->size.y);
        plain.emplace_back(0.0f, g->end().y, size.x, end - g->end().y);
      } else {
        plain.emplace_back(0.0f, 0.0f, size.x, end);
      }
    }
  }
  ring_parts_.clear();
  if (band_free && plain_material_) _cut_by_rings(plain, to_local);
  for (std::size_t i = 0; i < ring_rows_.size(); ++i) {
    std::vector<engine::Rect2> parts;
    for (auto& [mask, rects] : ring_parts_) {
      if (mask == unsigned(i)) parts = rects;
    }
    ring_rows_[i]->set_rows(std::move(parts), get_color());
  }
  _split_quiet_rows(mirror_parts, to_local, upright);
  plain_->set_rows(std::move(plain), get_color());
  band_free_plain_->set_rows(std::move(above), get_color());
  std::optional<std::vector<engine::Rect2>> mirrored;
  if (rows) mirrored = std::move(rows->inside);
  if (mirror_parts_ == mirrored && band_free_ == band_free && frame_band_ == frame_band) return;
  mirror_parts_ = std::move(mirrored);
  band_free_ = band_free;
  frame_band_ = frame_band;
  queue_redraw();
}

namespace {

// Which of the first `live` rings of light (two entries a slot: the centre in screen units,
// then the squared distances inside and outside which it shows nothing) may show on some pixel
// of `box` (screen pixels), a bit each. Screen units are the screen's height; a pixel and a
// thousandth to spare for the rounding of both sides.
unsigned rings_reaching(const engine::Rect2& box, const std::vector<engine::ShaderVec4>& rings,
                        int live, engine::Vector2 viewport) {
  const float unit = 1.0f / viewport.y, aspect = viewport.x / viewport.y;
  const float x0 = (box.position.x - 1.0f) * unit, x1 = (box.end().x + 1.0f) * unit;
  const float y0 = (box.position.y - 1.0f) * unit, y1 = (box.end().y + 1.0f) * unit;
  unsigned mask = 0;
  for (int i = 0; i < live && std::size_t(2 * i + 1) < rings.size(); ++i) {
    const engine::ShaderVec4& centre = rings[std::size_t(2 * i)];
    const engine::ShaderVec4& reach = rings[std::size_t(2 * i + 1)];
    const float cx = centre[0] * aspect, cy = centre[1];
    const float nx = std::max({x0 - cx, 0.0f, cx - x1}), ny = std::max({y0 - cy, 0.0f, cy - y1});
    const float fx = std::max(std::fabs(x0 - cx), std::fabs(x1 - cx));
    const float fy = std::max(std::fabs(y0 - cy), std::fabs(y1 - cy));
    const float nearest = nx * nx + ny * ny, farthest = fx * fx + fy * fy;
    constexpr float kSpare = 1.001f;
    if (nearest > reach[1] * kSpare || farthest * kSpare < reach[0]) continue;
    mask |= 1u << i;
  }
  return mask;
}

}  // namespace

void StageBackdropRect::_cut_by_rings(std::vector<engine::Rect2>& plain,
                                      const engine::Transform2D& to_local) {
  const engine::ShaderMaterial& m = *plain_material_;
  if (!m.has_uniform("rings") || !m.has_uniform("live_rings")) return;
  const int live = int(m.number("live_rings"));
  const engine::ShaderValue* value = m.get_shader_parameter("rings");
  const auto* rings = value ? std::get_if<std::vector<engine::ShaderVec4>>(value) : nullptr;
  if (live <= 0 || live > 4 || rings == nullptr || viewport_.x <= 0.0f || viewport_.y <= 0.0f) {
    return;
  }
  const unsigned all = (1u << live) - 1u;
  const engine::Transform2D to_screen = to_local.affine_inverse();
  // The grid's lines in this rectangle's coordinates: both sides of a line meet on the very
  // same edge.
  const auto local_x = [&](float x) { return to_local.xform(engine::Vector2(x, 0.0f)).x; };
  const auto local_y = [&](float y) { return to_local.xform(engine::Vector2(0.0f, y)).y; };
  std::map<unsigned, std::vector<engine::Rect2>> parts;
  std::vector<engine::Rect2> whole;
  for (const engine::Rect2& r : plain) {
    const engine::Vector2 a = to_screen.xform(r.position), b = to_screen.xform(r.end());
    const int gx0 = int(std::floor(a.x / kRingTile)), gx1 = int(std::ceil(b.x / kRingTile));
    const int gy0 = int(std::floor(a.y / kRingTile)), gy1 = int(std::ceil(b.y / kRingTile));
    for (int gy = gy0; gy < gy1; ++gy) {
      const float top = gy == gy0 ? r.position.y : local_y(float(gy) * kRingTile);
      const float bottom = gy + 1 == gy1 ? r.end().y : local_y(float(gy + 1) * kRingTile);
      if (!(bottom > top)) continue;
      // Runs of cells the same rings reach, joined.
      float from = r.position.x;
      unsigned run = 0;
      for (int gx = gx0; gx < gx1; ++gx) {
        const float left = gx == gx0 ? r.position.x : local_x(float(gx) * kRingTile);
        const float right = gx + 1 == gx1 ? r.end().x : local_x(float(gx + 1) * kRingTile);
        const engine::Vector2 p = to_screen.xform(engine::Vector2(left, top));
        const engine::Vector2 q = to_screen.xform(engine::Vector2(right, bottom));
        const unsigned mask = rings_reaching(engine::Rect2(p, q - p), *rings, live, viewport_);
        if (gx > gx0 && mask != run) {
          (run == all ? whole : parts[run]).emplace_back(from, top, left - from, bottom - top);
          from = left;
        }
        run = mask;
      }
      (run == all ? whole : parts[run]).emplace_back(from, top, r.end().x - from, bottom - top);
    }
  }
  // A draw of its own costs the game thread more than a few tiles run with a ring too many (a
  // ring adds nothing where it cannot reach): small parts stay with the plain rows.
  const float scale = std::fabs(to_screen.x.x * to_screen.y.y);
  for (auto it = parts.begin(); it != parts.end();) {
    float area = 0.0f;
    for (const engine::Rect2& r : it->second) area += r.get_area() * scale;
    if (area >= kRingPartLeast) {
      ++it;
      continue;
    }
    whole.insert(whole.end(), it->second.begin(), it->second.end());
    it = parts.erase(it);
  }
  plain = std::move(whole);
  for (auto& [mask, rects] : parts) {
    while (ring_rows_.size() <= mask) {
      auto rows = std::make_unique<Rows>(*this);
      rows->set_name("RingRows");
      rows->set_mouse_filter(engine::MouseFilter::Ignore);
      ring_rows_.push_back(add_child(std::move(rows)));
      ring_materials_.push_back(std::make_shared<engine::ShaderMaterial>());
      ring_rows_.back()->set_material(ring_materials_.back());
    }
    // The rings of the mask to the front, in their order, the others dead: the sums come out
    // the same, as a ring adds nothing where it cannot reach.
    std::vector<engine::ShaderVec4> kept;
    for (int i = 0; i < live; ++i) {
      if ((mask & (1u << i)) == 0) continue;
      kept.push_back((*rings)[std::size_t(2 * i)]);
      kept.push_back((*rings)[std::size_t(2 * i + 1)]);
    }
    const int count = int(kept.size() / 2);
    while (kept.size() < rings->size()) {
      kept.push_back({0.0f, 0.0f, 0.0f, 1.0f});
      kept.push_back({0.0f, -1.0f, 0.0f, 0.0f});
    }
    engine::ShaderMaterial& own = *ring_materials_[mask];
    wear_like(own, m);
    own.set_shader_parameter("rings", std::move(kept));
    own.set_shader_parameter("live_rings", count);
    ring_parts_.emplace_back(mask, std::move(rects));
  }
}

// The band the backdrop's frame program is needed in, when the rest of this upright rectangle
// without a hole or quiet rows can take the program without it: the band's outer box inside
// the rectangle, its inner box inside that.
std::optional<StageBackdropRect::FrameBand> StageBackdropRect::_frame_band(
    const engine::ShaderMaterial* stage, bool upright) const {
  if (stage == nullptr || !stage->get_shader() || !stage->has_uniform("frame_part") || !upright ||
      hole_ || quiet_top_) {
    return std::nullopt;
  }
  const auto box = [&](const char* name) -> std::optional<engine::Rect2> {
    const engine::ShaderValue* v = stage->get_shader_parameter(name);
    const auto* b = v ? std::get_if<engine::ShaderVec4>(v) : nullptr;
    if (b == nullptr || !((*b)[2] > (*b)[0]) || !((*b)[3] > (*b)[1])) return std::nullopt;
    return engine::Rect2((*b)[0], (*b)[1], (*b)[2] - (*b)[0], (*b)[3] - (*b)[1]);
  };
  const std::optional<engine::Rect2> reach = box("frame_reach");
  const std::optional<engine::Rect2> clear = box("frame_clear");
  const engine::Vector2 size = get_size();
  if (!reach || !clear || !(reach->position.x > 0.0f) || !(reach->position.y > 0.0f) ||
      !(reach->end().x < size.x) || !(reach->end().y < size.y) ||
      !(clear->position.x > reach->position.x) || !(clear->position.y > reach->position.y) ||
      !(clear->end().x < reach->end().x) || !(clear->end().y < reach->end().y)) {
    return std::nullopt;
  }
  return FrameBand{*reach, *clear};
}

// Where the rows the Chrome stage draws without its mirror may leave out the band's code too
// (its `unmirrored` program 2): the rows above the band's start, a pixel to spare, as the
// shaders have it; none while anything is covered (the program leaves out the cover's test).
std::optional<float> StageBackdropRect::_unmirrored_band_free_end(
    const engine::ShaderMaterial& stage, const engine::Transform2D& to_local) const {
  if (viewport_.y <= 0.0f) return std::nullopt;
  const engine::ShaderValue* band = stage.get_shader_parameter("clutter_fade");
  if (band == nullptr || !std::holds_alternative<engine::Vector2>(*band)) return std::nullopt;
  if (const engine::ShaderValue* cover = stage.get_shader_parameter("covered")) {
    const auto* c = std::get_if<engine::ShaderVec4>(cover);
    if (c == nullptr || ((*c)[2] > (*c)[0] && (*c)[3] > (*c)[1])) return std::nullopt;
  }
  const float row = std::floor(std::get<engine::Vector2>(*band).x * viewport_.y) - 1.0f;
  const float end = std::min(to_local.xform(engine::Vector2(0.0f, row)).y,
                             quiet_top_.value_or(get_size().y));
  if (!(end > 0.0f)) return std::nullopt;
  return end;
}

// The pixels that show full detail and no board cover on a backdrop with a program for them, a
// pixel to spare, as the shaders have them: the rows above the band's start, less the cover
// grown to whole pixels when it lies inside the rectangle above the band (and round the hole),
// else only those above the cover's top.
std::optional<StageBackdropRect::BandFree> StageBackdropRect::_band_free_rows(
    const engine::ShaderMaterial* stage, const engine::Transform2D& to_local, bool upright) const {
  if (stage == nullptr || !has_band_free_program(*stage) || !upright ||
      viewport_.x <= 0.0f || viewport_.y <= 0.0f) {
    return std::nullopt;
  }
  const engine::ShaderValue* band = stage->get_shader_parameter("clutter_fade");
  if (band == nullptr || !std::holds_alternative<engine::Vector2>(*band)) return std::nullopt;
  const engine::Vector2 size = get_size();
  const float bottom = quiet_top_.value_or(size.y);
  const auto local_y = [&](float row) { return to_local.xform(engine::Vector2(0.0f, row)).y; };
  float end = std::min(local_y(std::floor(std::get<engine::Vector2>(*band).x * viewport_.y) - 1.0f),
                       bottom);
  std::optional<engine::Rect2> grown;
  const engine::ShaderValue* cover = stage->get_shader_parameter("covered");
  if (cover != nullptr && std::holds_alternative<engine::ShaderVec4>(*cover)) {
    const engine::ShaderVec4& c = std::get<engine::ShaderVec4>(*cover);
    if (c[2] > c[0] && c[3] > c[1]) {
      const engine::Vector2 a = to_local.xform(engine::Vector2(std::floor(c[0] * viewport_.x) - 1.0f,
                                                               std::floor(c[1] * viewport_.y) - 1.0f));
      const engine::Vector2 b = to_local.xform(engine::Vector2(std::ceil(c[2] * viewport_.x) + 1.0f,
                                                               std::ceil(c[3] * viewport_.y) + 1.0f));
      const engine::Rect2 g(a, b - a);
      const bool holds_hole = !hole_ || (hole_->position.x > a.x && hole_->position.y > a.y &&
                                         hole_->end().x < b.x && hole_->end().y < b.y);
      if (a.x > 0.0f && a.y > 0.0f && b.x < size.x && b.y < end && holds_hole) {
        grown = g;
      } else {
        end = std::min(end, a.y);
      }
    }
  }
  if (!(end > 0.0f)) return std::nullopt;
  return BandFree{end, grown};
}

// The quiet rows read the mirror only in its parts; the rest of them is drawn by a quiet
// program without the read, the same pixels where the picture holds nothing.
void StageBackdropRect::_split_quiet_rows(
    const std::optional<std::vector<engine::Rect2>>& mirror_parts,
    const engine::Transform2D& to_local, bool upright) {
  std::optional<std::vector<engine::Rect2>> parts;
  if (quiet_top_ && quiet_material_ && mirror_parts && upright &&
      int(quiet_material_->number("mirror")) == 1) {
    if (!quiet_unmirrored_material_) {
      quiet_unmirrored_material_ =
          std::make_shared<engine::ShaderMaterial>(engine::Shader::load(QUIET_SHADER));
      quiet_unmirrored_material_->set_unshaded(true);
      quiet_unmirrored_material_->set_blend_mode(engine::BlendMode::Opaque);
      quiet_unmirrored_material_->set_shader_parameter("mirror", 0);
      quiet_unmirrored_->set_material(quiet_unmirrored_material_);
    }
    if (copy_parameters(*quiet_material_, *quiet_unmirrored_material_,
                        {"quiet_top", "quiet_bottom", "palette"})) {
      parts = local_parts(*mirror_parts, to_local);
    }
  }
  quiet_parts_ = std::move(parts);
  _lay_quiet_rows();
}

void StageBackdropRect::set_stood_in(bool stood_in) {
  if (stood_in_ == stood_in) return;
  stood_in_ = stood_in;
  _redraw_all();
}

void StageBackdropRect::set_live_rows(std::optional<engine::Vector2> rows) {
  if (live_rows_ == rows) return;
  live_rows_ = rows;
  if (stood_in_) _redraw_all();
}

std::optional<engine::Vector2> StageBackdropRect::_drawn_rows() const {
  if (!stood_in_) return std::nullopt;
  return live_rows_.value_or(engine::Vector2(0.0f, 0.0f));
}

void StageBackdropRect::_redraw_all() {
  queue_redraw();
  for (Rows* rows : {plain_, band_free_plain_, quiet_, quiet_unmirrored_}) rows->queue_redraw();
  for (Rows* rows : ring_rows_) rows->queue_redraw();
}

void StageBackdropRect::_draw() {
  const std::optional<engine::Vector2> drawn = _drawn_rows();
  if (drawn && !(drawn->y > drawn->x)) return;
  const engine::Vector2 size = get_size();
  const float bottom = quiet_top_.value_or(size.y);
  const float top = band_free_ ? band_free_->end : 0.0f;
  const engine::Color color = get_color();
  const auto rect = [&](const engine::Rect2& r) {
    if (const std::optional<engine::Rect2> part = within_rows(r, drawn)) draw_rect(*part, color);
  };
  // Only some rows: the ring as the rectangles of those rows round the hole.
  const auto ring = [&](const engine::Rect2& outer, const engine::Rect2& hole) {
    if (!drawn) {
      _draw_ring(outer, hole, color);
    } else if (const std::optional<engine::Rect2> part = within_rows(outer, drawn)) {
      for (const engine::Rect2& r : cut_by_parts({hole}, *part).outside) draw_rect(r, color);
    }
  };
  if (mirror_parts_) {
    for (const engine::Rect2& part : *mirror_parts_) rect(part);
    return;
  }
  // The frame's band; the plain rows draw round it and inside it.
  if (frame_band_) {
    ring(frame_band_->reach, frame_band_->clear);
    return;
  }
  // The band-free rows run beside the cover: this draws the band's rows and the cover.
  if (band_free_ && band_free_->cover) {
    const engine::Rect2& g = *band_free_->cover;
    rect({0, top, size.x, bottom - top});
    const bool in_cover = hole_ && hole_->size.x > 0 && hole_->size.y > 0 &&
                          hole_->position.x > g.position.x && hole_->position.y > g.position.y &&
                          hole_->end().x < g.end().x && hole_->end().y < g.end().y;
    if (!in_cover) {
      rect(g);
    } else {
      ring(g, *hole_);
    }
    return;
  }
  if (!hole_ || hole_->size.x <= 0 || hole_->size.y <= 0 || hole_->position.x <= 0 ||
      hole_->position.y <= top || hole_->end().x >= size.x || hole_->end().y >= bottom) {
    rect({0, top, size.x, bottom - top});
    return;
  }
  ring({0, top, size.x, bottom - top}, *hole_);
}

// Four trapezoids between `outer`'s edge and the hole inside it. Neighbours share their corner
// points exactly, so every pixel outside the hole is drawn once and none twice.
void StageBackdropRect::_draw_ring(const engine::Rect2& ring, const engine::Rect2& hole,
                                   engine::Color color) {
  const engine::Vector2 size = get_size();
  const engine::Vector2 outer[4] = {ring.position, {ring.end().x, ring.position.y}, ring.end(),
                                    {ring.position.x, ring.end().y}};
  const engine::Vector2 inner[4] = {hole.position, {hole.end().x, hole.position.y}, hole.end(),
                                    {hole.position.x, hole.end().y}};
  std::vector<engine::Vector2> points, uvs;
  for (int i = 0; i < 4; ++i) {
    points.push_back(outer[i]);
    points.push_back(inner[i]);
  }
  for (const engine::Vector2 p : points) uvs.push_back(p / size);
  std::vector<int> indices;
  for (int i = 0; i < 4; ++i) {
    const int o0 = 2 * i, i0 = o0 + 1, o1 = (o0 + 2) % 8, i1 = o1 + 1;
    for (int k : {o0, o1, i1, o0, i1, i0}) indices.push_back(k);
  }
  const std::vector<engine::Color> colors(points.size(), color);
  draw_mesh(points, uvs, colors, indices);
}

}  // namespace themes
