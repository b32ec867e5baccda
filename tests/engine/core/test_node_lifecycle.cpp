/*
 * Checks what happens to nodes as they enter, move within, leave and die with a SceneTree. Probe
 * nodes append each hook call to a shared log, and the tests compare the whole log, so both the
 * order and the absence of extra calls are checked. Ownership travels in unique_ptr: add_child
 * takes it and hands back a raw pointer, remove_child returns it, and dropping that result
 * destroys the subtree. Deferred calls and queued frees wait until process_frame runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {

// Records every hook with the node's name, so whole sequences can be compared.
class Probe : public Node {
 public:
  Probe(std::string name, std::vector<std::string>& log) : Node(std::move(name)), log_(log) {}

 protected:
  void _enter_tree() override { log_.push_back("enter " + get_name()); }
  void _ready() override { log_.push_back("ready " + get_name()); }
  void _exit_tree() override { log_.push_back("exit " + get_name()); }

 private:
  // Held by reference so that a whole family writes into one sequence. The vector must outlive its
  // probes, or an exit hook run by the tree's destructor would write to a dead object.
  std::vector<std::string>& log_;
};

// Builds P with children A and B, and A1 below A, outside any tree. The caller owns the result.
std::unique_ptr<Probe> make_family(std::vector<std::string>& log) {
  auto parent = std::make_unique<Probe>("P", log);
  auto* a = parent->add_child(std::make_unique<Probe>("A", log));
  a->add_child(std::make_unique<Probe>("A1", log));
  parent->add_child(std::make_unique<Probe>("B", log));
  return parent;
}

TEST(NodeLifecycle, NoHooksRunOutsideATree) {
  std::vector<std::string> log;
  auto family = make_family(log);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(family->is_inside_tree());
  EXPECT_EQ(family->get_tree(), nullptr);
}

TEST(NodeLifecycle, EnterParentFirstReadyChildrenFirstExitChildrenFirst) {
  std::vector<std::string> log;  // outlives the tree: exit hooks log
  SceneTree tree;
  Probe* parent = tree.get_root()->add_child(make_family(log));
  // Entering goes down from the parent, while ready comes back up, so a node's children are ready
  // before its own _ready runs.
  EXPECT_EQ(log, (std::vector<std::string>{"enter P", "enter A", "enter A1", "enter B", "ready A1",
                                           "ready A", "ready B", "ready P"}));
  EXPECT_TRUE(parent->is_inside_tree());
  EXPECT_EQ(parent->get_child(0)->get_child(0)->get_tree(), &tree);

  log.clear();
  // Keeping the returned owner holds the family alive for the second entry below. Exit hooks run
  // in exactly the reverse of the order of entry.
  std::unique_ptr<Node> removed = tree.get_root()->remove_child(parent);
  EXPECT_EQ(log, (std::vector<std::string>{"exit B", "exit A1", "exit A", "exit P"}));
  EXPECT_FALSE(removed->is_inside_tree());
  EXPECT_EQ(removed->get_parent(), nullptr);

  // Re-entering runs enter/exit again but never a second ready.
  log.clear();
  tree.get_root()->add_child(std::move(removed));
  EXPECT_EQ(log, (std::vector<std::string>{"enter P", "enter A", "enter A1", "enter B"}));
}

TEST(NodeLifecycle, ChildAddedDuringReadyEntersAtOnce) {
  std::vector<std::string> log;  // outlives the tree: exit hooks log
  SceneTree tree;
  struct Spawner : Probe {
    using Probe::Probe;
    // Probe's log_ is private, so the spawner needs its own way to reach the log.
    std::vector<std::string>* out = nullptr;
    void _ready() override {
      // Calling the base first puts "ready S" in the log before the entries of the new child.
      Probe::_ready();
      add_child(std::make_unique<Probe>("late", *out));
    }
  };
  auto spawner = std::make_unique<Spawner>("S", log);
  // Must be set before add_child, because _ready runs inside that call and dereferences it.
  spawner->out = &log;
  tree.get_root()->add_child(std::move(spawner));
  EXPECT_EQ(log, (std::vector<std::string>{"enter S", "ready S", "enter late", "ready late"}));
}

TEST(NodeLifecycle, ChildAddedDuringExitLeavesWithItsParent) {
  SceneTree tree;
  struct Stubborn : Node {
    Node* late = nullptr;
    // Adds a child while this node is already on its way out. The child must not be left believing
    // it is still in the tree.
    void _exit_tree() override { late = add_child(std::make_unique<Node>("late")); }
  };
  auto* stubborn = tree.get_root()->add_child(std::make_unique<Stubborn>());
  // The owner is kept in a variable so that stubborn, a raw pointer, can still be read afterwards.
  std::unique_ptr<Node> out = tree.get_root()->remove_child(stubborn);
  ASSERT_NE(stubborn->late, nullptr);
  EXPECT_FALSE(stubborn->late->is_inside_tree());
}

TEST(NodeLifecycle, SignalsFollowTheHooks) {
  std::vector<std::string> log;  // outlives the tree: exit hooks log
  SceneTree tree;
  auto node = std::make_unique<Node>("N");
  // The signals are connected before the node is added, since tree_entered and ready both fire
  // during add_child.
  node->tree_entered.connect([&] { log.push_back("tree_entered"); });
  node->ready.connect([&] { log.push_back("ready"); });
  node->tree_exiting.connect([&] { log.push_back("tree_exiting"); });
  Node* raw = tree.get_root()->add_child(std::move(node));
  tree.get_root()->remove_child(raw);
  EXPECT_EQ(log, (std::vector<std::string>{"tree_entered", "ready", "tree_exiting"}));
}

TEST(NodeLifecycle, MoveChildReordersAndSignals) {
  Node parent("P");
  for (const char* name : {"a", "b", "c", "d"}) parent.add_child(std::make_unique<Node>(name));
  int changes = 0;
  // Connected after the four children were added, so only the moves are counted.
  parent.child_order_changed.connect([&] { ++changes; });
  const auto order = [&] {
    std::string s;
    for (Node* c : parent.get_children()) s += c->get_name();
    return s;
  };
  // The index is the place in the finished order: taking a out leaves "bcd", and putting it back
  // at 2 gives "bcad".
  parent.move_child(parent.get_child(0), 2);
  EXPECT_EQ(order(), "bcad");
  parent.move_child(parent.get_child(3), 0);
  EXPECT_EQ(order(), "dbca");
  parent.move_child(parent.get_child(1), -1);  // negative counts from the end
  EXPECT_EQ(order(), "dcab");
  EXPECT_EQ(parent.get_child(-1)->get_name(), "b");
  // An index past the end gives null.
  EXPECT_EQ(parent.get_child(4), nullptr);
  EXPECT_EQ(parent.get_child(2)->get_index(), 2);
  EXPECT_EQ(changes, 3);
}

TEST(NodeLifecycle, RefusesCycles) {
  SceneTree tree;
  Node* a = tree.get_root()->add_child(std::make_unique<Node>("a"));
  Node* b = a->add_child(std::make_unique<Node>("b"));
  b->reparent(b);
  // Putting a below its own child would cut both off from the root in a loop of owners. The
  // request is refused and the parents stay as they were.
  a->reparent(b);
  EXPECT_EQ(b->get_parent(), a);
  EXPECT_EQ(a->get_parent(), tree.get_root());
}

TEST(NodeLifecycle, ReparentKeepsReadyAndMovesToNewParent) {
  std::vector<std::string> log;  // outlives the tree: exit hooks log
  SceneTree tree;
  Node* left = tree.get_root()->add_child(std::make_unique<Node>("L"));
  Node* right = tree.get_root()->add_child(std::make_unique<Node>("R"));
  Probe* moving = left->add_child(std::make_unique<Probe>("M", log));
  log.clear();
  moving->reparent(right);
  EXPECT_EQ(moving->get_parent(), right);
  // Moving is an exit followed by an entry. There is no second ready, as the node had its first
  // when it was added.
  EXPECT_EQ(log, (std::vector<std::string>{"exit M", "enter M"}));
}

TEST(NodeLifecycle, WeakHandlesTellWhetherTheNodeStillExists) {
  SceneTree tree;
  Node* node = tree.get_root()->add_child(std::make_unique<Node>("gone"));
  WeakRef<Node> weak(node);
  // The id is a plain value, so it can still be asked about once the node is gone.
  const ObjectId id = node->get_instance_id();
  EXPECT_TRUE(id.is_valid());
  EXPECT_EQ(weak.get(), node);
  EXPECT_EQ(instance_from_id(id), node);
  EXPECT_NE(tree.get_root()->get_instance_id(), id);

  tree.get_root()->remove_child(node);  // returned owner dies here
  EXPECT_EQ(weak.get(), nullptr);
  EXPECT_FALSE(is_instance_valid(id));
  EXPECT_EQ(instance_from_id(id), nullptr);
  // A new node never gets an old id back.
  Node* fresh = tree.get_root()->add_child(std::make_unique<Node>("new"));
  EXPECT_NE(fresh->get_instance_id(), id);
  // The handle stays empty even if the new node happens to occupy the old one's memory.
  EXPECT_FALSE(weak);
}

TEST(NodeLifecycle, DeferredCallsAndFreeRunAtTheEndOfTheFrame) {
  std::vector<std::string> log;  // outlives the tree: exit hooks log
  SceneTree tree;
  Node* keeper = tree.get_root()->add_child(std::make_unique<Node>("keeper"));
  Probe* doomed = tree.get_root()->add_child(std::make_unique<Probe>("doomed", log));
  Node* child_of_doomed = doomed->add_child(std::make_unique<Node>("child"));
  WeakRef<Node> weak_doomed(doomed), weak_child(child_of_doomed);
  log.clear();

  keeper->call_deferred([&] { log.push_back("deferred keeper"); });
  // This call still runs although its node is queued for deletion below, because the frame works
  // through deferred calls before it frees nodes.
  doomed->call_deferred([&] { log.push_back("deferred doomed"); });
  call_deferred([&] {
    log.push_back("unbound");
    // A call queued from within a deferred call runs in the same frame, and still ahead of the
    // frees.
    call_deferred([&] { log.push_back("queued by deferred"); });
  });
  doomed->queue_free();
  doomed->queue_free();  // twice is harmless
  EXPECT_TRUE(doomed->is_queued_for_deletion());
  EXPECT_TRUE(weak_doomed);
  EXPECT_TRUE(log.empty());

  tree.process_frame(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"deferred keeper", "deferred doomed", "unbound",
                                           "queued by deferred", "exit doomed"}));
  EXPECT_FALSE(weak_doomed);
  // The child was never queued itself; it dies with its parent.
  EXPECT_FALSE(weak_child);
  EXPECT_EQ(tree.get_root()->get_child_count(), 1);
  EXPECT_EQ(tree.get_node_count(), 2u);  // root and keeper

  // A deferred call whose node was freed first is dropped.
  log.clear();
  Node* brief = tree.get_root()->add_child(std::make_unique<Node>("brief"));
  brief->call_deferred([&] { log.push_back("must not run"); });
  // The returned owner is dropped at once, which destroys the node while its call is still
  // waiting.
  tree.get_root()->remove_child(brief);
  tree.process_frame(0.016);
  EXPECT_TRUE(log.empty());
}

TEST(NodeLifecycle, SelfRequeuingDeferredCallCannotHangTheFrame) {
  SceneTree tree;
  int runs = 0;
  // The lambda refers to itself by reference, so each run queues whatever the variable holds at
  // that moment.
  std::function<void()> again = [&] {
    ++runs;
    call_deferred(again);
  };
  call_deferred(again);
  tree.process_frame(0.016);  // returns: the rest waits for the next frame
  const int first_frame = runs;
  // More than one run shows that requeued calls do continue within a frame, up to some limit.
  EXPECT_GT(first_frame, 1);
  tree.process_frame(0.016);
  EXPECT_GT(runs, first_frame);
  // A call still waiting can now queue nothing but the empty function, and the last frame clears
  // it out. The lambda refers to locals of this test, so none may be left in the queue when it
  // returns.
  again = [] {};  // ends the chain
  tree.process_frame(0.016);
}

TEST(NodeLifecycle, QueueFreeOfUnownedNodeOnlyWarns) {
  SceneTree tree;
  auto loose = std::make_unique<Node>("loose");
  // This node belongs to the unique_ptr, so freeing it from the queue as well would destroy it
  // twice. The root is refused in the same way.
  loose->queue_free();
  tree.get_root()->queue_free();
  tree.process_frame(0.016);
  EXPECT_FALSE(loose->is_queued_for_deletion());
  EXPECT_NE(tree.get_root(), nullptr);
}

TEST(NodeLifecycle, DestroyingTheTreeRunsExitHooks) {
  std::vector<std::string> log;
  {
    SceneTree tree;
    tree.get_root()->add_child(std::make_unique<Probe>("last", log));
    // Drops the enter and ready entries, so what remains comes from the tree's destructor at the
    // end of this block.
    log.clear();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"exit last"}));
}

}  // namespace
}  // namespace engine
