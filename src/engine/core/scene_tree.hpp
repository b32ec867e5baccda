#pragma once
// SceneTree: owns the root node and drives one frame at a time. Main thread only (except
// post_to_main in thread.hpp, which feeds step 1 below).
//
// process_frame(delta), in this order:
//   1. calls posted to the main thread (post_to_main) run;
//   2. buffered input is merged (when accumulation is on) and routed (see push_input);
//   3. the `process_frame` signal is emitted;
//   4. _process(delta) of every node that can process: lower priority first, then tree order;
//   5. frame processors (tweens, timers, coroutines) run with (delta, paused);
//   6. deferred calls run (including ones queued by deferred calls, up to a bound);
//   7. nodes queued for deletion are freed.
// The app draws afterwards: once it has handed the frame's drawing to the GPU it calls
// process_while_drawing(), which runs _process(delta) of the nodes that process while drawing
// (Node::set_process_while_drawing; skipped in step 4); a frame nobody handed over runs them at
// the start of the next process_frame. Once the frame is on screen the app calls
// notify_frame_drawn(), which emits `frame_post_draw`.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/input_event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"

namespace engine {

// The control layer's part of input routing, implemented by the GUI. It sees each event after
// the _input pass and before _unhandled_input, offers it to controls topmost first (each
// control stops, passes or ignores pointer input) and marks it handled to end routing.
class GuiInputStage {
 public:
  virtual ~GuiInputStage() = default;
  virtual void gui_input(InputEvent& event) = 0;
};

using FrameProcessorId = std::uint64_t;

class SceneTree {
 public:
  SceneTree();
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  // The most recently created tree that is still alive (the game's), or nullptr.
  static SceneTree* current();

  Node* get_root() const { return root_.get(); }

  // --- frame -----------------------------------------------------------------------------
  void process_frame(double delta);
  // Called by the app once the frame's drawing is handed over, before it waits for the frame:
  // the nodes that process while drawing run now, the first call of a frame only.
  void process_while_drawing();
  // Called by the app after the frame is on screen.
  void notify_frame_drawn();
  // Number of process_frame calls started so far (the first frame sees 1).
  std::uint64_t get_frame_count() const { return frame_count_; }
  // The delta of the frame in progress (or the last one).
  double get_process_delta() const { return last_delta_; }

  // Runs `processor(delta, paused)` every frame after the nodes; safe to add or remove from
  // inside a processor (an added one first runs next frame).
  FrameProcessorId add_frame_processor(std::function<void(double delta, bool paused)> processor);
  bool remove_frame_processor(FrameProcessorId id);

  // --- pause -----------------------------------------------------------------------------
  // While paused only Always and WhenPaused nodes process (and receive input).
  void set_paused(bool paused);
  bool is_paused() const { return paused_; }

  // --- notifications ---------------------------------------------------------------------
  // Sends `what` to every node in tree order (see Notification in node.hpp).
  void notify(int what);

  // --- viewport --------------------------------------------------------------------------
  // A change emits `size_changed` and sends NOTIFICATION_WM_SIZE_CHANGED.
  void set_viewport_size(Vector2i size);
  Vector2i get_viewport_size() const { return viewport_size_; }

  // --- input -----------------------------------------------------------------------------
  // Buffers a raw event; it is routed at the start of the next frame, or by flush_input().
  // Routing: _input over nodes in reverse tree order (last drawn first), then the GUI stage,
  // then _unhandled_input in the same order; a handled event goes no further. Nodes that
  // cannot process (pause) receive nothing.
  void push_input(std::unique_ptr<InputEvent> event);
  void flush_input();
  // When on (the default), consecutive motion events of the same device or finger within a
  // frame merge into one; when off every sample is routed on its own.
  void set_use_accumulated_input(bool enabled) { accumulate_input_ = enabled; }
  bool is_using_accumulated_input() const { return accumulate_input_; }
  // Marks the event being routed as handled.
  void set_input_as_handled();
  bool is_input_handled() const;
  // Non-owning; nullptr removes the stage.
  void set_gui_input_stage(GuiInputStage* stage) { gui_stage_ = stage; }
  GuiInputStage* get_gui_input_stage() const { return gui_stage_; }

  // --- environment -----------------------------------------------------------------------
  // Set by the app when it runs without a display (null renderer).
  void set_headless(bool headless) { headless_ = headless; }
  bool is_headless() const { return headless_; }
  // The app ends its loop after the current frame.
  void quit(int exit_code = 0);
  bool is_quit_requested() const { return quit_requested_; }
  int get_exit_code() const { return exit_code_; }

  // --- signals ---------------------------------------------------------------------------
  Signal<> process_frame_signal;  // step 3 of every frame ("process_frame")
  Signal<> frame_post_draw;
  Signal<> size_changed;
  Signal<Node*> node_added;    // after the node entered the tree
  Signal<Node*> node_removed;  // while the node is exiting

  // Nodes inside the tree, root included (diagnostics).
  std::size_t get_node_count() const { return node_count_; }
  // Work the tree had to do for the lists, for tests and benchmarks.
  std::uint64_t get_list_rebuild_count() const { return list_rebuilds_; }

 private:
  friend class Node;

  struct FrameProcessor {
    FrameProcessorId id = 0;
    std::function<void(double, bool)> fn;
    bool alive = true;
  };
  // Boxed so that adding a processor from inside one never moves the running callable.

  void node_entered(Node* node);
  void node_exiting(Node* node);
  void forget_node(Node* node);  // drops it from the cached lists, nothing else
  void mark_lists_dirty() { lists_dirty_ = true; }
  void rebuild_lists();
  // Step 4 (`while_drawing` false) or the nodes that process while drawing.
  void run_process(double delta, bool while_drawing);
  void run_frame_processors(double delta);
  void free_queued();
  void route_input(InputEvent& event);
  void accumulate_pending();

  std::unique_ptr<Node> root_;
  std::uint64_t frame_count_ = 0;
  double last_delta_ = 0.0;
  bool paused_ = false;
  bool headless_ = false;
  bool quit_requested_ = false;
  int exit_code_ = 0;
  bool accumulate_input_ = true;
  Vector2i viewport_size_{720, 1280};
  GuiInputStage* gui_stage_ = nullptr;
  InputEvent* current_event_ = nullptr;

  std::size_t node_count_ = 0;
  bool lists_dirty_ = true;
  bool iterating_ = false;
  std::uint64_t list_rebuilds_ = 0;
  std::vector<Node*> process_list_;
  std::vector<Node*> input_list_;
  std::vector<Node*> unhandled_input_list_;

  std::vector<std::unique_ptr<InputEvent>> pending_input_;
  std::vector<std::unique_ptr<InputEvent>> routing_input_;
  std::vector<std::unique_ptr<FrameProcessor>> frame_processors_;
  FrameProcessorId next_processor_id_ = 1;
  std::vector<Node*> walk_stack_;
  bool routing_ = false;
  bool running_processors_ = false;
  bool while_drawing_due_ = false;  // a frame was processed and not yet handed over
};

}  // namespace engine
