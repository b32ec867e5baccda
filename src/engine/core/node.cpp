/*
 * Keeps a tree of nodes in which each parent owns its children, and drives their entry to,
 * readiness in and exit from a SceneTree. Structural edits go through add_child_node, remove_child
 * and move_child, which bump two counters: children_version_, which lets a running walk notice
 * that a hook changed its list, and a global revision for outside caches. Entering sets tree_ from
 * the parent down before any readiness runs, while leaving clears it from the children up.
 * Processing switches only record state and mark the tree's cached lists stale. Deferred calls and
 * frees are queued by object id, not by pointer.
 */
#include "engine/core/node.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>

#include "engine/core/deferred_calls.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node_kind.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/core/thread.hpp"

namespace engine {

namespace {
// Starts at 1, so a cache whose remembered revision begins at 0 is stale on its first check.
// Relaxed ordering makes the count itself atomic but publishes no other data between threads.
std::atomic<std::uint64_t> g_structure_revision{1};
void structure_changed() { g_structure_revision.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

std::uint64_t Node::structure_revision() {
  return g_structure_revision.load(std::memory_order_relaxed);
}

// Hands out a fresh single-bit mask per call: the first returns 1, the second 2, the third 4. Bits
// 0 to 63 fit, so the 65th call throws instead of shifting by 64, which is undefined for a 64-bit
// value.
std::uint64_t next_node_kind_bit() {
  static std::atomic<int> next{0};
  const int bit = next.fetch_add(1, std::memory_order_relaxed);
  if (bit >= 64) throw std::logic_error("more than 64 node kinds");
  return std::uint64_t(1) << bit;
}

Node::Node() { structure_changed(); }

Node::Node(std::string name) : name_(std::move(name)) { structure_changed(); }

// The children are popped by hand because the vector's own destructor promises no order. Each
// child's destructor then does the same for its own subtree, after telling the tree to forget it.
Node::~Node() {
  structure_changed();
  // Only reached inside a tree when an ancestor is destroyed without leaving it first; the
  // derived parts are gone, so no hooks run, but the tree must forget this node.
  if (tree_ != nullptr) tree_->forget_node(this);
  while (!children_.empty()) children_.pop_back();  // last child first
}

// Setting the current name again is a no-op, so listeners of renamed hear of real changes only.
void Node::set_name(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  renamed.emit();
}

// Collects the chain from this node up to the topmost ancestor, then joins it in reverse. For
// Board under Game under root the chain is Board, Game, root, giving "/root/Game/Board" inside a
// tree and "root/Game/Board" outside one.
std::string Node::get_path() const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n != nullptr; n = n->parent_) chain.push_back(n);
  std::string path = tree_ != nullptr ? "/" : "";
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    path += (*it)->name_;
    if (it + 1 != chain.rend()) path += '/';
  }
  return path;
}

// Each refusal happens before anything is modified, so a false result leaves both nodes as they
// were. The caller's unique_ptr is consumed either way, which is why the refusals for an already
// owned node release it: letting it go out of scope would delete a node that something else still
// owns.
bool Node::add_child_node(std::unique_ptr<Node> child) {
  if (!child) {
    push_warning("add_child", "null child");
    return false;
  }
  // The tree_ test catches a tree's root, which has no parent yet is already owned.
  if (child->parent_ != nullptr || child->tree_ != nullptr) {
    push_warning("add_child", "node \"" + child->name_ + "\" already has a parent");
    child.release();  // still owned by its current parent
    return false;
  }
  // A parentless node can still be the top of the chain that holds this one; adopting it would
  // close an ownership cycle and make every upward walk endless.
  if (child.get() == this || child->is_ancestor_of(this)) {
    push_warning("add_child", "a node cannot become its own descendant");
    child.release();  // owned further up the chain
    return false;
  }
  Node* raw = child.get();
  children_.push_back(std::move(child));
  raw->parent_ = this;
  ++children_version_;
  structure_changed();
  raw->update_effective_mode();
  // The whole subtree enters before any of it becomes ready, so a _ready hook can rely on its
  // descendants being in the tree. An enter hook may have taken the node out again, hence the
  // second check of tree_.
  if (tree_ != nullptr) {
    tree_->mark_lists_dirty();
    raw->propagate_enter_tree(tree_);
    if (raw->tree_ != nullptr) raw->propagate_ready();
  }
  child_order_changed.emit();
  _child_order_changed();
  return true;
}

