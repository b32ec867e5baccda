// Every seam of the play screen gets a recording component, and one scripted round is played to
// game over in the headless game node: each component hears every game event once, in the same
// order as every other, and each move runs the road of the overview: pickup, drop, commit,
// clear, then the feedback, then the sound.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game_harness.hpp"

namespace game::testing {
namespace {

// One log for the whole round: every component call, and each event once, as "event:<name>".
struct Log {
  // Entries from the event log and from all recorders land in this one list, so an entry's
  // position is its place in time across components. The move checks rest on that: separate lists
  // could not show that "event:piece_dropped" came before "haptics.placement".
  std::vector<std::string> entries;
  void add(std::string entry) { entries.push_back(std::move(entry)); }
};

// Writes each event to the round's log once, at the moment it is raised.
class EventLog final : public play::GameEvents {
 public:
  // Only a reference is kept, so the log has to outlive this object. Recorders holds both and
  // declares the log first.
  explicit EventLog(Log& log) : log_(log) {}
  void round_reset() override { log_.add("event:round_reset"); }
  void round_started() override { log_.add("event:round_started"); }
  // Payloads are dropped here and in the other handlers: only the kind of event and its position
  // count. The "event:" prefix keeps these entries apart from component calls, which are written
  // as "<component>.<call>".
  void trio_dealt(const play::TrioDealt&) override { log_.add("event:trio_dealt"); }
  void piece_picked_up(int) override { log_.add("event:piece_picked_up"); }
  void piece_put_back(int) override { log_.add("event:piece_put_back"); }
  void piece_dropped(const play::PieceDropped&) override { log_.add("event:piece_dropped"); }
  void cells_committed(const play::CellsCommitted&) override { log_.add("event:cells_committed"); }
  void lines_cleared(const play::LinesCleared&) override { log_.add("event:lines_cleared"); }
  void placement_scored(const play::PlacementScored&) override {
    log_.add("event:placement_scored");
  }
  void board_cleared(const play::BoardCleared&) override { log_.add("event:board_cleared"); }
  void gameover_fill_started() override { log_.add("event:gameover_fill_started"); }
  void game_over(const play::RoundEnded&) override { log_.add("event:game_over"); }
  void look_changed(const play::LookChanged&) override { log_.add("event:look_changed"); }
  void app_paused() override { log_.add("event:app_paused"); }
  void app_resumed() override { log_.add("event:app_resumed"); }
  void focus_lost() override { log_.add("event:focus_lost"); }
  void viewport_changed() override { log_.add("event:viewport_changed"); }

