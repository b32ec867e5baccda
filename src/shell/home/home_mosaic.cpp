/*
 * Shows a heart made of three tile blocks, or one drawn picture in the pencil look without a pen
 * style, and plays its landing. configure builds the child nodes, _process advances the idle clock
 * and the landing age, update_pose turns those two times into positions, scales and shader values,
 * and _draw adds a burst after the impact. Call configure once per node: each call adds children,
 * and update_pose has offsets for three blocks only.
 */
#include "shell/home/home_mosaic.hpp"
#include "themes/art/bleistift/pencil_hud.hpp"
#include "themes/art/relief/relief_art.hpp"
#include "themes/bleistift/pen_style.hpp"
#include "themes/catalog/theme_catalog.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace shell {
namespace {

constexpr int kChromeLook = themes::ChromeTheme::ID;
constexpr double kBounceLength = 0.12;
constexpr double kBurstLength = 0.20;

double clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

}  // namespace

HomeMosaic::HomeMosaic() : engine::Control("HomeMosaic") {
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_process(false);
}

// Chrome's silvers win over the ballpoint blue, and both win over the palette. The modulo repeats
// a short palette: two colours give 0, 1, 0. With butter set, all three blocks take colour 1, or
// colour 0 if the palette has just one.
std::array<engine::Color, 3> HomeMosaic::block_tints(const themes::BoardLook& look, int look_id,
                                                     bool ballpoint) {
  std::array<engine::Color, 3> tints{};
  const auto colors = look.palette.colors();
  for (int i = 0; i < 3; ++i) {
    if (look_id == kChromeLook) {
      static constexpr std::uint32_t kSilver[3] = {0xD7DFE6, 0xB0BCC8, 0xEFF4F6};
      tints[std::size_t(i)] = engine::Color::hex_rgb(kSilver[i]);
    } else if (ballpoint) {
      tints[std::size_t(i)] = engine::Color::hex_rgb(0x172AA8);
    } else if (colors.empty()) {
      tints[std::size_t(i)] = look.accent;
    } else {
      const std::size_t index = look.butter ? 1 : std::size_t(i);
      tints[std::size_t(i)] = colors[index % colors.size()];
    }
  }
  return tints;
}

bool HomeMosaic::copies_screen(int look_id) {
  return look_id == themes::OpalTheme::ID || look_id == themes::ChromeTheme::ID ||
         look_id == themes::HoloTheme::ID || look_id == themes::WaterTheme::ID;
}

void HomeMosaic::configure(const themes::BoardLook& look, int look_id, bool reduce,
                           const TileMaker& make_tile, std::function<void()> impact,
                           int pencil_style) {
  // 1.
  reduced_ = reduce;
  accent_ = look.accent;
  impact_ = std::move(impact);
  // 2. The pencil look draws its heart instead of laying blocks.
  const bool paper = look_id == themes::PaperTheme::ID;
  if (paper && !themes::is_pen(pencil_style)) {
    auto heart = std::make_unique<engine::TextureRect>();
    heart->set_name("PaperHeart");
    heart->set_mouse_filter(engine::MouseFilter::Ignore);
    heart->set_texture(themes::PencilHud::home_texture("heart", false));
    heart->set_expand_mode(engine::ExpandMode::IgnoreSize);
    heart->set_stretch_mode(engine::StretchMode::KeepAspectCentered);
    heart->set_size(PAPER_HEART_SIZE);
    heart->set_pivot_offset(PAPER_HEART_SIZE * 0.5f);
    paper_heart_ = add_child(std::move(heart));
    // Poses the heart here because with reduced motion no frame step may follow. groups_ and
    // paints_ stay empty on this path, so only the picture moves.
    update_pose();
    sync_processing();
    return;
  }
  // 3. The screen copy costs a frame copy: only the looks whose tiles read the screen.
  if (copies_screen(look_id)) {
    auto copy = std::make_unique<engine::ScreenCopy>("HeartScreenCopy");
    screen_copy_ = add_child(std::move(copy));
  }
  // 4.
  const bool ballpoint = paper && themes::is_pen(pencil_style);
  const std::array<engine::Color, 3> tints = block_tints(look, look_id, ballpoint);
  for (int i = 0; i < 3; ++i) {
    auto group = std::make_unique<engine::Control>("HeartBlock" + std::to_string(i));
    group->set_mouse_filter(engine::MouseFilter::Ignore);
    engine::Control* placed = add_child(std::move(group));
    std::set<std::string> names;
    if (make_tile) {
      engine::Control* tile = placed->add_child(make_tile(tints[std::size_t(i)]));
      // Centres a 72-unit tile on the group's origin, so the group turns and scales about the
      // tile's middle; update_pose divides SIDE by the same 72.
      tile->set_position({-36, -36});
      tile->set_mouse_filter(engine::MouseFilter::Ignore);
      // A private copy of a face material, so the heart's clock never moves the board's tiles.
      if (auto* face = dynamic_cast<engine::CanvasItem*>(tile->find_child("GradientFace", true))) {
        if (auto shared = std::dynamic_pointer_cast<engine::ShaderMaterial>(face->get_material())) {
          std::shared_ptr<engine::ShaderMaterial> copy = shared->duplicate();
          // Its own clock: a Glitch tube works its flicker out per pixel whatever the board's.
          copy->set_shader_parameter_if_present("tube_steady", 0);
          face->set_material(copy);
          if (const auto& shader = copy->get_shader()) {
            for (const auto& [name, info] : shader->uniforms()) names.insert(name);
          }
          paints_.push_back(copy);
        }
      }
    }
    // Added for every block, even as an empty set, so parameters_ and groups_ share indices.
    // paints_ holds only faces that had a shader material and can be shorter.
    parameters_.push_back(std::move(names));
    groups_.push_back(placed);
  }
  // 5.
  update_pose();
  sync_processing();
}

