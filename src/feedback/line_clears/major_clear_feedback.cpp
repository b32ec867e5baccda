/*
 * Plays two celebrations on one set of child nodes, a milestone wave and a board-clear count, told
 * apart by board_clear_. celebrate() fixes the timing, palette, lettering and tile, and _process()
 * then hands each frame's step to update(), which moves the ages and veil strength on and poses
 * the children from them. The palette is made before the lettering and the lettering before the
 * count tile, since each reads results of the step before. Between celebrations the drawing hook
 * fills the same fields for the coming wave, so it must stay out while one runs. Visibility is the
 * on switch: reset() hides the node, and a hidden node does no update.
 */
#include "feedback/line_clears/major_clear_feedback.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/scene_tree.hpp"
#include "engine/core/while_drawing.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/text_translation.hpp"
#include "feedback/clear_animation.hpp"
#include "feedback/combo_caption_color.hpp"
#include "feedback/effect_math.hpp"
#include "feedback/line_clears/pulse/pulse_rows.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/art/bleistift/pencil_art.hpp"
#include "themes/catalog/score_heart_tint.hpp"

namespace line_clears {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kComboSlant = 0.16f;
constexpr float kBaseStrength = 0.63f;
constexpr float kVeilShown = 0.42f;
// Veil strengths up to this count as faded out, which lets update() reset the node.
constexpr float kIdle = 0.001f;
constexpr Vector2 kBoardCenter{295.0f, 295.0f};
constexpr Vector2 kShadeSize{119.0f, 109.0f};
constexpr Color kCountShadow{0.045f, 0.028f, 0.052f, 0.55f};
constexpr std::string_view kPlushStar = "themes/pluesch/assets/star.webp";

// Moves by at most `step` and stops exactly at `to`: from 0.63 towards 0 with a step of 0.1 gives
// 0.53, while from 0.05 the same step gives 0 and not -0.05. A step of zero returns `from`.
float move_toward(float from, float to, float step) {
  return from < to ? std::min(to, from + step) : std::max(to, from - step);
}

std::string upper_text(std::string_view source) {
  return engine::to_upper(engine::translate_text(source));
}

// Replaces the first "%d" only, and returns a text without one unchanged, so a translation that
// lacks the marker still shows, though without its number.
std::string filled(std::string text, int value) {
  const std::size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
  return text;
}

// Each call makes its own material, so parameters set on it stay with the one node that wears it.
std::shared_ptr<engine::ShaderMaterial> unshaded(const char* path) {
  auto paint = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(path));
  paint->set_unshaded(true);
  return paint;
}

}  // namespace