// The child exits the tree while still attached, so its exit hooks can reach the parent and
// siblings. Only then is it unlinked, and its inherited mode is resolved again without a parent.
std::unique_ptr<Node> Node::remove_child(Node* child) {
  if (child == nullptr || child->parent_ != this) {
    push_warning("remove_child", "not a child of \"" + name_ + "\"");
    return nullptr;
  }
  if (child->tree_ != nullptr) child->propagate_exit_tree();
  // Exit hooks may have moved the child already.
  if (child->parent_ != this) return nullptr;
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  ++children_version_;
  structure_changed();
  owned->parent_ = nullptr;
  owned->update_effective_mode();
  if (tree_ != nullptr) tree_->mark_lists_dirty();
  child_order_changed.emit();
  _child_order_changed();
  return owned;
}

// A negative index has the child count added and the result is clamped: with four children, -1
// becomes 3 and -9 becomes -5, then 0. The count is at least 1 here because child is one of them,
// so the clamp range is valid.
void Node::move_child(Node* child, int to_index) {
  if (child == nullptr || child->parent_ != this) {
    push_warning("move_child", "not a child of \"" + name_ + "\"");
    return;
  }
  const int count = int(children_.size());
  if (to_index < 0) to_index += count;
  to_index = std::clamp(to_index, 0, count - 1);
  const int from = child->get_index();
  if (from == to_index) return;
  auto first = children_.begin();
  // Rotating shifts only the siblings between the two positions. In [A, B, C, D], moving A to 2
  // rotates the first three slots into [B, C, A, D]; moving D to 1 rotates the last three into [A,
  // D, B, C].
  if (from < to_index) {
    std::rotate(first + from, first + from + 1, first + to_index + 1);
  } else {
    std::rotate(first + to_index, first + from, first + from + 1);
  }
  ++children_version_;
  structure_changed();
  if (tree_ != nullptr) tree_->mark_lists_dirty();
  child_order_changed.emit();
  _child_order_changed();
}

void Node::reparent(Node* new_parent) {
  if (new_parent == nullptr || new_parent == parent_) return;
  if (parent_ == nullptr) {
    push_warning("reparent", "node \"" + name_ + "\" has no parent that owns it");
    return;
  }
  // Checked before the removal, so a refused move leaves the node in place and runs no exit hooks.
  if (new_parent == this || is_ancestor_of(new_parent)) {
    push_warning("reparent", "a node cannot become its own descendant");
    return;
  }
  std::unique_ptr<Node> self = parent_->remove_child(this);
  // The pointer is null when an exit hook has already moved the node elsewhere; that move then
  // stands.
  if (self) new_parent->add_child_node(std::move(self));
}

// With three children, -1 becomes 2, the last one, while -4 becomes -1 and gives nullptr. Unlike
// move_child, nothing is clamped.
Node* Node::get_child(int index) const {
  const int count = int(children_.size());
  if (index < 0) index += count;
  if (index < 0 || index >= count) return nullptr;
  return children_[std::size_t(index)].get();
}