void HomeMosaic::land() {
  // A landing already begun is not restarted, so impact_ is not called a second time.
  if (landing_) return;
  landing_ = true;
  landing_age_ = 0.0;
  impact_fired_ = false;
  sync_processing();
}

// Reduced motion stops the idle drift, but a landing still needs frames: _process brings the
// floating block home and calls impact_.
void HomeMosaic::sync_processing() {
  set_process(is_visible_in_tree() && (!reduced_ || landing_));
}

void HomeMosaic::_visibility_changed() {
  if (is_inside_tree()) sync_processing();
}

void HomeMosaic::_process(double delta) {
  const double step = std::min(delta, STEP_CAP);
  if (!reduced_) clock_ += step;
  if (landing_) {
    landing_age_ += step;
    if (!impact_fired_ && landing_age_ >= IMPACT_TIME) {
      impact_fired_ = true;
      if (impact_) impact_();
    }
  }
  update_pose();
  queue_redraw();
}

void HomeMosaic::update_pose() {
  const double t = reduced_ ? 0.0 : clock_;
  // Half the diagonal of a SIDE square. The lower block's centre lies d across and d down from
  // each upper one: with SIDE 72, d is about 50.9 and the distance 72, so blocks turned by 45
  // degrees meet edge to edge.
  const float d = SIDE / std::numbers::sqrt2_v<float>;
  const double progress = landing_ ? clamp01(landing_age_ / IMPACT_TIME) : 0.0;
  // Before landing, progress is 0 and snap is 1, so block 1 hangs the full FLOAT_AWAY from its
  // place. The cube slows its arrival: halfway through IMPACT_TIME only an eighth of the offset is
  // left.
  const float snap = float(std::pow(1.0 - progress, 3.0));
  const double after = landing_age_ - IMPACT_TIME;
  // Half a sine wave over kBounceLength, damped: 0.06 s after impact it is exp(-0.48), about 0.62.
  // Before impact the clamp holds it at 0, and from 0.12 s on the sine is back at about 0.
  const float bounce =
      landing_ ? float(std::sin(std::numbers::pi * clamp01(after / kBounceLength)) *
                       std::exp(-8.0 * std::max(0.0, after)))
               : 0.0f;
  // Reduced motion holds t at 0, which leaves a fixed drift of (0, 1.5).
  const engine::Vector2 drift{float(1.5 * std::sin(0.4 * t)), float(1.5 * std::cos(0.37 * t))};
  const engine::Vector2 offsets[3] = {{-d, -d / 2}, {d, -d / 2}, {0, d / 2}};
  const float squash = reduced_ ? 0.0f : 0.055f * bounce;
  const float base = SIDE / 72.0f;
  if (paper_heart_ != nullptr) {
    paper_heart_->set_position(CENTER + drift + engine::Vector2{0, 3.0f * bounce} -
                               PAPER_HEART_SIZE * 0.5f);
    paper_heart_->set_scale({1 + 0.05f * bounce, 1 - 0.05f * bounce});
  }
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const engine::Vector2 lift = i == 1 ? FLOAT_AWAY * snap : engine::Vector2{0, 0};
    engine::Control* group = groups_[i];
    group->set_position(CENTER + offsets[i] + drift + lift + engine::Vector2{0, 2.5f * bounce});
    group->set_rotation(tile_rotation_ + 0.002f * float(std::sin(0.3 * t)));
    group->set_scale({base * (1 + squash), base * (1 - squash)});
  }
  for (std::size_t i = 0; i < paints_.size(); ++i) {
    const std::shared_ptr<engine::ShaderMaterial>& paint = paints_[i];
    paint->set_shader_parameter_if_present("clock", float(t));
    paint->set_shader_parameter_if_present("motion", reduced_ ? 0.0f : 1.0f);
    paint->set_shader_parameter_if_present("energy", reduced_ ? 0.0f : 0.24f);
    // The relief lamp follows from those three once a frame, not at every pixel.
    themes::ReliefArt::feed_frame_light(*paint);
  }
}

void HomeMosaic::_draw() {
  if (!landing_ || reduced_ || landing_age_ < IMPACT_TIME) return;
  const double age = landing_age_ - IMPACT_TIME;
  // Squared, so the burst dims fastest at first: 0.1 s after impact fade is 0.25, and the rays
  // start 114 from CENTER and are 8.25 long. From 0.2 s on it is 0 and nothing is drawn.
  const float fade = float(std::pow(clamp01(1.0 - age / kBurstLength), 2.0));
  if (fade <= 0.0f) return;
  for (int i = 0; i < 8; ++i) {
    const float angle = float(2.0 * std::numbers::pi * i / 8.0 + std::numbers::pi / 8.0);
    const engine::Vector2 dir{std::cos(angle), std::sin(angle)};
    const float from = float(94.0 + 200.0 * age);
    const float length = 5.0f + 13.0f * fade;
    draw_line(CENTER + dir * from, CENTER + dir * (from + length),
              accent_.with_alpha(0.65f * fade), 3.0f, true);
  }
  // The ring starts inside the rays' outer ends, 101 against 112, and overtakes them by the end of
  // the burst, 143 against 139.
  draw_arc(CENTER, float(101.0 + 210.0 * age), 0.0f, float(2.0 * std::numbers::pi), 49,
           accent_.with_alpha(0.28f * fade), 2.5f, true);
}

}  // namespace shell