// The count tile itself is not made here: tile_ stays null until prepare_count_tile() first runs.
// Closing with reset() leaves the node hidden, with processing on but idle until celebrate() shows
// it.
MajorClearFeedback::MajorClearFeedback(const play::PlayContext& context, int z_index,
                                       Services services)
    : view_(context.view), components_(context.components), services_(std::move(services)) {
  set_name("MajorClearFeedback");
  set_z_index(z_index);
  veil_ = make_child<SideVeil>();
  ambient_ = make_child<AmbientEdges>();
  particles_ = make_child<Confetti>();
  particles_->set_name("particles");
  particles_->seed(services_.seed);
  board_pulse_ = make_child<ClearPulse>();
  board_pulse_->set_name("board_pulse");
  group_ = make_child<engine::CanvasGroup>();
  group_->set_name("group");
  lettering_ = group_->make_child<Lettering>();
  lettering_->set_name("lettering");
  // The next wave's lettering is made while a frame draws: it changes nothing on screen.
  make_child<engine::WhileDrawing>("LetteringAhead", [this] { process_ahead(); });
  tile_pivot_ = group_->make_child<engine::Node2D>();
  tile_pivot_->set_name("tile_pivot");
  shade_paint_ = unshaded(COUNT_SHADE_SHADER);
  tile_shade_ = tile_pivot_->make_child<engine::ColorRect>();
  tile_shade_->set_name("tile_shade");
  tile_shade_->set_mouse_filter(engine::MouseFilter::Ignore);
  tile_shade_->set_material(shade_paint_);
  // Minus half the size puts the shade's middle on the pivot's origin, here (-59.5, -54.5), so the
  // pivot's turn and zoom act about the tile's centre. The value label is placed the same way.
  tile_shade_->set_position(kShadeSize * -0.5f);
  tile_shade_->set_size(kShadeSize);
  shade_paint_->set_shader_parameter("size", kShadeSize);
  tile_value_ = tile_pivot_->make_child<engine::Label>("");
  tile_value_->set_name("tile_value");
  tile_value_->set_mouse_filter(engine::MouseFilter::Ignore);
  tile_value_->set_horizontal_alignment(engine::HorizontalAlignment::Center);
  tile_value_->set_vertical_alignment(engine::VerticalAlignment::Center);
  tile_value_->set_position(Vector2{COUNT_LABEL_SIZE, COUNT_LABEL_SIZE} * -0.5f);
  tile_value_->set_size({COUNT_LABEL_SIZE, COUNT_LABEL_SIZE});
  combo_face_ = ClearPulse::font(kComboSlant);
  reset();
  set_process(true);
}

// --- celebrating ---

void MajorClearFeedback::celebrate(int previous, int level, bool all_clear) {
  // A board clear ignores `previous` and counts from the view's own total: with three qualified
  // clears it turns from 2 to 3. `level` still matters there, as it decides on the streak and the
  // caption.
  look_id_ = view_.look_id();
  const themes::BoardLook& look = view_.board_look();
  // 1 and 2.
  reduced_ = view_.reduced_motion();
  board_clear_ = all_clear;
  reduced_board_clear_ = all_clear && reduced_;
  if (board_clear_) {
    current_ = view_.qualified_board_clears();
    previous_ = current_ - 1;
  } else {
    previous_ = previous;
    current_ = level;
  }
  // 3. The streak carries on through a board clear once it runs.
  look_ = celebration_look(look_id_, look, reduced_, board_clear_);
  // A wave starts the streak or carries it on, while a board clear starts one only when its level
  // is a milestone. A look without a veil has no streak, even if one was running.
  streak_ = look_.veil && (streak_ || !board_clear_ || is_milestone(level));
  // 4.
  age_ = board_clear_ || reduced_ ? 0.0f : -0.06f;
  // A wave with motion starts at -0.06, and update() keeps the caption group hidden until the age
  // reaches zero; board clears and reduced motion show it at once.
  life_ = board_clear_ ? FLIP_DURATION : WAVE_DURATION;
  pop_ = board_clear_ ? FLIP_POP : WAVE_POP;
  emitted_ = false;
  turn_started_ = false;
  // A burst or pulse left from the celebration before is stopped here, and the two flags above are
  // cleared so that this one can throw its own.
  particles_->stop();
  board_pulse_->cancel();
  // 5.
  apply_palette();
  // With the veil out there is no colour to blend from, so the contour starts at the new heart
  // colour. A veil still showing keeps its colour and eases over in update(). This needs the
  // palette made just before.
  if (strength_ < kIdle) shown_contour_ = palette_.heart;
  // 6.
  prepare_lettering(level);
  // 7.
  veil_visible_ = look_.veil;
  confetti_visible_ = look_.confetti;
  veil_->set_visible(veil_visible_);
  particles_->set_visible(confetti_visible_);
  tile_pivot_->set_visible(board_clear_);
  // Comes after prepare_lettering(), whose face and texture filter the count's label takes over.
  if (board_clear_) prepare_count_tile();
  // A wave's texts only blend over: until the fade they draw straight onto the screen, as the
  // picture would show them. So does the count tile of a look whose tiles only blend over (the
  // picture's target and composite cut the rasteriser's frame in two); one whose tiles read the
  // screen or add keeps its picture.
  group_->set_direct_while_opaque(!board_clear_ || engine::only_blends_over(*group_));
  // 8.
  show();
  // A zero step poses the children for the first frame: age, strength, veil width and contour all
  // stay as they are.
  update(0.0f);
}