 private:
  Log& log_;
};

// A seam's recording component: the events it hears, in order, and its own calls in the log.
template <class Seam>
class Recording : public Seam {
 public:
  // The name becomes the prefix of this component's entries in the shared log. The expected lists
  // in the test spell it out, so a changed name makes their comparisons fail.
  Recording(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  const std::vector<std::string>& heard() const { return heard_; }

  // Events go to the component's own list, not to the shared log. If all thirteen recorders logged
  // them too, each event would show up there many times and the exactly-once comparison of a move
  // would fail.
  void round_reset() override { heard_.push_back("round_reset"); }
  void round_started() override { heard_.push_back("round_started"); }
  void trio_dealt(const play::TrioDealt&) override { heard_.push_back("trio_dealt"); }
  void piece_picked_up(int) override { heard_.push_back("piece_picked_up"); }
  void piece_put_back(int) override { heard_.push_back("piece_put_back"); }
  void piece_dropped(const play::PieceDropped&) override { heard_.push_back("piece_dropped"); }
  void cells_committed(const play::CellsCommitted&) override {
    heard_.push_back("cells_committed");
  }
  void lines_cleared(const play::LinesCleared&) override { heard_.push_back("lines_cleared"); }
  void placement_scored(const play::PlacementScored&) override {
    heard_.push_back("placement_scored");
  }
  void board_cleared(const play::BoardCleared&) override { heard_.push_back("board_cleared"); }
  void gameover_fill_started() override { heard_.push_back("gameover_fill_started"); }
  void game_over(const play::RoundEnded&) override { heard_.push_back("game_over"); }
  void look_changed(const play::LookChanged&) override { heard_.push_back("look_changed"); }
  void app_paused() override { heard_.push_back("app_paused"); }
  void app_resumed() override { heard_.push_back("app_resumed"); }
  void focus_lost() override { heard_.push_back("focus_lost"); }
  void viewport_changed() override { heard_.push_back("viewport_changed"); }

 protected:
  // For example, name "haptics" and call "placement" give "haptics.placement", which stays
  // distinct from "sound.placement" although both seams have a method of that name.
  void call(const std::string& what) { log_.add(name_ + "." + what); }

 private:
  Log& log_;
  std::string name_;
  std::vector<std::string> heard_;
};

// Per-frame syncs, queries and recolours are not logged: they are not steps of the road.
class StageRecorder final : public Recording<play::NullStageLayers> {
 public:
  using Recording::Recording;
  // Calls that are not overridden in this class keep the behaviour of NullStageLayers and leave no
  // trace in the log.
  void reset_lumen() override { call("reset_lumen"); }
  void begin_light_handoff(const std::vector<int>&) override { call("begin_light_handoff"); }
  void reset_pencil_view() override { call("reset_pencil_view"); }
};

class HudRecorder final : public Recording<play::HudPresentation> {
 public:
  using Recording::Recording;
  // Expected exactly once in a move that clears nothing, between the score event and
  // "combo.hud_updated". A second restyle in the same move would fail the test.
  void restyle(const play::HudNodes&) override { call("restyle"); }
  void resync_pencil_hud() override {}
  void apply_paper_lettering(engine::Control&) override {}
  void score_gain(int, bool) override { call("score_gain"); }
  bool animate_points(engine::Tween&, engine::Label&, engine::Vector2, engine::Vector2,
                      bool) override {
    return false;
  }
};

// Page changes are logged, while the queries give fixed answers, apart from the result, which has
// real state: has_result() turns true with show_result() and stays so until clear_result().
class FrontEndRecorder final : public Recording<play::FrontEnd> {
 public:
  using Recording::Recording;
  void show_home() override { call("show_home"); }
  void show_loading() override { call("show_loading"); }
  void show_settings(bool) override { call("show_settings"); }
  void hide_pages() override { call("hide_pages"); }
  std::string route() const override { return {}; }
  void show_result(const play::ResultScreen&) override {
    call("show_result");
    // Remembered so that has_result() agrees with what was shown. A fixed false would deny a
    // result that the game has just put up.
    result_ = true;
  }
  bool has_result() const override { return result_; }
  void clear_result() override { result_ = false; }
  void disable_result_action() override {}
  bool result_action_focused() const override { return false; }
  bool navigate_back() override { return false; }
  void show_development_data_page(bool) override {}
  void show_notice(std::string_view) override { call("show_notice"); }
  void relayout(const play::FrontEndLayout&) override {}