std::vector<Node*> Node::get_children() const {
  std::vector<Node*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

int Node::get_index() const {
  if (parent_ == nullptr) return -1;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return int(i);
  return -1;
}

// The walk starts at the node's parent, so a node is not its own ancestor, and null gives false.
bool Node::is_ancestor_of(const Node* node) const {
  for (const Node* n = node ? node->parent_ : nullptr; n != nullptr; n = n->parent_)
    if (n == this) return true;
  return false;
}

// The parent's call is virtual, so an ancestor that overrides it decides for the plain nodes below
// it.
bool Node::is_visible_in_tree() const {
  return tree_ != nullptr && (parent_ == nullptr || parent_->is_visible_in_tree());
}

// --- processing switches ---------------------------------------------------------------

void Node::mark_lists_dirty() {
  if (tree_ != nullptr) tree_->mark_lists_dirty();
}

void Node::set_process(bool enabled) {
  if (process_enabled_ == enabled) return;
  process_enabled_ = enabled;
  mark_lists_dirty();
}

void Node::set_process_input(bool enabled) {
  if (input_enabled_ == enabled) return;
  input_enabled_ = enabled;
  mark_lists_dirty();
}

void Node::set_process_unhandled_input(bool enabled) {
  if (unhandled_input_enabled_ == enabled) return;
  unhandled_input_enabled_ = enabled;
  mark_lists_dirty();
}

void Node::set_process_priority(int priority) {
  if (process_priority_ == priority) return;
  process_priority_ = priority;
  mark_lists_dirty();
}

void Node::set_process_mode(ProcessMode mode) {
  if (process_mode_ == mode) return;
  process_mode_ = mode;
  update_effective_mode();
}

// Resolves Inherit against the parent's already resolved mode, so it has to run from the top down.
// The recursion stops at a child with a mode of its own, since nothing below that child depends on
// this node. Under an Always parent an Inherit child becomes Always, but a Disabled child and its
// inheriting children stay Disabled.
void Node::update_effective_mode() {
  if (process_mode_ != ProcessMode::Inherit) {
    effective_mode_ = process_mode_;
  } else {
    effective_mode_ = parent_ != nullptr ? parent_->effective_mode_ : ProcessMode::Pausable;
  }
  for (auto& child : children_)
    if (child->process_mode_ == ProcessMode::Inherit) child->update_effective_mode();
}

bool Node::can_process() const {
  if (tree_ == nullptr) return false;
  switch (effective_mode_) {
    case ProcessMode::Always:
      return true;
    case ProcessMode::WhenPaused:
      return tree_->is_paused();
    case ProcessMode::Disabled:
      return false;
    // update_effective_mode never stores Inherit in effective_mode_; the label completes the
    // switch and shares the Pausable answer.
    case ProcessMode::Inherit:
    case ProcessMode::Pausable:
      break;
  }
  return !tree_->is_paused();
}

// The base hooks only run for classes without an override: drop the node from the list.
void Node::_process(double) {
  process_hook_empty_ = true;
  mark_lists_dirty();
}

void Node::_input(InputEvent&) {
  input_hook_empty_ = true;
  mark_lists_dirty();
}

void Node::_unhandled_input(InputEvent&) {
  unhandled_input_hook_empty_ = true;
  mark_lists_dirty();
}

// --- deferred work -----------------------------------------------------------------------

void Node::call_deferred(std::function<void()> call) {
  // The true flag binds the call to this node's id, so the queue can look the node up when the
  // call is due instead of holding a pointer that may dangle.
  detail::DeferredCalls::instance().push(get_instance_id(), true, std::move(call));
}

void call_deferred(std::function<void()> call) {
  detail::DeferredCalls::instance().push(ObjectId{}, false, std::move(call));
}

// A worker thread only posts a weak reference; the main thread repeats the call if the node still
// exists, so the flags and parent_ are read there. Repeated requests are ignored once one is
// queued. A refusal for lack of a parent leaves the flag unset, so the node can be queued later,
// once it has a parent.
void Node::queue_free() {
  if (!is_main_thread()) {
    post_to_main([self = WeakRef<Node>(this)] {
      if (Node* node = self.get()) node->queue_free();
    });
    return;
  }
  if (queued_for_deletion_) return;
  if (parent_ == nullptr) {
    push_warning("queue_free", tree_ != nullptr
                                   ? "the root node belongs to its scene tree"
                                   : "node \"" + name_ + "\" has no parent; its owner frees it");
    return;
  }
  queued_for_deletion_ = true;
  detail::DeferredCalls::instance().push_free(get_instance_id());
}

// --- notifications -------------------------------------------------------------------------

void Node::propagate_notification(int what) {
  _notification(what);
  // Hooks may add, remove or free children: walk a snapshot of ids.
  std::vector<ObjectId> ids;
  // Taken after this node's own hook, so children added by that hook are included. Those added
  // later, during the walk, are not; those freed or moved to another parent are skipped by the two
  // checks below.
  ids.reserve(children_.size());
  for (auto& child : children_) ids.push_back(child->get_instance_id());
  for (ObjectId id : ids) {
    Node* child = instance_from_id_as<Node>(id);
    if (child != nullptr && child->parent_ == this) child->propagate_notification(what);
  }
}

void Node::propagate_visibility_changed() {
  _visibility_changed();
  visibility_changed.emit();
  std::vector<ObjectId> ids;
  ids.reserve(children_.size());
  for (auto& child : children_) ids.push_back(child->get_instance_id());
  for (ObjectId id : ids) {
    Node* child = instance_from_id_as<Node>(id);
    if (child != nullptr && child->parent_ == this) child->propagate_visibility_changed();
  }
}

// --- tree membership -----------------------------------------------------------------------

void Node::propagate_enter_tree(SceneTree* tree) {
  tree_ = tree;
  update_effective_mode();
  tree->node_entered(this);
  _enter_tree();
  if (tree_ != tree) return;  // the hook took the node out again
  _notification(NOTIFICATION_ENTER_TREE);
  tree_entered.emit();
  if (parent_ != nullptr) parent_->child_entered_tree.emit(this);
  tree->node_added.emit(this);
  // Hooks may reshape the children; rescan from the start after any change.
  std::uint32_t version = children_version_;
  for (std::size_t i = 0; i < children_.size() && tree_ == tree; ++i) {
    Node* child = children_[i].get();
    if (child->tree_ == nullptr) child->propagate_enter_tree(tree);
    if (version != children_version_) {
      version = children_version_;
      // The loop's increment wraps this to 0, restarting the scan. Children that entered earlier
      // are passed over because their tree_ is set.
      i = std::size_t(-1);
    }
  }
}

// Descends into the children even when this node is ready already, so new nodes below a ready one
// still get their turn. With a child C under B, C's _ready runs before B's.
void Node::propagate_ready() {
  std::uint32_t version = children_version_;
  for (std::size_t i = 0; i < children_.size() && tree_ != nullptr; ++i) {
    Node* child = children_[i].get();
    if (child->tree_ != nullptr) child->propagate_ready();
    if (version != children_version_) {
      version = children_version_;
      i = std::size_t(-1);  // already-ready children return at once
    }
  }
  if (ready_done_ || tree_ == nullptr) return;
  // Set before the hook, so a nested call that reaches this node again cannot run _ready twice.
  ready_done_ = true;
  _ready();
  if (tree_ == nullptr) return;
  _notification(NOTIFICATION_READY);
  ready.emit();
}

// Walks the children from last to first, then runs this node's own exit hooks. tree_ is cleared
// only after those hooks and node_exiting, so they still see the node inside the tree, whereas
// listeners of tree_exited see it outside.
void Node::propagate_exit_tree() {
  std::uint32_t version = children_version_;
  for (std::size_t i = children_.size(); i-- > 0;) {
    if (i >= children_.size()) continue;
    Node* child = children_[i].get();
    if (child->tree_ != nullptr) child->propagate_exit_tree();
    if (version != children_version_) {
      version = children_version_;
      i = children_.size();  // rescan: exited children are skipped
    }
  }
  SceneTree* tree = tree_;
  _exit_tree();
  _notification(NOTIFICATION_EXIT_TREE);
  tree_exiting.emit();
  if (parent_ != nullptr) parent_->child_exiting_tree.emit(this);
  // Children added by the hooks above entered the tree; they leave with this node.
  for (std::size_t i = children_.size(); i-- > 0;) {
    if (i < children_.size() && children_[i]->tree_ != nullptr) children_[i]->propagate_exit_tree();
  }
  if (tree != nullptr) tree->node_exiting(this);
  tree_ = nullptr;
  tree_exited.emit();
}

// --- lookup --------------------------------------------------------------------------------

namespace {

// Matches the whole text, with one remembered backtrack point instead of recursion. On a mismatch
// the latest star swallows one more character and matching resumes just after it. For "a*c"
// against "abcbc", the star first takes "b", the next "c" matches too early, and retries extend it
// to "bcb" so that the final "c" ends both strings.
bool wildcard_match(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

// An absolute path climbs to the topmost ancestor, in a tree or not, and its first part must equal
// that node's name. "/root/Game" thus checks "root", then looks for Game among its children. Empty
// parts after that are skipped, so "A//B" equals "A/B", while "/" alone names no node and gives
// nullptr, as does ".." above the top.
Node* Node::get_node_or_null(std::string_view path) const {
  if (path.empty()) return nullptr;
  const Node* node = this;
  bool expect_root_name = false;
  if (path.front() == '/') {
    while (node->parent_ != nullptr) node = node->parent_;
    path.remove_prefix(1);
    expect_root_name = true;
  }
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (expect_root_name) {
      expect_root_name = false;
      if (part != node->name_) return nullptr;
      continue;
    }
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      node = node->parent_;
      if (node == nullptr) return nullptr;
      continue;
    }
    const Node* next = nullptr;
    for (const auto& child : node->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    if (next == nullptr) return nullptr;
    node = next;
  }
  return expect_root_name ? nullptr : const_cast<Node*>(node);
}

// Tests each child before its descendants and finishes that subtree before the next sibling. This
// node itself is not a candidate.
Node* Node::find_child(std::string_view pattern, bool recursive) const {
  for (const auto& child : children_) {
    if (wildcard_match(pattern, child->name_)) return child.get();
    if (recursive) {
      if (Node* found = child->find_child(pattern, true)) return found;
    }
  }
  return nullptr;
}

std::vector<Node*> Node::find_children(std::string_view pattern, bool recursive) const {
  std::vector<Node*> out;
  for (const auto& child : children_) {
    if (wildcard_match(pattern, child->name_)) out.push_back(child.get());
    if (recursive) {
      auto deeper = child->find_children(pattern, true);
      out.insert(out.end(), deeper.begin(), deeper.end());
    }
  }
  return out;
}

// --- metadata ------------------------------------------------------------------------------

void Node::set_meta(std::string_view name, std::any value) {
  // The map is created on first use, so a node without metadata carries just a null pointer. Its
  // transparent comparator lets a string_view be looked up without building a string.
  if (!meta_) meta_ = std::make_unique<std::map<std::string, std::any, std::less<>>>();
  auto it = meta_->find(name);
  if (it != meta_->end()) {
    it->second = std::move(value);
  } else {
    meta_->emplace(std::string(name), std::move(value));
  }
}

bool Node::has_meta(std::string_view name) const {
  return get_meta_ptr(name) != nullptr;
}

void Node::remove_meta(std::string_view name) {
  if (!meta_) return;
  auto it = meta_->find(name);
  if (it != meta_->end()) meta_->erase(it);
}

// The pointer stays valid while other names are added, as std::map does not move its entries.
// Setting the same name replaces the value in place; removing it invalidates the pointer.
const std::any* Node::get_meta_ptr(std::string_view name) const {
  if (!meta_) return nullptr;
  auto it = meta_->find(name);
  return it == meta_->end() ? nullptr : &it->second;
}

std::vector<std::string> Node::get_meta_list() const {
  std::vector<std::string> names;
  if (meta_)
    for (const auto& [name, value] : *meta_) names.push_back(name);
  return names;
}

// std::any matches exact types only, so each accepted type is tried by itself; long and long long
// are distinct even where they have the same width. Other types, such as short or a string, return
// false and leave out untouched, and get_meta then uses its fallback.
bool Node::meta_as_number(const std::any& value, double& out) {
  if (auto v = std::any_cast<bool>(&value)) return out = *v ? 1.0 : 0.0, true;
  if (auto v = std::any_cast<int>(&value)) return out = double(*v), true;
  if (auto v = std::any_cast<unsigned>(&value)) return out = double(*v), true;
  if (auto v = std::any_cast<long>(&value)) return out = double(*v), true;
  if (auto v = std::any_cast<long long>(&value)) return out = double(*v), true;
  if (auto v = std::any_cast<unsigned long>(&value)) return out = double(*v), true;
  if (auto v = std::any_cast<unsigned long long>(&value)) return out = double(*v), true;
  if (auto v = std::any_cast<float>(&value)) return out = double(*v), true;
  if (auto v = std::any_cast<double>(&value)) return out = *v, true;
  return false;
}

}  // namespace engine
