/*
 * Plays a timed wipe over cleared cells. Starting it turns the clear's result into a plan, and a
 * tween then feeds the elapsed seconds in, which only stores the age and asks for a redraw.
 * Drawing works out every rim, well, block and streak from that age and the plan, so any moment
 * can be drawn on its own. The tween's end and an early stop share one path, which empties the
 * plan and hides the node.
 */
#include "themes/graphit/toybox/clear_wipe.hpp"

#include "engine/time/tween.hpp"
#include "themes/graphit/toybox_rules.hpp"

namespace themes::toybox {

namespace {

constexpr float kStep = 74.0f;
constexpr float kHalfCell = 36.0f;
const engine::Color kRim = engine::Color::hex_rgb(0xFFF8DF);
const engine::Color kDepth = engine::Color::hex_rgb(0x804C25);
const engine::Color kBody = engine::Color::hex_rgb(0xB0723B);
const engine::Color kBoardEdge = engine::Color::hex_rgb(0xBB7B40);

}  // namespace

ClearWipe::ClearWipe() {
  set_name("ToyboxClearWipe");
  set_z_index(Z_INDEX);
  well_.set_corner_radius_all(8);
  well_.set_border_width_all(3);
  well_.shadow_size = 0;
  hide();
}

void ClearWipe::play(const board::ClearResult& result,
                     std::vector<std::shared_ptr<engine::Texture>> art, engine::Vector2 origin,
                     float strength) {
  // Must come before the new plan and art are stored, as it empties both; it also stops an older
  // tween from ending this wipe early.
  cancel();
  set_position(origin);
  intensity_ = strength;
  tint_ = wipe_tint(result.placement_tint);
  plan_ = plan_clear_wipe(result, strength);
  art_ = std::move(art);
  show();
  // The age still holds the last wipe's value, so it is reset before the tween's first step.
  draw_at(0.0);
  wipe_ = engine::create_tween(*this);
  if (!wipe_) return;
  // Range and duration are equal, so at linear progress the value is the seconds gone by.
  wipe_->tween_method<double>([this](double seconds) { draw_at(seconds); }, 0.0, CLEAR_TIME,
                              CLEAR_TIME);
  wipe_->tween_callback([this] { cancel(); });
}

void ClearWipe::cancel() {
  if (wipe_) {
    wipe_->kill();
    wipe_.reset();
  }
  plan_ = {};
  art_.clear();
  hide();
}

void ClearWipe::draw_at(double seconds) {
  age_ = seconds;
  queue_redraw();
}

void ClearWipe::_draw() {
  const double a = age_;
  const float brightness = plan_.brightness;
  // 1. The rim of the board frame glows once.
  const float hit = rim_hit(a);
  if (hit > 0.0f) {
    // The rim and the wells share this one style box, so each sets the centre flag and colours it
    // needs before drawing.
    well_.draw_center = false;
    well_.border_color = kBoardEdge.with_alpha(hit * brightness * 0.52f);
    draw_style_box(well_, {{-10, -10}, {610, 610}});
  }
  // 2. Wells, then blocks: a well (70 square in its cell) never reaches a neighbour's block
  // (at most 78 about its cell's centre, 74 apart), so all wells go first and the blocks that
  // follow one another draw together instead of alternating with them.
  for (const WipeEntry& entry : plan_.entries) {
    // Each entry runs on its own clock: with an onset of 0.1, age 0.25 is 0.15 into its pose.
    const BlockPose pose = block_pose(a - entry.onset);
    if (pose.depth_flash <= 0.0f) continue;
    well_.draw_center = true;
    well_.bg_color = kBody.with_alpha(pose.depth_flash * brightness * 0.34f);
    well_.border_color = kDepth.with_alpha(pose.depth_flash * brightness * 0.69f);
    draw_style_box(well_, {entry.center - engine::Vector2{35, 35}, {70, 70}});
  }
  for (std::size_t i = 0; i < plan_.entries.size(); ++i) {
    const WipeEntry& entry = plan_.entries[i];
    const BlockPose pose = block_pose(a - entry.onset);
    // Art is matched to entries by index; a missing image skips the block but not its well.
    if (pose.sink < 1.0f && i < art_.size() && art_[i]) {
      const float l = block_lightness(pose, brightness, intensity_);
      draw_texture_rect(art_[i], block_rect(entry.center, pose), false,
                        {l, l, l, 1.0f - pose.sink});
    }
  }
  // 3. Streaks along the lanes.
  for (const WipeLane& lane : plan_.lanes) {
    Streak streak;
    if (!streak_at(a - lane.onset, brightness, streak)) continue;
    // Lane 2 lies at 2 * 74 + 36 = 184.
    const float across = float(lane.index) * kStep + kHalfCell;
    const auto at = [&](float along) {
      return lane.vertical ? engine::Vector2{across, along} : engine::Vector2{along, across};
    };
    const engine::Vector2 from = at(streak.from);
    const engine::Vector2 to = at(streak.to);
    // At intensity 1 the tinted line is 15 wide, showing 5 on either side of the bright one drawn
    // over it.
    draw_line(from, to, tint_.with_alpha(streak.opacity * 0.67f), 10.0f + 5.0f * intensity_, true);
    draw_line(from, to, kRim.with_alpha(streak.opacity), 5.0f, true);
    draw_rect({to - engine::Vector2{5, 5}, {10, 10}}, kRim.with_alpha(streak.opacity));
  }
}

}  // namespace themes::toybox
