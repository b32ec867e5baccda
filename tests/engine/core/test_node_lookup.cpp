/*
 * Covers the ways of finding nodes: by path, by name pattern, by type over a subtree, and by
 * casting a single node, along with the metadata stored on a node. The path and pattern tests
 * share a fixture whose small tree is built afresh for each test. The type searches are repeated
 * after the tree is reshaped, because a list that is kept between calls must not go stale. They
 * report children before their parents and leave out the root they were given.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/live_list.hpp"
#include "engine/core/node.hpp"
#include "engine/core/node_kind.hpp"
#include "engine/core/nodes_of_type.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {

// Adds nothing to Node but a type of its own, which lets get_node_as tell a right type from a
// wrong one.
struct Tile : Node {
  using Node::Node;
};

// root / Game / { Tile / { Face / GradientFace, Outline }, Settings / UpdateBadge }
class NodeLookup : public ::testing::Test {
 protected:
  // The tree owns all these nodes. The raw pointers stay valid for the whole test as long as
  // nothing is removed.
  void SetUp() override {
    game = tree.get_root()->add_child(std::make_unique<Node>("Game"));
    tile = game->add_child(std::make_unique<Tile>("Tile"));
    face = tile->add_child(std::make_unique<Node>("Face"));
    gradient = face->add_child(std::make_unique<Node>("GradientFace"));
    tile->add_child(std::make_unique<Node>("Outline"));
    Node* settings = game->add_child(std::make_unique<Node>("Settings"));
    badge = settings->add_child(std::make_unique<Node>("UpdateBadge"));
  }

  SceneTree tree;
  Node* game = nullptr;
  Tile* tile = nullptr;
  Node* face = nullptr;
  Node* gradient = nullptr;
  Node* badge = nullptr;
};

TEST_F(NodeLookup, PathsResolveOrGiveNull) {
  struct Case {
    const Node* from;
    const char* path;
    const Node* expected;
  };
  // From GradientFace, "../../Outline" climbs through Face to Tile and then goes down to its
  // second child. An empty path gives null rather than the starting node, and so does going above
  // the root.
  const Case cases[] = {
      {tile, "Face/GradientFace", gradient},
      {game, "Settings/UpdateBadge", badge},
      {tile, "Face", face},
      {gradient, "..", face},
      {gradient, "../../Outline", tile->get_child(1)},
      {gradient, "./.", gradient},
      {face, "/root/Game/Settings/UpdateBadge", badge},
      {face, "/Game/Settings", nullptr},  // absolute paths start at the root's name
      {tile, "Face/Missing", nullptr},
      {tile, "Missing/GradientFace", nullptr},
      {tile, "", nullptr},
      {tree.get_root(), "..", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.from->get_node_or_null(c.path), c.expected) << c.path;
  }
  EXPECT_EQ(game->get_node_as<Tile>("Tile"), tile);
  EXPECT_EQ(game->get_node_as<Tile>("Settings"), nullptr);  // wrong type
  EXPECT_EQ(gradient->get_path(), "/root/Game/Tile/Face/GradientFace");
}

TEST_F(NodeLookup, FindChildIsDepthFirstWithWildcards) {
  EXPECT_EQ(game->find_child("GradientFace"), gradient);
  // With false only direct children are searched, and GradientFace lies three levels down.
  EXPECT_EQ(game->find_child("GradientFace", false), nullptr);
  EXPECT_EQ(game->find_child("*Badge"), badge);
  // A question mark stands for exactly one character, an asterisk for any run of them.
  EXPECT_EQ(game->find_child("F?ce"), face);
  EXPECT_EQ(game->find_child("nothing*"), nullptr);
  // Game also contains an e but is not counted, because the search covers only what lies below the
  // starting node.
  EXPECT_EQ(game->find_children("*e*").size(),
            6u);  // Tile Face GradientFace Outline Settings UpdateBadge
}

TEST_F(NodeLookup, RenameChangesLookup) {
  face->set_name("Front");
  EXPECT_EQ(tile->get_node_or_null("Face"), nullptr);
  // The path resolves through the new name at once, and the node's children stay where they were.
  EXPECT_EQ(tile->get_node_or_null("Front/GradientFace"), gradient);
}

TEST(NodeMeta, SetGetHasRemoveWithDefaults) {
  Node node("n");
  EXPECT_FALSE(node.has_meta("cache"));
  // A missing key gives back the default, whose type also sets the type of the result.
  EXPECT_EQ(node.get_meta("cache", 7), 7);

  node.set_meta("cache", 42);
  node.set_meta("label", "hello");
  node.set_meta("ratio", 0.25);
  node.set_meta("flag", true);
  EXPECT_TRUE(node.has_meta("cache"));
  EXPECT_EQ(node.get_meta("cache", 0), 42);
  EXPECT_EQ(node.get_meta("label", ""), "hello");
  EXPECT_EQ(node.get_meta<std::string>("label", "x"), "hello");
  EXPECT_DOUBLE_EQ(node.get_meta("ratio", 0.0), 0.25);
  // Numbers convert among arithmetic types; other types fall back to the default.
  EXPECT_FLOAT_EQ(node.get_meta("cache", 0.0f), 42.0f);
  EXPECT_EQ(node.get_meta("flag", 0), 1);
  // Text is not parsed into a number, nor is a number turned into text on the next line. Both give
  // the default.
  EXPECT_EQ(node.get_meta("label", 5), 5);
  EXPECT_EQ(node.get_meta<std::string>("cache", "none"), "none");

  node.set_meta("cache", 43);  // overwrite
  EXPECT_EQ(node.get_meta("cache", 0), 43);
  // The names come back sorted, not in the order they were set: "flag" was added last but is
  // listed second.
  EXPECT_EQ(node.get_meta_list(), (std::vector<std::string>{"cache", "flag", "label", "ratio"}));
  node.remove_meta("cache");
  // Removing a key that does not exist is harmless.
  node.remove_meta("never-set");
  EXPECT_FALSE(node.has_meta("cache"));
  EXPECT_EQ(node.get_meta("cache", -1), -1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

class Marked : public Node {
 public:
  using Node::Node;
};

// Reduces the nodes to their names, so that a whole result can be compared, order included.
std::vector<std::string> names(const std::vector<Marked*>& nodes) {
  std::vector<std::string> out;
  for (const Marked* n : nodes) out.push_back(n->get_name());
  return out;
}

// Renderers keep the list between frames: it must follow every change of the tree's shape.
TEST(NodesOfType, FollowEveryChangeOfTheTreesShape) {
  SceneTree tree;
  Node* root = tree.get_root();
  auto* a = root->add_child(std::make_unique<Marked>("A"));
  a->add_child(std::make_unique<Marked>("A1"));
  root->add_child(std::make_unique<Node>("Plain"));
  auto* b = root->add_child(std::make_unique<Marked>("B"));
  // A1 comes before A because children precede their parent, while siblings keep their order in
  // the tree. Plain is skipped as it is of another type.
  EXPECT_EQ(names(nodes_of_type<Marked>(*root)), (std::vector<std::string>{"A1", "A", "B"}));
  root->move_child(b, 0);
  EXPECT_EQ(names(nodes_of_type<Marked>(*root)), (std::vector<std::string>{"B", "A1", "A"}));
  // The owner is held so that A and A1 survive outside the tree and can be added again under B.
  std::unique_ptr<Node> taken = root->remove_child(a);
  EXPECT_EQ(names(nodes_of_type<Marked>(*root)), (std::vector<std::string>{"B"}));
  b->add_child(std::move(taken));
  EXPECT_EQ(names(nodes_of_type<Marked>(*root)), (std::vector<std::string>{"A1", "A", "B"}));
  // Another root asked for gets its own nodes, and the first one's are found again after.
  Marked other("Other");
  other.add_child(std::make_unique<Marked>("O1"));
  EXPECT_EQ(names(nodes_of_type<Marked>(other)), (std::vector<std::string>{"O1"}));
  EXPECT_EQ(names(nodes_of_type<Marked>(*root)).size(), 3u);
  // A node destroyed with its parent changes the revision too.
  b->get_child(0)->queue_free();
  tree.process_frame(0.0);
  EXPECT_EQ(names(nodes_of_type<Marked>(*root)), (std::vector<std::string>{"B"}));
}

// node_cast answers as dynamic_cast does for classes that carry their kind: derived classes are
// of their bases' kinds, other nodes of none.
class Shape : public Node {
 public:
  using Node::Node;

 private:
  // The attribute lets the member share its address with others, so an empty type need not enlarge
  // the node.
  [[no_unique_address]] NodeKind<Shape> kind_{this};
};
class Circle : public Shape {
 public:
  using Shape::Shape;

 private:
  // A Circle also contains its Shape part with that class's own member, so it carries both kinds.
  // The members are private, so using the same name twice causes no clash.
  [[no_unique_address]] NodeKind<Circle> kind_{this};
};

TEST(NodeCast, AnswersAsDynamicCastForMarkedKinds) {
  Node plain("Plain");
  Shape shape("Shape");
  Circle circle("Circle");
  const Node* const_circle = &circle;
  EXPECT_EQ(node_cast<Shape>(&plain), nullptr);
  // Casting null gives null, as dynamic_cast does for pointers.
  EXPECT_EQ(node_cast<Shape>(static_cast<Node*>(nullptr)), nullptr);
  EXPECT_EQ(node_cast<Shape>(&shape), &shape);
  EXPECT_EQ(node_cast<Circle>(&shape), nullptr);
  EXPECT_EQ(node_cast<Shape>(&circle), static_cast<Shape*>(&circle));
  EXPECT_EQ(node_cast<Circle>(const_circle), &circle);
}

// A type that lists its instances is found from the list, in the walk's order, only under the
// root asked for.
class Listed : public Node {
 public:
  using Node::Node;
  // This list knows nothing of trees: it also holds nodes that stand under another root or under
  // none.
  static std::vector<Listed*> instances() { return LiveList<Listed>::all(); }

 private:
  // As a member it lives exactly as long as its node, so a destroyed node does not remain in the
  // list.
  LiveList<Listed> live_{this};
};

std::vector<std::string> listed_names(Node& root) {
  std::vector<std::string> out;
  for (const Listed* n : nodes_of_type<Listed>(root)) out.push_back(n->get_name());
  return out;
}

TEST(NodesOfType, ListedTypeIsFoundInTheWalksOrder) {
  SceneTree tree;
  Node* root = tree.get_root();
  EXPECT_TRUE(listed_names(*root).empty());
  auto* a = root->add_child(std::make_unique<Listed>("A"));
  Node* plain = root->add_child(std::make_unique<Node>("Plain"));
  // The inner add_child returns A0, so A00 hangs below a node that is not itself listed and must
  // still be found.
  a->add_child(std::make_unique<Node>("A0"))->add_child(std::make_unique<Listed>("A00"));
  a->add_child(std::make_unique<Listed>("A1"));
  plain->add_child(std::make_unique<Listed>("P0"));
  // Stands outside the tree while sharing the list with the nodes in it, so a search from root has
  // to filter it and its child out.
  Listed outside("Outside");
  outside.add_child(std::make_unique<Listed>("O1"));
  // The nodes were created in the order A, A00, A1, P0, so the order of creation alone would not
  // give this result.
  EXPECT_EQ(listed_names(*root), (std::vector<std::string>{"A00", "A1", "A", "P0"}));
  root->move_child(plain, 0);
  EXPECT_EQ(listed_names(*root), (std::vector<std::string>{"P0", "A00", "A1", "A"}));
  EXPECT_EQ(listed_names(outside), (std::vector<std::string>{"O1"}));
  root->remove_child(a);  // destroyed with its listed children
  EXPECT_EQ(listed_names(*root), (std::vector<std::string>{"P0"}));
  // A, A00 and A1 left the list when the dropped owner destroyed them. The count includes any
  // Listed node in the process, so it relies on no other test keeping one alive.
  EXPECT_EQ(Listed::instances().size(), 3u);  // P0, Outside, O1
}

}  // namespace
}  // namespace engine
