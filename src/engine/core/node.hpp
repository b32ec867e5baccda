#pragma once
// Node: the element of the scene tree. A node owns its children; the tree owns the root.
//
// Life cycle, once a node becomes part of a SceneTree (never from a constructor, so derived
// classes always see their own overrides):
//   enter:  _enter_tree() and `tree_entered` run parent first, then children in order;
//   ready:  _ready() and `ready` run once per node, children before their parent, the first
//           time the node enters a tree;
//   exit:   _exit_tree() and `tree_exiting` run children first (last child first), then the
//           parent, while the nodes are still inside the tree.
//
// Frame processing: _process, _input and _unhandled_input are switched on by default, but a
// node whose class does not override the hook costs nothing: the base implementation takes
// the node off the tree's cached list the first time it runs. Do not call the base
// Node::_process/_input/_unhandled_input from an override.
//
// All of this is main-thread only, except get_instance_id() and the ObjectId registry.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/signal.hpp"

namespace engine {

class SceneTree;
class InputEvent;
template <class T>
class NodeKind;

// Notifications that reach every node through SceneTree::notify and _notification().
enum Notification : int {
  NOTIFICATION_ENTER_TREE = 10,
  NOTIFICATION_EXIT_TREE = 11,
  NOTIFICATION_READY = 13,
  NOTIFICATION_PAUSED = 14,    // the tree paused and this node stops processing
  NOTIFICATION_UNPAUSED = 15,  // the tree resumed and this node processes again
  NOTIFICATION_VISIBILITY_CHANGED = 30,
  NOTIFICATION_WM_WINDOW_FOCUS_IN = 1004,
  NOTIFICATION_WM_WINDOW_FOCUS_OUT = 1005,
  NOTIFICATION_WM_CLOSE_REQUEST = 1006,
  NOTIFICATION_WM_GO_BACK_REQUEST = 1007,  // platform back button / gesture
  NOTIFICATION_WM_SIZE_CHANGED = 1008,     // the viewport size changed
  NOTIFICATION_APPLICATION_RESUMED = 2014,
  NOTIFICATION_APPLICATION_PAUSED = 2015,  // the app went to the background
  NOTIFICATION_APPLICATION_FOCUS_IN = 2016,
  NOTIFICATION_APPLICATION_FOCUS_OUT = 2017,
};

enum class ProcessMode {
  Inherit,     // as the parent; the root counts as Pausable
  Pausable,    // stops while the tree is paused
  WhenPaused,  // runs only while the tree is paused
  Always,      // runs paused or not
  Disabled,    // never runs
};

class Node : public Object {
 public:
  Node();
  explicit Node(std::string name);
  ~Node() override;

  // Changes whenever a node is made, destroyed, added, removed or moved anywhere: a list
  // of nodes found by walking a tree stays right while it is unchanged.
  static std::uint64_t structure_revision();

  // --- name and identity ---------------------------------------------------------------
  const std::string& get_name() const { return name_; }
  void set_name(std::string name);
  // "/root/Game/Board" inside a tree, "Game/Board" relative to the topmost ancestor outside.
  std::string get_path() const;

  // --- children ------------------------------------------------------------------------
  // Takes ownership; the child enters the tree now if this node is inside one. A child that
  // already has a parent is refused (warning, nullptr).
  template <class T>
  T* add_child(std::unique_ptr<T> child) {
    static_assert(std::is_base_of_v<Node, T>, "children are nodes");
    T* raw = child.get();
    return add_child_node(std::unique_ptr<Node>(std::move(child))) ? raw : nullptr;
  }
  // Convenience: add_child(std::make_unique<T>(args...)).
  template <class T, class... A>
  T* make_child(A&&... args) {
    return add_child(std::make_unique<T>(std::forward<A>(args)...));
  }
  // Exits the tree (hooks run) and hands ownership back; nullptr if not a child.
  std::unique_ptr<Node> remove_child(Node* child);
  // Moves `child` to `to_index` among its siblings (negative counts from the end).
  void move_child(Node* child, int to_index);
  // Moves this node to a new parent: exits and re-enters the tree as needed. _ready does not
  // run again.
  void reparent(Node* new_parent);
  int get_child_count() const { return int(children_.size()); }
  // Negative indices count from the end; out of range gives nullptr.
  Node* get_child(int index) const;
  template <class T>
  T* get_child_as(int index) const {
    return dynamic_cast<T*>(get_child(index));
  }
  std::vector<Node*> get_children() const;
  Node* get_parent() const { return parent_; }
  // Position among the siblings, -1 without a parent.
  int get_index() const;
  bool is_ancestor_of(const Node* node) const;

