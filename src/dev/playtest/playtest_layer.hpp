#pragma once
// The playtest recorder as the game's component (developer builds only): the recorder seam over
// `DevPlaytest`, and the developer layer (100, above every other layer of the game, working
// while the game is paused) with the consent question and the placement rating panel.
//
// The game's events drive the recorder: a round reset ends its uploader's start-up window,
// starts a round and drops a pending rating; a pickup and a put-back run the pickup timer; game
// over closes the set; pause and resume set the foreground. The game's direct calls hand over a
// newly drawn trio, every counted drop and the home page.

#include <string>
#include <string_view>

#include "dev/playtest/dev_playtest.hpp"
#include "dev/playtest/rating_panel.hpp"
#include "engine/core/object.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/message_dialog.hpp"
#include "play/play_context.hpp"
#include "play/playtest_recorder.hpp"

namespace dev::playtest {

class PlaytestLayer final : public engine::CanvasLayer, public play::PlaytestRecorder {
 public:
  static constexpr int LAYER = 100;

  PlaytestLayer(const play::PlayContext& context, DevPlaytest& recorder);
  ~PlaytestLayer() override;

  // --- the seam ---
  std::string consent() const override { return recorder_.consent(); }
  void tick(double delta, bool idle) override { recorder_.tick(delta, idle); }
  bool rating_pending() const override { return rating_move_ > 0; }
  void sync_rating_panel() override;
  void ask_consent() override;
  engine::Signal<>& consent_answered() override { return consent_answered_; }
  std::string data_option_text() const override;
  bool rating_mode() const override { return recorder_.rating_mode(); }
  void set_rating_mode(bool value) override { recorder_.set_rating_mode(value); }
  void trio_shown(const play::PlaytestTrio& trio) override;
  void drop_counted(const play::PlaytestDropNote& drop) override;
  void home_shown() override;
  void loading_timing(std::string_view stage, std::int64_t elapsed_ms, int look_id) override;
  bool navigate_back() override;

  // --- the game's events ---
  void round_reset() override;
  void piece_picked_up(int) override { recorder_.pickup(); }
  void piece_put_back(int) override { recorder_.cancel_pickup(); }
  void game_over(const play::RoundEnded&) override;
  void app_paused() override { recorder_.set_foreground(false); }
  void app_resumed() override { recorder_.set_foreground(true); }
  void viewport_changed() override { _place_rating_panel(); }

  // --- the panel's buttons ---
  // Keeps the rating in the open set and lets the held-back deal go on.
  void rate_placement(std::string_view value);

  // --- for tests and tools ---
  DevPlaytest& recorder() const { return recorder_; }
  engine::MessageDialog* consent_dialog() const { return dialog_.get(); }
  PlacementRatingPanel* rating_panel() const { return panel_; }
  // The move waiting for its rating; 0 while none is.
  int rating_move() const { return rating_move_; }

 protected:
  // The panel follows the developer menu and the in-game settings also while the game is
  // paused, when the game's own frame does not run.
  void _process(double delta) override;

 private:
  void _show_placement_rating(int move);
  void _drop_rating();
  void _place_rating_panel();
  void _answer(bool allow);

  const play::PlayView& view_;
  play::Components& components_;
  DevPlaytest& recorder_;
  PlacementRatingPanel* panel_ = nullptr;
  engine::WeakRef<engine::MessageDialog> dialog_;
  int rating_move_ = 0;
  engine::Signal<> consent_answered_;
};

// Makes the recorder (a child of the context's host, with its own uploader) and its layer (the
// next child), and puts the layer into the recorder's slot. Fills in `services.game` from the
// view when it is not set.
PlaytestLayer& make_playtest_recorder(const play::PlayContext& context, PlaytestServices services);

}  // namespace dev::playtest