// Leaves strength_ and the visibility alone on purpose: with no life and no streak the target is
// zero, and update() fades the veil from where it stands. Calling reset() here would cut it off at
// once.
void MajorClearFeedback::break_streak() {
  life_ = 0.0f;
  streak_ = false;
  ambient_->hide();
  board_pulse_->cancel();
  // The veil fades by itself; the next update resets the node once it is out.
}

// Keeps the look, the palette, the made tile and the record of stamped lettering, so the next
// celebration can reuse them.
void MajorClearFeedback::reset() {
  streak_ = false;
  life_ = 0.0f;
  age_ = 0.0f;
  strength_ = 0.0f;
  atmosphere_time_ = 0.0f;
  veil_width_ = VEIL_WIDTH;
  ambient_->hide();
  board_pulse_->cancel();
  particles_->stop();
  hide();
}

// --- per frame ---

void MajorClearFeedback::_process(double delta) {
  // reset() hides the node, so outside play it runs once and later frames fall through to the
  // return.
  if (view_.shell_mode() != "play" || view_.is_game_over()) {
    if (is_visible()) reset();
    return;
  }
  if (is_visible()) update(float(delta));
}

// Barred during a celebration because stamping rewrites the look, number and lettering fields that
// update() is then reading. A streak's resting veil does not bar it.
void MajorClearFeedback::process_ahead() {
  if (view_.shell_mode() != "play" || view_.is_game_over() || is_celebrating()) return;
  stamp_lettering_ahead();
}