  // --- lookup --------------------------------------------------------------------------
  // "Face/GradientFace", "..", "." and absolute "/root/..." paths; nullptr when missing.
  // Sibling names need not be unique: the first child with the name wins.
  Node* get_node_or_null(std::string_view path) const;
  template <class T>
  T* get_node_as(std::string_view path) const {
    return dynamic_cast<T*>(get_node_or_null(path));
  }
  bool has_node(std::string_view path) const { return get_node_or_null(path) != nullptr; }
  // First descendant (depth first, in child order) with this name; `*` and `?` wildcards.
  Node* find_child(std::string_view pattern, bool recursive = true) const;
  std::vector<Node*> find_children(std::string_view pattern, bool recursive = true) const;

  // --- metadata ------------------------------------------------------------------------
  void set_meta(std::string_view name, std::any value);
  void set_meta(std::string_view name, const char* value) { set_meta(name, std::string(value)); }
  bool has_meta(std::string_view name) const;
  void remove_meta(std::string_view name);
  // The stored value, nullptr when missing.
  const std::any* get_meta_ptr(std::string_view name) const;
  // The value as T, or `fallback` when missing or of another type. Numbers convert among
  // bool, int, int64, float and double; const char* values were stored as std::string.
  template <class T>
  T get_meta(std::string_view name, T fallback) const {
    const std::any* value = get_meta_ptr(name);
    if (value == nullptr) return fallback;
    if (const T* exact = std::any_cast<T>(value)) return *exact;
    if constexpr (std::is_arithmetic_v<T>) {
      double number = 0.0;
      if (meta_as_number(*value, number)) return static_cast<T>(number);
    }
    return fallback;
  }
  std::string get_meta(std::string_view name, const char* fallback) const {
    return get_meta<std::string>(name, std::string(fallback));
  }
  std::vector<std::string> get_meta_list() const;

  // --- tree ----------------------------------------------------------------------------
  bool is_inside_tree() const { return tree_ != nullptr; }
  SceneTree* get_tree() const { return tree_; }
  bool is_node_ready() const { return ready_done_; }

  // --- visibility (drawable items override) ---------------------------------------------
  // Plain nodes are visible when their parent is (and they are inside a tree).
  virtual bool is_visible_in_tree() const;

  // --- processing ----------------------------------------------------------------------
  void set_process(bool enabled);
  bool is_processing() const { return process_enabled_; }
  // A node whose _process needs the main thread but nothing of the frame being drawn (it
  // changes no picture of this frame) runs it while the frame draws: once the app has handed
  // the frame's drawing over (SceneTree::process_while_drawing), alongside the rasteriser,
  // instead of with the other nodes before drawing.
  void set_process_while_drawing(bool enabled) { process_while_drawing_ = enabled; }
  bool is_processing_while_drawing() const { return process_while_drawing_; }
  void set_process_input(bool enabled);
  bool is_processing_input() const { return input_enabled_; }
  void set_process_unhandled_input(bool enabled);
  bool is_processing_unhandled_input() const { return unhandled_input_enabled_; }
  // Lower runs first; equal priorities keep tree order.
  void set_process_priority(int priority);
  int get_process_priority() const { return process_priority_; }
  void set_process_mode(ProcessMode mode);
  ProcessMode get_process_mode() const { return process_mode_; }
  // Whether this node runs now, given its (inherited) mode and the tree's pause state.
  bool can_process() const;