 private:
  bool result_ = false;
};

class HapticsRecorder final : public Recording<play::Haptics> {
 public:
  using Recording::Recording;
  void placement(int, bool) override { call("placement"); }
  void pulse(int) override { call("pulse"); }
};

// Logs the drop feedback and stands in for one duty of it that other components depend on: it asks
// the sound component for the clear sound.
class DropRecorder final : public Recording<play::DropFeedback> {
 public:
  // Keeps the components, not the sound itself, because this recorder is installed before the
  // sound recorder. Looking the slot up at the time of the call finds whatever is installed by
  // then.
  DropRecorder(Log& log, play::Components& components)
      : Recording(log, "drop"), components_(components) {}
  // The clear result comes in as a mutable reference; this recorder leaves it as it is.
  void contact(const std::vector<int>&, board::ClearResult&, engine::Color) override {
    call("contact");
  }
  void animate_line_clear(const board::ClearResult&) override { call("animate_line_clear"); }
  void placement_impact(const std::vector<int>&, const std::vector<int>&, bool) override {
    call("placement_impact");
  }
  // As the seam says, the juice of a clearing move plays its clear sound.
  void placement_juice(const play::PlacementJuice& juice) override {
    // Logged before the sound is requested, so a clearing move reads "drop.placement_juice", then
    // "sound.clear". The expected list of that move has them in this order.
    call("placement_juice");
    // The second move completes one row, so lines is above 0 and "sound.clear" follows. The first
    // move clears nothing, so no clear sound is asked for here and its "sound.placement" comes
    // from elsewhere.
    if (juice.lines > 0) components_.sound.get().clear({juice.lines, false, juice.event_look_id});
  }
  void set_particle_flags(bool, bool, bool) override {}
  void animate_tray_entry() override { call("animate_tray_entry"); }
  void stop_tray_entry(int) override {}
  void finish_tray_feedback() override { call("finish_tray_feedback"); }
  // A coroutine only by virtue of its co_return, and with nothing to await inside. The fill
  // therefore takes no frames of its own, and the result can follow as soon as the caller goes on.
  engine::Task<> animate_gameover_fill() override {
    call("animate_gameover_fill");
    co_return;
  }
  void clear_gameover_fill() override {}
  void home_shown() override {}
  void reset_settles() override {}
  feedback::JuiceSink* juice() override { return nullptr; }
  engine::Vector2 last_clear_origin() const override { return {360, 520}; }