void MajorClearFeedback::update(float dt) {
  // 1 and 2.
  age_ += dt * (board_clear_ ? FLIP_SPEED : 1.0f);
  // Runs in plain seconds, not at the count's FLIP_SPEED, and goes back to zero only in reset(),
  // so the edge motifs move on without a jump from one celebration to the next.
  atmosphere_time_ += dt;
  const bool active = is_celebrating();
  // 3.
  const float base = streak_ && (age_ >= 0.0f || strength_ > kIdle) ? kBaseStrength : 0.0f;
  const float boost = !board_clear_ && veil_visible_ ? veil_boost(age_, pop_) : 0.0f;
  // The boost fills the gap between base and full strength: in a streak a boost of 0.5 gives 0.63
  // + 0.37 * 0.5 = 0.815, and 1 gives 1. A board clear has no boost and a reduced one stays at the
  // base.
  const float target = active && !reduced_board_clear_ ? base + (1.0f - base) * boost : base;
  strength_ = move_toward(strength_, target, VEIL_RATE * dt);
  // 4.
  if (!active && strength_ <= kIdle) {
    // A running streak holds the target at 0.63 after the wave and so keeps the node alive.
    // Without one the node ends here, along with any confetti still in flight.
    reset();
    return;
  }
  // 5.
  const engine::Rect2 screen = screen_rect();
  veil_->set_screen(screen);
  particles_->set_screen(screen);
  // An exponential ease whose result does not depend on the frame rate: a step of 1/60 s covers
  // about 19 percent of the remaining way, and two half steps cover as much as one whole.
  shown_contour_ = shown_contour_.lerp(palette_.heart, 1.0f - std::exp(-13.0f * dt));
  // 6.
  const float width_target = streak_ ? 0.095f + 0.095f * (active ? boost : 0.0f) : VEIL_WIDTH;
  // In a streak the width rests at 0.095 and reaches 0.19 at full boost. Once both streak and
  // celebration are over the width is held, so the veil fades without narrowing or widening.
  if (streak_ || active) veil_width_ = move_toward(veil_width_, width_target, VEIL_WIDTH_RATE * dt);
  veil_->set_look(shown_contour_, kVeilShown * strength_, veil_width_);
  // 7.
  if (veil_visible_ && streak_ && strength_ > kIdle) {
    // The clamp keeps the edges' factor between 1.13 and 1.35, so at the resting strength of 0.63
    // they pulse between about 0.71 and 0.85.
    const float beat = std::clamp(components_.combo_energy.get().score_heart_beat(), 0.0f, 1.0f);
    ambient_->animate(screen, atmosphere_time_, strength_ * (1.13f + 0.22f * beat),
                      palette_.ambient);
  } else {
    ambient_->hide();
  }
  // 8.
  group_->set_visible(active && age_ >= 0.0f);
  // 9.
  if (active) {
    const float zoom = caption_zoom(view_.logical_size().x);
    // Solved so that CAPTION_CENTER, once scaled, lands on the board's centre at any zoom.
    const Vector2 corner = view_.board_rect().position + kBoardCenter - CAPTION_CENTER * zoom;
    group_->set_position(corner);
    group_->set_scale({zoom, zoom});
    // Full opacity until 0.20 s before the end, then a smooth fade that is at one half with 0.10 s
    // to go.
    group_->set_modulate({1, 1, 1, 1.0f - feedback::smoothstep(life_ - 0.20f, life_, age_)});
    // Confetti and pulse are children of this node and not of the scaled group, so caption points
    // must go through the group's scale and offset by hand.
    auto in_node = [&](Vector2 caption_point) { return corner + caption_point * zoom; };
    if (board_clear_) {
      update_count_tile();
      if (lettering_->is_visible()) {
        lettering_->age = age_;
        lettering_->queue_redraw();
      }
      // The flag makes this a single burst as the turn begins, at 0.70 of the size of the one that
      // follows at the pop.
      if (!reduced_board_clear_ && confetti_visible_ && !turn_started_ && age_ >= TURN_START) {
        turn_started_ = true;
        particles_->emit_burst(in_node(CAPTION_CENTER), palette_.confetti, 0.70f * zoom,
                               look_.plush ? edge_motif_ : nullptr, 8);
      }
    } else {
      lettering_->age = age_;
      lettering_->queue_redraw();
    }
    // Tested against a passed age and not an exact one, so a long frame that jumps over the pop
    // still fires it, once. Reduced motion has neither burst nor pulse.
    if (!reduced_ && !emitted_ && age_ >= pop_) {
      emitted_ = true;
      const Vector2 point = in_node(board_clear_ ? CAPTION_CENTER : WAVE_BURST_POINT);
      if (board_clear_ && look_.board_pulse) {
        board_pulse_->play(point, 6, rewards_.bottom, rewards_.rim,
                           clear_pulse_kind(look_id_, view_.board_look()), true);
      }
      if (confetti_visible_) {
        const bool sides = look_.plush || (!board_clear_ && veil_visible_);
        particles_->emit_burst(point, palette_.confetti, zoom, sides ? edge_motif_ : nullptr,
                               Confetti::CENTER_COUNT);
      }
    }
  } else {
    // 10.
    board_pulse_->cancel();
  }
  // 11.
  if (particles_->burst_age() >= 0.0f) {
    // The burst has its own clock in plain seconds, so it goes on after the celebration ends for
    // as long as the node is shown.
    particles_->set_burst_age(particles_->burst_age() + dt);
    if (particles_->burst_age() >= Confetti::END) particles_->stop();
  }
  particles_->queue_redraw();
}

// --- what each celebration takes from the look ---