  // --- deferred work -------------------------------------------------------------------
  // Runs at the end of the current frame (SceneTree::process_frame), dropped if this node
  // is freed first. Works outside the tree too. From a worker thread the call first reaches
  // the main thread, then runs at the end of the next frame; the same holds for queue_free.
  void call_deferred(std::function<void()> call);
  // Frees the node (and its children) at the end of the frame. Inside a tree or below a
  // parent only; a node nobody else owns is never freed from here (a warning says so).
  void queue_free();
  bool is_queued_for_deletion() const { return queued_for_deletion_; }

  // --- notifications -------------------------------------------------------------------
  // Calls _notification(what) on this node, then on every descendant in tree order.
  void propagate_notification(int what);

  // --- signals -------------------------------------------------------------------------
  Signal<> tree_entered;
  Signal<> tree_exiting;
  Signal<> tree_exited;
  Signal<> ready;
  Signal<> child_order_changed;
  Signal<Node*> child_entered_tree;
  Signal<Node*> child_exiting_tree;
  Signal<> renamed;
  Signal<> visibility_changed;

  // The kinds (engine/core/node_kind.hpp) this node is of.
  std::uint64_t node_kinds() const { return node_kinds_; }

 protected:
  // Hooks. Defaults do nothing.
  virtual void _enter_tree() {}
  virtual void _ready() {}
  virtual void _exit_tree() {}
  virtual void _process(double delta);
  virtual void _input(InputEvent& event);
  virtual void _unhandled_input(InputEvent& event);
  virtual void _notification(int what) { (void)what; }
  virtual void _visibility_changed() {}
  // A child was added, removed or moved (after `child_order_changed` is emitted).
  virtual void _child_order_changed() {}

  // Drawable items call this when their own visibility flips: it runs _visibility_changed()
  // and `visibility_changed` on this node and on every descendant, in tree order.
  void propagate_visibility_changed();

 private:
  friend class SceneTree;
  template <class T>
  friend class NodeKind;

  bool add_child_node(std::unique_ptr<Node> child);
  void propagate_enter_tree(SceneTree* tree);
  void propagate_ready();
  void propagate_exit_tree();
  void update_effective_mode();
  void mark_lists_dirty();
  static bool meta_as_number(const std::any& value, double& out);

  std::string name_;
  Node* parent_ = nullptr;
  SceneTree* tree_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::uint32_t children_version_ = 0;  // bumped on every structural change of children_
  std::unique_ptr<std::map<std::string, std::any, std::less<>>> meta_;

  int process_priority_ = 0;
  ProcessMode process_mode_ = ProcessMode::Inherit;
  ProcessMode effective_mode_ = ProcessMode::Pausable;  // Inherit resolved
  bool process_enabled_ = true;
  bool process_while_drawing_ = false;
  bool input_enabled_ = true;
  bool unhandled_input_enabled_ = true;
  // Set by the base hooks: the class has no override, so the tree skips the node.
  bool process_hook_empty_ = false;
  bool input_hook_empty_ = false;
  bool unhandled_input_hook_empty_ = false;
  bool ready_done_ = false;
  bool queued_for_deletion_ = false;

  // Slots in the tree's cached lists, so a node leaving mid-pass is skipped safely.
  int process_slot_ = -1;
  int input_slot_ = -1;
  int unhandled_input_slot_ = -1;
  std::uint64_t tree_order_ = 0;  // pre-order index, valid while the lists are fresh
  std::uint64_t node_kinds_ = 0;
};

// Deferred call not tied to a node; runs with the node-bound ones at the end of the frame.
void call_deferred(std::function<void()> call);

}  // namespace engine