 private:
  play::Components& components_;
};

// The staged counter and the popup belong to the clearing move's expected order, while the
// solution note and its flush frame the scoring of a quiet move. The per-frame and text calls stay
// silent so that they do not fill the log.
class ComboRecorder final : public Recording<play::ComboFeedback> {
 public:
  using Recording::Recording;
  void stage_combo_counter(int, double) override { call("stage_combo_counter"); }
  void cancel_staged_combo() override { call("cancel_staged_combo"); }
  double show_combo_popup(int, const board::ClearResult&) override {
    call("show_combo_popup");
    return -1.0;
  }
  void present_feedback(std::string_view, int, int) override { call("present_feedback"); }
  void note_solution_drop(const board::Shape&, board::Cell, board::BoardMask,
                          board::BoardMask) override {
    call("note_solution_drop");
  }
  void flush_solution_feedback() override { call("flush_solution_feedback"); }
  void hud_updated() override { call("hud_updated"); }
  void frame(double) override {}
  void restyle_texts() override {}
  void hide_combo_popup() override { call("hide_combo_popup"); }
};

class EnergyRecorder final : public Recording<play::ComboEnergy> {
 public:
  using Recording::Recording;
  void sync_combo_lights() override { call("sync_combo_lights"); }
};

class RewardRecorder final : public Recording<play::RewardFeedback> {
 public:
  using Recording::Recording;
  void celebrate(int, int, bool) override { call("celebrate"); }
  bool is_celebrating() const override { return false; }
  void break_streak() override { call("break_streak"); }
  void board_clear_pattern(play::BoardClearPattern, engine::Color) override {
    call("board_clear_pattern");
  }
  void all_clear_spectacle(int) override { call("all_clear_spectacle"); }
};

// Reports itself idle at all times, even straight after play(): is_playing() is false and the
// remaining time is 0. The two answers have to agree, or a caller that waits for the effect would
// get a contradiction.
class LineClearRecorder final : public Recording<play::LineClearEffects> {
 public:
  using Recording::Recording;
  double play(const board::ClearResult&, int) override {
    call("play");
    return -1.0;
  }
  bool is_playing() const override { return false; }
  double remaining_time() const override { return 0.0; }
  void stop() override { call("stop"); }
};

// Each request is logged and nothing is played. voice_ready() is true from the start, so no caller
// is told to wait for a voice to be built.
class SoundRecorder final : public Recording<play::Sound> {
 public:
  using Recording::Recording;
  void create_feedback_players() override { call("create_feedback_players"); }
  void follow_voice(int) override { call("follow_voice"); }
  void pickup() override { call("pickup"); }
  void put_back(int) override { call("put_back"); }
  void placement(const play::PlacementSound&) override { call("placement"); }
  void clear(const play::ClearSound&) override { call("clear"); }
  void queue_round_start() override { call("queue_round_start"); }
  void queue_game_over() override { call("queue_game_over"); }
  void drop_queued_round_sound() override { call("drop_queued_round_sound"); }
  void stop_feedback() override { call("stop_feedback"); }
  void button_tick() override { call("button_tick"); }
  void home_impact() override { call("home_impact"); }
  bool voice_ready() const override { return true; }
  void score_points() override { call("score_points"); }
  void shutdown() override { call("shutdown"); }
};

// The tools count as closed even after open(), and they own no point of the screen, so they lay no
// claim to the scripted drags.
class ToolsRecorder final : public Recording<play::DeveloperTools> {
 public:
  using Recording::Recording;
  bool is_open() const override { return false; }
  void open() override { call("open"); }
  void close() override { call("close"); }
  void sync_quick_bar() override {}
  bool owns_point(engine::Vector2) const override { return false; }
  void refresh_status() override {}
};

// Only the calls are noted; no record is kept or sent. finish_startup_upload() is the first entry
// expected at the round start, ahead of the loading page.
class UploaderRecorder final : public Recording<play::RoundUploader> {
 public:
  using Recording::Recording;
  void set_enabled(bool) override { call("set_enabled"); }
  void finish_startup_upload() override { call("finish_startup_upload"); }
  void enqueue(const play::DevelopmentRound&) override { call("enqueue"); }
};

// Answers as if the player had already agreed and no rating were waiting, so neither question
// stands between the scripted moves. The per-frame tick and the playtest notes are accepted
// without a log entry.
class PlaytestSeamRecorder final : public Recording<play::PlaytestRecorder> {
 public:
  using Recording::Recording;
  std::string consent() const override { return "yes"; }
  void tick(double, bool) override {}
  bool rating_pending() const override { return false; }
  void sync_rating_panel() override {}
  void ask_consent() override { call("ask_consent"); }
  engine::Signal<>& consent_answered() override { return answered_; }
  std::string data_option_text() const override { return {}; }
  bool navigate_back() override { return false; }
  bool rating_mode() const override { return false; }
  void set_rating_mode(bool) override {}
  void trio_shown(const play::PlaytestTrio&) override {}
  void drop_counted(const play::PlaytestDropNote&) override {}
  void home_shown() override {}
  void loading_timing(std::string_view, std::int64_t, int) override {}

 private:
  // Has to be a member because consent_answered() hands out a reference to it. This class itself
  // never emits it.
  engine::Signal<> answered_;
};

// The held piece keeps the plain presentation; only the landing is logged.
class HeldPieceRecorder final : public play::HeldPiecePresentation {
 public:
  // Not a Recording: it keeps no list of heard events, so it is left out of the comparison between
  // followers and gives the log just one kind of entry.
  explicit HeldPieceRecorder(Log& log) : log_(log) {}
  // This and the other queries are passed on to the plain presentation, so the pickup and drag run
  // with usable times, scales and offsets instead of zeros.
  double pickup_time() const override { return plain_.pickup_time(); }
  engine::Vector2 pickup_scale(float tray_scale, double progress) const override {
    return plain_.pickup_scale(tray_scale, progress);
  }
  double pickup_ease(double progress) const override { return plain_.pickup_ease(progress); }
  engine::Vector2 drag_art_offset(double progress, float lift) const override {
    return plain_.drag_art_offset(progress, lift);
  }
  engine::Vector2 landing_scale() const override {
    // The query doubles as the mark of the landing. In the expected moves it sits between the
    // placement haptics and "event:cells_committed", and a second query in the same move would
    // fail the comparison. Logging from a const method works because log_ is a reference.
    log_.add("held.landing_scale");
    return plain_.landing_scale();
  }