void MajorClearFeedback::apply_palette() {
  // Reads look_id_, which both callers set beforehand; with an old id the colours would mix two
  // looks.
  const themes::BoardLook& look = view_.board_look();
  const Color heart = themes::score_heart_tint(look_id_, look, view_.pencil_style());
  rewards_ = themes::_reward_colors(look_id_, look);
  palette_ = celebration_palette(heart, rewards_, look,
                                 feedback::combo_caption_color(rewards_.rim, look));
  // The same motif the line ends of a clear throw: the plush star or the look's entry in the
  // combo atmosphere's list.
  const play::ComboEnergy& energy = components_.combo_energy.get();
  const feedback::ClearMotif motif =
      feedback::clear_particle_motif(look_id_, look, energy.motif_count());
  // Loaded at the first look that needs it and then kept. The choice below tests whether an index
  // is present, not its value, so entry 0 counts, and a look with neither gets no motif.
  if (motif.plush_star && !plush_star_) plush_star_ = engine::load_texture(kPlushStar, true);
  edge_motif_ = motif.plush_star ? plush_star_
                : motif.index    ? energy.motif_texture(*motif.index)
                                 : nullptr;
  ambient_->set_motif(edge_motif_);
}

void MajorClearFeedback::prepare_lettering(int level) {
  lettering_->instant = reduced_;
  // The order of the test matters: pixel_face() loads on first use, so other looks must not reach
  // it. If the face is missing the lettering falls back to the slanted combo face.
  lettering_->pixel = look_.pixel && pixel_face() != nullptr;
  lettering_->face = lettering_->pixel ? pixel_face() : combo_face_;
  lettering_->set_texture_filter(lettering_->pixel ? engine::TextureFilter::Nearest
                                                   : engine::TextureFilter::Inherit);
  // At a milestone reached by a board clear the words shrink to one caption with the level in it,
  // as the large number is taken by the count: level 20 gives "COMBO 20" when untranslated. On
  // other board clears the lettering is hidden.
  lettering_->caption_only = board_clear_ && is_milestone(level);
  lettering_->word = lettering_->caption_only ? engine::to_upper(filled(engine::translate_text("Combo %d"), level))
                                              : upper_text("Combo");
  const std::string praise = engine::translate_text("Perfekt!");
  lettering_->subtitle = board_clear_ ? "" : lettering_->pixel ? engine::to_upper(praise) : praise;
  lettering_->number = std::to_string(current_);
  lettering_->praise_color = palette_.word;
  lettering_->word_color = palette_.word;
  lettering_->contour = palette_.contour;
  lettering_->edge_color = contrasting_ink(palette_.word);
  lettering_->number_color = palette_.number;
  lettering_->age = age_;
  lettering_->set_visible(!board_clear_ || lettering_->caption_only);
  lettering_->queue_redraw();
}

void MajorClearFeedback::stamp_lettering_ahead() {
  const int look = view_.look_id();
  if (look != arrived_look_) {
    arrived_look_ = look;
    arrival_ = true;
  }
  const int level = next_milestone(view_.combo_level());
  const bool reduced = view_.reduced_motion();
  // Names a wave by the values that call for new stamping when they change. A reduced wave differs
  // by an "r" after the pencil style, so switching motion makes a new key.
  const std::string wave = std::to_string(look) + '|' + std::to_string(level) + '|' +
                           std::to_string(view_.pencil_style()) + (reduced ? "r" : "") + '|' +
                           std::to_string(view_.logical_size().x) + '|' +
                           std::to_string(view_.layout_scale());
  if (wave == stamped_ahead_) {
    arrival_ = false;
    return;
  }
  // Idle means no piece in hand, no placement running and no pieces being made. The frames after a
  // look arrives skip this test until its first wave is dealt with.
  const bool idle = view_.held_piece().slot < 0 && !view_.is_placement_animating() &&
                    !view_.is_generating_pieces();
  // One picture in the making at a time; none is ever made without a renderer.
  if ((!arrival_ && !idle) || lettering_->stamping()) return;
  // The wave as celebrate() would set it up, the node staying hidden.
  look_id_ = look;
  reduced_ = reduced;
  // These fields are borrowed: celebrate() sets them all again before it uses them.
  board_clear_ = false;
  current_ = level;
  look_ = celebration_look(look_id_, view_.board_look(), reduced_, false);
  if (look_.pixel && !pixel_face_tried_) {
    // Retro's face is the first wave's to load (a missing one is reported at that load), and
    // its lettering is cheap: hard edges, no outlines.
    stamped_ahead_ = wave;
    arrival_ = false;
    return;
  }
  apply_palette();
  prepare_lettering(level);
  const float zoom = caption_zoom(view_.logical_size().x);
  // The same zoom update() will give the group, so the lettering is made at the size it will be
  // shown.
  group_->set_scale({zoom, zoom});
  // While stamp_ahead() returns true the key is not recorded, and a later frame tries again; false
  // marks this wave as done.
  if (!lettering_->stamp_ahead()) {
    stamped_ahead_ = wave;
    arrival_ = false;
  }
}

