/*
 * Connects the game's play events to the recorder and shows the two things the tester can touch,
 * the consent question and the placement rating panel. Event methods pass their data on to the
 * recorder, and a valid drop may also open the panel. rating_move_ ties this together: it is the
 * move waiting for a rating, 0 when there is none, and each frame the panel's visibility is worked
 * out from it and the game's state. make_playtest_recorder builds both nodes and registers the
 * layer.
 */
#include "dev/playtest/playtest_layer.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "dev/playtest/consent_dialog.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/control.hpp"

namespace dev::playtest {

PlaytestLayer::PlaytestLayer(const play::PlayContext& context, DevPlaytest& recorder)
    : engine::CanvasLayer("DevPlaytestLayer"),
      view_(context.view),
      components_(context.components),
      recorder_(recorder) {
  set_layer(LAYER);
  // The visibility check runs in _process, so it has to go on during a pause for the panel to
  // vanish behind the settings page.
  set_keep_running_while_paused(true);
  play::Components* components = &components_;
  panel_ = add_child(std::make_unique<PlacementRatingPanel>(
      [this](std::string_view value) { rate_placement(value); },
      [components] { components->sound.get().button_tick(); }));
}

PlaytestLayer::~PlaytestLayer() = default;

void PlaytestLayer::_process(double) {
  sync_rating_panel();
}

void PlaytestLayer::sync_rating_panel() {
  // Not over the developer menu nor over the settings page of a paused round.
  const bool shown = rating_move_ > 0 && view_.shell_mode() == "play" &&
                     !components_.developer_tools.get().is_open() && !view_.is_settings_from_game();
  if (panel_->is_visible() != shown) panel_->set_visible(shown);
}

void PlaytestLayer::ask_consent() {
  // A second request while the question is open changes nothing.
  if (dialog_) return;
  // Used only while the layer is outside a tree and no real size is known.
  engine::Vector2 viewport{720, 1280};
  if (const engine::SceneTree* tree = get_tree()) {
    const engine::Vector2i size = tree->get_viewport_size();
    viewport = {float(size.x), float(size.y)};
  }
  engine::MessageDialog* dialog =
      add_child(make_consent_dialog(viewport, [this](bool allow) { _answer(allow); }));
  dialog_ = dialog;
  dialog->popup();
}

void PlaytestLayer::_answer(bool allow) {
  engine::MessageDialog* dialog = dialog_.get();
  // Cleared before the signal below, so a listener already finds no question open.
  dialog_.reset();
  recorder_.set_consent(allow);
  consent_answered_.emit();
  // Queued rather than deleted on the spot, because this usually runs inside one of the dialog's
  // own signals.
  if (dialog != nullptr) dialog->queue_free();
}

std::string PlaytestLayer::data_option_text() const {
  // An unanswered question reads "Aus", just like a no.
  return std::string("Spieldaten · ") + (recorder_.consent() == "yes" ? "Ein" : "Aus");
}

// Returns true when it used up the back step, false when no question was open.
bool PlaytestLayer::navigate_back() {
  engine::MessageDialog* dialog = dialog_.get();
  if (dialog == nullptr) return false;
  // The close control of the question: the same as its cancel button.
  dialog->close();
  _answer(false);
  return true;
}

void PlaytestLayer::trio_shown(const play::PlaytestTrio& trio) {
  recorder_.begin_set(trio.board, trio.tray, trio.look_id, trio.generator, trio.move, trio.combo,
                      trio.report, trio.refill);
}

void PlaytestLayer::drop_counted(const play::PlaytestDropNote& drop) {
  recorder_.drop(drop.slot, drop.target, drop.valid, drop.move, drop.after, drop.lines);
  // The drop is recorded first, then the panel asks about that same move. Failed drops are not
  // rated.
  if (drop.valid && recorder_.rating_mode()) _show_placement_rating(drop.move);
}

void PlaytestLayer::home_shown() {
  recorder_.finish_set();
  _drop_rating();
}

void PlaytestLayer::loading_timing(std::string_view stage, std::int64_t elapsed_ms, int look_id) {
  recorder_.transition(stage, elapsed_ms, look_id);
}

void PlaytestLayer::round_reset() {
  // The recorder has no uploader until it has entered the tree, hence the test.
  if (diagnostics::uploads::RoundUpload* upload = recorder_.upload())
    upload->finish_startup_upload();
  recorder_.begin_round();
  _drop_rating();
}

void PlaytestLayer::game_over(const play::RoundEnded&) {
  recorder_.finish_set();
  _drop_rating();
}

void PlaytestLayer::rate_placement(std::string_view value) {
  // The first rating sets the move back to 0, so a second tap on the panel records nothing.
  if (rating_move_ <= 0) return;
  recorder_.rate(rating_move_, value);
  _drop_rating();
}

void PlaytestLayer::_show_placement_rating(int move) {
  // Set first, since sync_rating_panel shows the panel only for a move above 0; placing comes
  // before showing, so it does not appear at its old spot.
  rating_move_ = move;
  _place_rating_panel();
  sync_rating_panel();
}

void PlaytestLayer::_drop_rating() {
  rating_move_ = 0;
  // Hidden at once instead of at the next frame's check.
  panel_->hide();
}

void PlaytestLayer::_place_rating_panel() {
  const engine::Control* board = view_.board_nodes().board;
  const engine::SceneTree* tree = get_tree();
  if (board == nullptr || tree == nullptr) return;
  // The board's square through its current transform, in this layer's pixels.
  const engine::Transform2D to_canvas =
      board->get_canvas_transform() * board->get_global_transform();
  const float side = 590.0f;
  float top = 0;
  float bottom = 0;
  float left = 0;
  float right = 0;
  bool first = true;
  // All four corners are mapped and enclosed, so a turned board still gives an upright box. At
  // half scale with its corner at (100, 200), the square covers x 100 to 395 and y 200 to 495.
  for (const engine::Vector2 corner : {engine::Vector2{0, 0}, engine::Vector2{side, 0},
                                       engine::Vector2{0, side}, engine::Vector2{side, side}}) {
    const engine::Vector2 p = to_canvas.xform(corner);
    top = first ? p.y : std::min(top, p.y);
    bottom = first ? p.y : std::max(bottom, p.y);
    left = first ? p.x : std::min(left, p.x);
    right = first ? p.x : std::max(right, p.x);
    // The first corner seeds all four bounds; starting from 0 would stretch the box to the
    // screen's origin.
    first = false;
  }
  const engine::Vector2i size = tree->get_viewport_size();
  const engine::Vector2 panel = panel_->get_combined_minimum_size();
  panel_->set_size(panel);
  const RatingPanelPlace place = rating_panel_place({{left, top}, {right - left, bottom - top}},
                                                    {float(size.x), float(size.y)}, panel);
  // With the pivot at the top left, scaling leaves that corner where the position puts it.
  panel_->set_pivot_offset({0, 0});
  panel_->set_scale({place.scale, place.scale});
  panel_->set_position(place.position);
}

PlaytestLayer& make_playtest_recorder(const play::PlayContext& context, PlaytestServices services) {
  if (!services.game) {
    const play::PlayView* view = &context.view;
    // Holds a plain pointer, so the view must stay alive as long as the recorder can ask for its
    // checkpoint. A caller's own game function is left in place.
    services.game = [view] {
      return PlaytestGameFacts{view->shell_mode(), view->look_id(), view->director_moves(),
                               view->combo_level()};
    };
  }
  // Created before the layer, which keeps a reference to it; the host owns both nodes.
  DevPlaytest* recorder =
      context.host.add_child(std::make_unique<DevPlaytest>(std::move(services)));
  PlaytestLayer* layer =
      context.host.add_child(std::make_unique<PlaytestLayer>(context, *recorder));
  context.components.recorder.refer(*layer);
  return *layer;
}

}  // namespace dev::playtest