 private:
  Log& log_;
  play::PlainHeldPiece plain_;
};

// Takes down the notes that the dealing director receives. Like the held piece it has no list of
// events; its entries matter for the round start and for the steps around a move's score.
class DirectorRecorder final : public dealing::DirectorNotes {
 public:
  explicit DirectorRecorder(Log& log) : log_(log) {}
  void rhythm_reset() override { log_.add("director.rhythm_reset"); }
  void begin_opening_script() override { log_.add("director.begin_opening_script"); }
  void reward_cleanup_note(int) override { log_.add("director.reward_cleanup_note"); }
  void rhythm_after_move(int) override { log_.add("director.rhythm_after_move"); }
  void note_space_transition(board::BoardMask, board::BoardMask, int) override {
    log_.add("director.note_space_transition");
  }
  void drop_starter_plan() override { log_.add("director.drop_starter_plan"); }

 private:
  Log& log_;
};

// Installs a recording component in every slot; `followers` lists the event followers.
struct Recorders {
  // Must stay ahead of `events`, which binds to it: members are initialised in order of
  // declaration.
  Log log;
  EventLog events{log};
  // Points at lists inside the recorders, which the game's slots own after install(). The pointers
  // are good only while those components are alive, so read them before the harness goes away.
  std::vector<const std::vector<std::string>*> followers;
  // Runs parallel to `followers`: index i names the component whose list is at index i.
  std::vector<std::string> follower_names;

  template <class R, class Seam>
  void put(play::Slot<Seam>& slot, std::unique_ptr<R> recorder, std::string name) {
    // The address has to be taken before the move below, which leaves `recorder` null. It stays
    // valid afterwards because moving a unique_ptr hands over ownership and does not relocate the
    // object.
    followers.push_back(&recorder->heard());
    follower_names.push_back(std::move(name));
    slot.install(std::move(recorder));
  }