void MajorClearFeedback::prepare_count_tile() {
  const themes::BoardLook& look = view_.board_look();
  // 1.
  tile_color_ = look_.pencil && !look.palette.empty() ? look.palette[0] : palette_.heart;
  // 2. The current look's shape and material, as a solid tile without neighbours.
  const game::TileLook tiles = game::TileLook::from(look, look_id_);
  // One tile serves every board clear. It goes to index 0, before the shade and the value, which
  // the constructor had already made.
  if (tile_ == nullptr) {
    tile_ = tile_pivot_->add_child(game::make_square(tile_color_, true, tiles));
    tile_->set_name("tile");
    tile_->set_mouse_filter(engine::MouseFilter::Ignore);
    tile_pivot_->move_child(tile_, 0);
  }
  // The kept tile may carry keys from an earlier count, so each is cleared before the call that
  // sets that part anew.
  tile_->geometry_key.reset();
  game::set_square_geometry(*tile_, true, 0, tiles);
  tile_->visual_key.reset();
  game::set_square_visual(*tile_, tile_color_, true, tiles);
  // 3. The caption group owns the layer that fades.
  tile_->set_clip_contents(false);
  tile_->set_clip_children(engine::ClipChildren::Off);
  // These changes follow the two set calls above, so that the calls cannot overwrite them.
  tile_->plate_style().shadow_size = 0.0f;
  tile_->face_style().shadow_size = 0.0f;
  if (tile_->clay_paint) tile_->clay_paint->set_shader_parameter_if_present("airborne", 1.0f);
  // 4.
  if (look_.pencil) {
    tile_->set_scale({1, 1});
    tile_->set_size({TILE_SIZE, TILE_SIZE});
    if (engine::Panel* face = tile_->face()) face->set_size({TILE_SIZE, TILE_SIZE});
    tile_->set_pivot_offset({TILE_SIZE / 2.0f, TILE_SIZE / 2.0f});
    tile_->set_position(Vector2{TILE_SIZE, TILE_SIZE} * -0.5f);
    // Its drawing cut out of the atlas at full size, so the large tile stays crisp.
    themes::PencilArt::apply_reward_resolution(*tile_);
  } else {
    // The tile keeps its own size and is scaled about its centre, which lies on the pivot. One
    // factor from the width serves both axes, and the lower bound of 1 prevents a division by
    // zero.
    const Vector2 size = tile_->get_size();
    tile_->set_pivot_offset(size * 0.5f);
    tile_->set_position(size * -0.5f);
    tile_->set_scale(Vector2{TILE_SIZE, TILE_SIZE} / std::max(1.0f, size.x));
  }
  // 5 and 6.
  const float strength = count_shade_strength(tile_color_, look_id_);
  tile_shade_->set_visible(strength > 0.01f);
  shade_paint_->set_shader_parameter("shade", tile_color_.darkened(0.87f));
  shade_paint_->set_shader_parameter("amount", count_shade_amount(strength));
  // 7.
  count_face_ = lettering_->pixel ? lettering_->face : services_.count_font;
  tile_value_->set_shadow(kCountShadow, {0, 2}, 0.0f);
  tile_value_->set_outline(0.0f, {0, 0, 0, 0});
  if (count_face_) tile_value_->set_font_override(count_face_);
  tile_value_->set_texture_filter(lettering_->get_texture_filter());
  tile_value_->set_font_color(count_ink(tile_color_));
  tile_value_->set_text("");
  // Emptied so that the first update_count_tile() sees a changed text and measures it with the new
  // face.
  shown_count_.clear();
}

