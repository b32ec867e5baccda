/*
 * Chooses an effect by the current look, launches it and follows it until it ends. play() looks up
 * the table entry, gets the child from instance(), sets its options, places this node, launches
 * and then tints the combo captions. From then on _process runs each frame until the active effect
 * reports that it has finished, or stop() ends it. The remaining time depends on active_ and
 * active_family_, which play() sets together.
 */
#include "feedback/line_clears/line_clear_themes.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/drop_target.hpp"
#include "engine/core/log.hpp"
#include "feedback/combo_caption_color.hpp"
#include "feedback/line_clears/lettering/lettering_atlases.hpp"
#include "feedback/line_clears/look_options.hpp"

namespace line_clears {

LineClearThemes::LineClearThemes(const play::PlayContext& context, int z_index,
                                 EffectTable table)
    : view_(context.view), components_(context.components), table_(std::move(table)) {
  set_name("LineClearThemes");
  set_z_index(z_index);
  set_process_priority(PROCESS_PRIORITY);
  // Nothing needs lifting until play() launches an effect and switches processing on.
  set_process(false);
}

LineClearEffect* LineClearThemes::effect_for(int look_id) const {
  const auto it = effects_.find(look_id);
  return it == effects_.end() ? nullptr : it->second;
}

// Returns the cached effect or makes, adopts and attaches a new one. add_child takes over
// ownership, so effects_ holds plain pointers that stay valid as long as the child does; attach
// runs once per instance, after it has joined the tree.
LineClearEffect* LineClearThemes::instance(int look_id, const EffectEntry& entry) {
  if (LineClearEffect* cached = effect_for(look_id)) return cached;
  std::unique_ptr<LineClearEffect> made = entry.make ? entry.make() : nullptr;
  if (!made) {
    // Not cached, so the next clear of the look tries again; said once.
    if (unavailable_.insert(look_id).second)
      engine::push_warning("Linien-Effekt nicht verfügbar",
                           "Look " + std::to_string(look_id) + ": das Combo-Popup antwortet");
    return nullptr;
  }
  LineClearEffect* effect = add_child(std::move(made));
  effects_[look_id] = effect;
  if (entry.attach) entry.attach(*effect, components_.stage.get());
  return effect;
}

void LineClearThemes::place_on_board() {
  set_position(view_.board_rect().position + ORIGIN_ON_BOARD);
}

double LineClearThemes::play(const board::ClearResult& result, int combo_level) {
  const int look = view_.look_id();
  const auto entry = table_.find(look);
  // Both checks come before instance(), so under reduced motion no effect is made. A return of -1
  // leaves an earlier active effect as it was.
  if (entry == table_.end() || view_.reduced_motion()) return -1.0;
  LineClearEffect* effect = instance(look, entry->second);
  if (effect == nullptr) return -1.0;
  active_ = effect;
  active_family_ = entry->second.family;

  effect->set_options(look_options(look, view_, components_.combo_energy.get()));
  if (look == WATER_LOOK) components_.stage.get().empty_water_jets();

  // Must come before the area is computed, which subtracts this node's position: the board's
  // corner then lies at (-295, -176) in the effect's frame, wherever the board is on screen.
  place_on_board();
  const engine::Rect2 board = view_.board_rect();
  const engine::Rect2 area(board.position - get_position(), board.size);
  const std::vector<std::int32_t> rows(result.rows.begin(), result.rows.end());
  const std::vector<std::int32_t> columns(result.columns.begin(), result.columns.end());
  // The tier is held to 1 to 8, so nine cleared lines would launch as eight, while rows and
  // columns are passed on in full.
  effect->launch_tier(std::clamp(result.lines, 1, 8), combo_level, area, rows, columns,
                      board::BOARD_STEP);
  // The captions let an atlas go whenever their words change style; taken again, it would be
  // decoded on the game thread in the middle of a clear.
  for (int i = 0; i < LETTERING_ATLAS_COUNT; ++i) {
    std::shared_ptr<engine::Texture>& kept = lettering_kept_[std::size_t(i)];
    // A slot that is still empty is asked for again at the next clear; a filled one is never
    // replaced.
    if (!kept) kept = lettering_atlas_taken(LetteringAtlas(i));
  }

  // The Retro effect hides its captions and draws its own lettering and badge: its face is its
  // first palette colour and only the badge takes the tint.
  const bool retro = look == RETRO_LOOK;
  // Colours are read after the launch because a launch may set them, as LumenClears does with its
  // captions.
  const std::vector<Color>& palette = effect->current_palette();
  const Color face = retro ? (palette.empty() ? Color() : palette.front())
                           : effect->title().colors().peach;
  const Color tint = feedback::combo_caption_color(face, view_.board_look());
  if (retro) {
    effect->set_badge_tint(tint);
  } else {
    effect->combo().tint(tint);
    effect->combo_number().tint(tint);
  }
  set_process(true);
  return effect->bonus_time();
}

bool LineClearThemes::is_playing() const {
  return active_ != nullptr && active_->is_playing();
}

double LineClearThemes::remaining_time() const {
  if (!is_playing()) return 0.0;
  // Held at 0, since the effect may still report playing when its age has passed the family's
  // lifetime.
  return std::max(0.0, family_lifetime(active_family_, active_->tier()) - active_->age());
}

void LineClearThemes::stop() {
  // The effect is stopped while active_ still points to it; the instance stays in effects_ for the
  // next clear of its look.
  if (is_playing()) active_->stop();
  active_ = nullptr;
  set_process(false);
}

void LineClearThemes::viewport_changed() {
  place_on_board();
}

void LineClearThemes::warm_lettering_for(int look_id) {
  // Every family may set a word with the Apricot V or ü; the chrome family has its own letters.
  std::vector<LetteringAtlas> atlases = {LetteringAtlas::Main, LetteringAtlas::SingleLine,
                                         LetteringAtlas::ApricotExtras};
  const auto entry = table_.find(look_id);
  if (entry != table_.end() && entry->second.family == EffectFamily::Chrome)
    atlases.push_back(LetteringAtlas::Chrome);
  warm_lettering_atlases(atlases);
}

void LineClearThemes::round_started() {
  warm_lettering_for(view_.look_id());
}

void LineClearThemes::look_changed(const play::LookChanged& change) {
  // Uses the id in the change, so it does not depend on the view already reporting the new look.
  warm_lettering_for(change.look_id);
}

void LineClearThemes::_process(double) {
  if (!is_playing()) {
    // Switches itself off on the first frame after the effect has ended; active_ is kept, and the
    // next play() switches processing on again.
    set_process(false);
    return;
  }
  keep_combo_above(active_->title(), active_->combo(), active_->combo_number());
}

}  // namespace line_clears