  // Runs from the harness's setup callback, so what the components are asked to do before the
  // first round is logged as well.
  void install(Game& game) {
    play::Components& c = game.components();
    // The name is given twice: the recorder uses it as its log prefix, and put() keeps it to label
    // a failed comparison. The stage goes in first, which makes its list the reference for all the
    // others.
    put(c.stage, std::make_unique<StageRecorder>(log, "stage"), "stage");
    put(c.hud, std::make_unique<HudRecorder>(log, "hud"), "hud");
    put(c.front_end, std::make_unique<FrontEndRecorder>(log, "front_end"), "front_end");
    put(c.haptics, std::make_unique<HapticsRecorder>(log, "haptics"), "haptics");
    // The one recorder that also needs the components, to reach the sound slot, which is filled
    // further down.
    put(c.drop_feedback, std::make_unique<DropRecorder>(log, c), "drop");
    put(c.combo_feedback, std::make_unique<ComboRecorder>(log, "combo"), "combo");
    put(c.combo_energy, std::make_unique<EnergyRecorder>(log, "energy"), "energy");
    put(c.rewards, std::make_unique<RewardRecorder>(log, "rewards"), "rewards");
    put(c.line_clear_effects, std::make_unique<LineClearRecorder>(log, "line_clears"),
        "line_clears");
    put(c.sound, std::make_unique<SoundRecorder>(log, "sound"), "sound");
    put(c.developer_tools, std::make_unique<ToolsRecorder>(log, "tools"), "tools");
    put(c.uploader, std::make_unique<UploaderRecorder>(log, "uploader"), "uploader");
    put(c.recorder, std::make_unique<PlaytestSeamRecorder>(log, "recorder"), "recorder");
    // These two bypass put() because they have no heard() list to compare.
    c.held_piece.install(std::make_unique<HeldPieceRecorder>(log));
    c.director.install(std::make_unique<DirectorRecorder>(log));
    // The event log fills no slot and joins as a plain follower. It belongs to this struct, so the
    // struct has to outlive the game that raises the events.
    c.follow(events);
  }
};

// The log from the n-th pickup (counting from 0) up to the next pickup or the end.
std::vector<std::string> move_entries(const std::vector<std::string>& log, int n) {
  std::vector<std::string> move;
  // Starts at -1 so that entries before the first pickup belong to no move; the first pickup
  // raises it to 0.
  int pickups = -1;
  for (const std::string& entry : log) {
    // Counting comes before the two tests, so a pickup opens its own move and ends the one before.
    // With the log {a, pickup, b, pickup, c}, n = 0 gives {pickup, b} and n = 1 gives {pickup, c}.
    // An n beyond the last pickup gives an empty list.
    if (entry == "event:piece_picked_up") ++pickups;
    if (pickups > n) break;
    if (pickups == n) move.push_back(entry);
  }
  return move;
}

// The entries of `entries` that `expected` names, in their order: equal to `expected` exactly
// when each happened once and in that order.
std::vector<std::string> only(const std::vector<std::string>& entries,
                              const std::vector<std::string>& expected) {
  // The set only decides membership; repeats in `entries` are kept. With {a, b} expected, the
  // entries {a, x, b} give {a, b} and match, {a, b, a} stays three long and {a} stays one long, so
  // both fail. The unnamed x is dropped without notice.
  const std::set<std::string> wanted(expected.begin(), expected.end());
  std::vector<std::string> kept;
  std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept),
               [&wanted](const std::string& entry) { return wanted.count(entry) > 0; });
  return kept;
}

// Two of these side by side, at columns 0 and 4, fill the eight columns of a row.
const board::Shape kH4 = board::shape_from_picture("####");
const board::Shape kSingle = board::shape_from_picture("#");

TEST(GameSeams, EveryComponentFollowsOneRoundInTheOrderOfTheMoveRoad) {
  TempFolder folder;
  // Declared before the harness so that it is destroyed after it: the game's components write to
  // this log through references for as long as they live.
  Recorders recorders;
  // One trio, then none: the round ends when the tray is empty.
  GameHarness h(folder.path(), {720, 1280}, scripted_trios({{kH4, kH4, kSingle}, {}}),
                [&recorders](Game& game) { recorders.install(game); });
  ASSERT_TRUE(h.start_round());
  Game& g = h.game();
  h.frames(30);
  h.drag_piece(0, {0, 0});  // row 0, columns 0 to 3: nothing cleared
  // The second piece covers columns 4 to 7. With the first piece's 0 to 3 the row is full, and
  // nothing else lies on the board.
  h.drag_piece(1, {4, 0});  // completes row 0 and empties the board (the 2nd placement)
  // Column 0 of row 7, on a board that the clear has just emptied.
  h.drag_piece(2, {0, 7});  // nothing cleared; the tray is empty and no trio comes
  // The result appears some frames after the last drop, so the test steps up to 600 frames and
  // stops here if it never comes: the rest of the log would be incomplete and every later
  // comparison misleading.
  ASSERT_TRUE(h.frames_until([&] { return g.is_result_shown(); }, 600));
  const std::vector<std::string>& log = recorders.log.entries;

  // A move that clears nothing: its placement sound comes from the game after the score step,
  // before the impact and the juice.
  const std::vector<std::string> quiet_move{"event:piece_picked_up",
                                            "sound.pickup",
                                            "event:piece_dropped",
                                            "haptics.placement",
                                            "held.landing_scale",
                                            "event:cells_committed",
                                            "combo.note_solution_drop",
                                            "drop.contact",
                                            "drop.animate_line_clear",
                                            "director.reward_cleanup_note",
                                            "director.rhythm_after_move",
                                            "event:placement_scored",
                                            "hud.restyle",
                                            "combo.hud_updated",
                                            "energy.sync_combo_lights",
                                            "combo.flush_solution_feedback",
                                            "sound.placement",
                                            "drop.placement_impact",
                                            "drop.placement_juice",
                                            "director.note_space_transition"};
  // The list is passed both as the filter and as the expectation, so a missing, repeated or
  // swapped step fails, while calls it does not name may happen in between.
  EXPECT_EQ(only(move_entries(log, 0), quiet_move), quiet_move);
  // A move that clears: pickup, drop, commit, clear, then the feedback, then the clear sound
  // of the juice; no placement sound.
  const std::vector<std::string> clearing_move{
      "event:piece_picked_up",  "sound.pickup",
      "event:piece_dropped",    "haptics.placement",
      "held.landing_scale",     "event:cells_committed",
      "event:lines_cleared",    "combo.note_solution_drop",
      "drop.contact",           "drop.animate_line_clear",
      "event:placement_scored", "combo.stage_combo_counter",
      "combo.show_combo_popup", "drop.placement_impact",
      "drop.placement_juice",   "sound.clear"};
  // The clear event has to come before the contact and the score, and the clear sound after the
  // juice that asks for it.
  EXPECT_EQ(only(move_entries(log, 1), clearing_move), clearing_move);
  // Absence needs a check of its own, because only() silently drops what its list does not name.
  // The move must have no placement sound, and although it empties the board, no board-cleared
  // event either.
  EXPECT_EQ(only(move_entries(log, 1), {"sound.placement", "event:board_cleared"}),
            std::vector<std::string>{});
  // The last move ends the round: the summary, the grey tray, then the fill and the result.
  const std::vector<std::string> last_move{"event:piece_picked_up",
                                           "event:cells_committed",
                                           "event:placement_scored",
                                           "sound.placement",
                                           "event:game_over",
                                           "drop.finish_tray_feedback",
                                           "event:gameover_fill_started",
                                           "drop.animate_gameover_fill",
                                           "front_end.show_result"};
  // No pickup follows the third one, so this slice runs to the end of the log and takes in the
  // game over, the fill and the result page.
  EXPECT_EQ(only(move_entries(log, 2), last_move), last_move);

  // The round start before the first move, in its order.
  const std::vector<std::string> before_play(
      log.begin(), std::find(log.begin(), log.end(), "event:piece_picked_up"));
  // The slice it is compared with starts at the installation of the recorders, not at the start
  // request. A loading page or round reset during launch would count as a second one and fail the
  // check.
  const std::vector<std::string> round_start{
      "uploader.finish_startup_upload", "front_end.show_loading",        "event:round_reset",
      "director.rhythm_reset",          "director.begin_opening_script", "event:trio_dealt",
      "front_end.hide_pages",           "event:round_started",           "sound.queue_round_start"};
  EXPECT_EQ(only(before_play, round_start), round_start);

  // Every component heard every event once, in the same order as the first one.
  const std::vector<std::string>& first = *recorders.followers.front();
  // These counts anchor the comparison below, which would also hold if every list were empty. They
  // follow from the script: three pieces picked up, one row completed, one round ended.
  EXPECT_EQ(std::count(first.begin(), first.end(), "piece_picked_up"), 3);
  EXPECT_EQ(std::count(first.begin(), first.end(), "lines_cleared"), 1);
  EXPECT_EQ(std::count(first.begin(), first.end(), "game_over"), 1);
  // Starts at 1 because entry 0 is the reference itself.
  for (std::size_t i = 1; i < recorders.followers.size(); ++i) {
    // Whole lists are compared, so an event that one component missed, heard twice or heard in
    // another order fails, with that component's name in the message.
    EXPECT_EQ(*recorders.followers[i], first) << recorders.follower_names[i];
  }
}

}  // namespace
}  // namespace game::testing