// Needs the tile made by prepare_count_tile(), which celebrate() calls before its first update.
void MajorClearFeedback::update_count_tile() {
  // 1 and 2.
  const float angle = reduced_board_clear_ ? 0.0f : turn_angle(age_);
  const float face = std::cos(angle);
  const float zoom = reduced_board_clear_ ? 1.0f : count_zoom(age_);
  // 3. The tile narrows and shears as it turns about its vertical axis.
  const float side = face < 0.0f ? -1.0f : 1.0f;
  // The width uses the cosine's absolute value, so the number is never mirrored, and at least 0.14
  // remains edge-on. At 45 degrees the width is 0.71 and the shear 0.18; at 135 the width is the
  // same and the shear -0.18, as `side` flips.
  tile_pivot_->set_transform(
      {Vector2{std::max(0.14f, std::abs(face)), std::sin(angle) * 0.26f * side} * zoom,
       Vector2{0.0f, 1.0f} * zoom, CAPTION_CENTER});
  // 4.
  const bool new_face = reduced_board_clear_ || angle >= engine::kPi / 2.0f;
  // The number is hidden between about 80 and 100 degrees, so its change from old to new at 90
  // goes unseen.
  tile_value_->set_visible(std::abs(face) > 0.18f);
  const std::string text = count_text(new_face ? current_ : previous_);
  // Measuring and fitting happen only when the text changes, not in each frame of the turn.
  if (text != shown_count_) {
    shown_count_ = text;
    const float width = count_face_ ? count_face_->measure_width(text, COUNT_FONT_SIZE) : 0.0f;
    tile_value_->set_font_size(count_font_size(width));
    tile_value_->set_text(text);
    tile_value_->set_position(Vector2{COUNT_LABEL_SIZE, COUNT_LABEL_SIZE} * -0.5f);
    tile_value_->set_size({COUNT_LABEL_SIZE, COUNT_LABEL_SIZE});
  }
  // 5.
  tile_->set_modulate(new_face ? Color{1, 1, 1, 1}
                               : Color{OLD_FACE_GREY, OLD_FACE_GREY, OLD_FACE_GREY, 1});
}

engine::Rect2 MajorClearFeedback::screen_rect() const {
  // The viewport in the game node's units, from its origin.
  const float scale = std::max(0.01f, view_.layout_scale());
  const engine::SceneTree* tree = get_tree();
  const engine::Vector2i viewport =
      tree != nullptr ? tree->get_viewport_size() : engine::Vector2i{720, 1280};
  // Undoes the layout's offset and scale: with an origin of (0, 100), a scale of 2 and a 720 by
  // 1280 viewport, the result starts at (0, -50) and measures 360 by 640.
  return {view_.layout_origin() * (-1.0f / scale),
          Vector2(float(viewport.x), float(viewport.y)) / scale};
}

// The flag is set before the load, so a face that comes back null is not asked for again. Without
// a loader the flag stays false and the result is null.
std::shared_ptr<engine::Font> MajorClearFeedback::pixel_face() {
  if (!pixel_face_tried_ && services_.pixel_font) {
    pixel_face_tried_ = true;
    pixel_face_ = services_.pixel_font();
  }
  return pixel_face_;
}

}  // namespace line_clears
