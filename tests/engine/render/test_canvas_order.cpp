/*
 * Checks how canvas items inherit from their parents, when a change must lead to a new frame, and
 * in which order canvas layers are drawn. The tests build small node trees on the stack:
 * make_child() hands back a plain pointer to a node that the tree keeps, so the pointers hold
 * while the root and the branch live. Drawing order is read from the vertices that
 * collect_canvas() puts into a CanvasBatcher, so nothing here renders pixels. The revision test
 * relies on a counter shared by the whole canvas, which is why it is read right before and right
 * after a change.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/canvas_batcher.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/control.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/light_2d.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

TEST(CanvasItem, LayersAddUpThroughRelativeParentsAndClamp) {
  Node2D root;
  auto* a = root.make_child<Node2D>();
  auto* b = a->make_child<Node2D>();
  auto* c = b->make_child<Node2D>();
  a->set_z_index(5);
  b->set_z_index(-2);
  c->set_z_index(1);
  // 5 - 2 + 1. With c no longer relative, its own 1 stands alone and the ancestors' 3 drops out.
  EXPECT_EQ(c->get_effective_z_index(), 4);
  c->set_z_as_relative(false);
  EXPECT_EQ(c->get_effective_z_index(), 1);
  c->set_z_as_relative(true);
  a->set_z_index(100000);
  // Read back from a itself: the limit holds for an item's own index, not just for the sum down
  // the tree.
  EXPECT_EQ(a->get_z_index(), kCanvasItemZMax);
}

TEST(CanvasItem, TransformsModulateAndFilterInherit) {
  Node2D root;
  auto* parent = root.make_child<Node2D>();
  parent->set_position({10, 20});
  parent->set_scale({2, 0.5f});
  auto* child = parent->make_child<Node2D>();
  child->set_position({5, 4});
  child->set_rotation(kPi / 2);
  const Transform2D global = child->get_global_transform();
  // The parent's scale applies to the child's offset before its position is added: 10 + 5 * 2 = 20
  // and 20 + 4 * 0.5 = 22.
  EXPECT_TRUE(global.xform(Vector2(0, 0)).is_equal_approx({20, 22}));
  // A quarter turn under an uneven scale, so the way back has to invert the whole transform;
  // undoing only the offset would miss.
  EXPECT_TRUE(child->to_local(child->to_global({3, 7})).is_equal_approx({3, 7}));
  // A global position is turned into a local one through the parent: (30 - 10) / 2 = 10 and (30 -
  // 20) / 0.5 = 20.
  child->set_global_position({30, 30});
  EXPECT_TRUE(child->get_global_position().is_equal_approx({30, 30}));

  parent->set_modulate(Color(0.5f, 1, 1, 1));
  child->set_modulate(Color(1, 0.5f, 1, 0.5f));
  child->set_self_modulate(Color(0, 0, 0, 1));  // never reaches the global modulate
  // The product channel by channel; had the black self modulate counted, red, green and blue would
  // be 0.
  EXPECT_TRUE(child->get_global_modulate().is_equal_approx(Color(0.5f, 0.5f, 1, 0.5f)));

  EXPECT_EQ(child->get_effective_texture_filter(), TextureFilter::Linear);
  parent->set_texture_filter(TextureFilter::Nearest);
  EXPECT_EQ(child->get_effective_texture_filter(), TextureFilter::Nearest);
  auto material = std::make_shared<Material>();
  parent->set_material(material);
  // Unlike the filter, a parent's material is taken over only by a child that asks for it.
  EXPECT_EQ(child->get_effective_material(), nullptr);
  child->set_use_parent_material(true);
  EXPECT_EQ(child->get_effective_material(), material.get());
}

// The app draws a frame only when the canvas revision moved: every change that shows must move
// it, and setting what is already set must not (animations at rest do it every frame).
TEST(CanvasItem, TheRevisionMovesOnChangesThatShowAndOnlyOnThem) {
  Node2D root;
  auto* item = root.make_child<Node2D>();
  auto* control = root.make_child<Control>();
  // No item uses this material or the texture below, yet changing them must move the revision too.
  auto material = std::make_shared<ShaderMaterial>(Shader::from_source("void fragment() {}"));
  auto quads = root.make_child<InstancedQuads>();
  // Two instances, as the change below colours the one at index 1.
  quads->set_instance_count(2);
  auto texture = Texture::from_image(Image::filled(4, 4, 0));
  auto light = root.make_child<PointLight2D>();
  // These run in order on the same nodes, so the redraw and the added child come when the item is
  // already hidden, and must still count.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"move", [&] { item->set_position({3, 4}); }},
      {"turn", [&] { item->set_rotation(0.5f); }},
      {"recolour", [&] { item->set_modulate(Color(1, 0, 0)); }},
      {"hide", [&] { item->hide(); }},
      {"redraw", [&] { item->queue_redraw(); }},
      {"resize a control", [&] { control->set_size({40, 20}); }},
      {"move a control", [&] { control->set_position({1, 2}); }},
      {"add a child", [&] { item->make_child<Node2D>(); }},
      {"shader value", [&] { material->set_shader_parameter("k", 2.0f); }},
      {"instance", [&] { quads->set_instance_color(1, Color(0, 1, 0)); }},
      {"texture pixels", [&] { texture->edit_image().pixels[0] = 9; }},
      {"light", [&] { light->set_energy(3); }},
  };
  for (const auto& [name, change] : changes) {
    const std::uint64_t before = CanvasItem::canvas_revision();
    change();
    EXPECT_NE(CanvasItem::canvas_revision(), before) << name;
  }
  // The values must be those the first list left behind, or a repeat would be a real change.
  // Adding a child has no place here: a second child is a new change.
  const std::vector<std::pair<const char*, std::function<void()>>> same = {
      {"move", [&] { item->set_position({3, 4}); }},
      {"turn", [&] { item->set_rotation(0.5f); }},
      {"recolour", [&] { item->set_modulate(Color(1, 0, 0)); }},
      {"hide", [&] { item->hide(); }},
      {"resize a control", [&] { control->set_size({40, 20}); }},
      {"move a control", [&] { control->set_position({1, 2}); }},
      {"shader value", [&] { material->set_shader_parameter("k", 2.0f); }},
  };
  for (const auto& [name, change] : same) {
    const std::uint64_t before = CanvasItem::canvas_revision();
    change();
    EXPECT_EQ(CanvasItem::canvas_revision(), before) << name << " again";
  }
}

TEST(CanvasItem, CanvasLayerStartsAFreshTransform) {
  Node2D root;
  root.set_position({100, 100});
  auto* layer = root.make_child<CanvasLayer>();
  layer->set_layer(70);
  layer->set_offset({5, 0});
  auto* item = layer->make_child<Node2D>();
  item->set_position({1, 2});
  EXPECT_TRUE(item->get_global_transform().origin.is_equal_approx({1, 2}));
  // The layer's offset comes in only here, 1 + 5 = 6; the root's 100 reaches neither result.
  EXPECT_TRUE(item->get_global_transform_with_canvas().origin.is_equal_approx({6, 2}));
  EXPECT_EQ(item->get_canvas_layer(), layer);
}

// A square of one colour, so the collected vertices tell which item came when.
class Swatch : public Node2D {
 public:
  explicit Swatch(Color color) : color_(color) {}

 protected:
  // All swatches cover the same square around their origin, so only colour tells them apart.
  void _draw() override { draw_rect(Rect2(0, 0, 8, 8), color_); }

 private:
  Color color_;
};

// The colours of a collected canvas in drawing order, one entry per run of equal vertices.
std::vector<std::uint32_t> drawn_colours(Node& root) {
  CanvasBatcher batcher;
  collect_canvas(root, batcher);
  std::vector<std::uint32_t> out;
  // Neighbouring items of one colour would merge into a single entry, so swatches in one tree need
  // different colours.
  for (const CanvasVertex& v : batcher.vertices())
    if (out.empty() || out.back() != v.color) out.push_back(v.color);
  return out;
}

// The canvases' layers are looked for again only when the tree's structure changes; every
// change of it between two frames must show in the second.
TEST(CanvasItem, LayersAddedMovedOrRemovedBetweenFramesDrawInTheNextOne) {
  Node2D root;
  root.make_child<Swatch>(Color(0, 1, 0, 1));
  auto* holder = root.make_child<Node2D>();
  auto* top = holder->make_child<CanvasLayer>();
  top->set_layer(2);
  top->make_child<Swatch>(Color(1, 0, 0, 1));
  const std::vector<std::uint32_t> base = drawn_colours(root);
  ASSERT_EQ(base.size(), 2u);
  // The packed colours are learned from a first frame, so the test needs no knowledge of their
  // format. The size check before must stop the test, or these reads could run past the end.
  const std::uint32_t green = base[0], red = base[1];
  EXPECT_EQ(drawn_colours(root), base) << "drawn again unchanged";

  auto* middle = holder->make_child<CanvasLayer>();
  middle->set_layer(1);
  middle->make_child<Swatch>(Color(0, 0, 1, 1));
  const std::vector<std::uint32_t> three = drawn_colours(root);
  ASSERT_EQ(three.size(), 3u) << "a layer added";
  // The middle layer stands after the top one in the tree but has the lower number, so its colour
  // must come between the other two.
  const std::uint32_t blue = three[1];
  EXPECT_EQ(three, (std::vector{green, blue, red}));

  top->set_layer(1);  // equal layers: tree order, and the move below changes it
  EXPECT_EQ(drawn_colours(root), (std::vector{green, red, blue}));
  holder->move_child(middle, 0);
  EXPECT_EQ(drawn_colours(root), (std::vector{green, blue, red})) << "a layer moved";

  // The removed branch now belongs to inner, which keeps top and its swatch alive until it is
  // added again.
  auto inner = holder->remove_child(top);
  EXPECT_EQ(drawn_colours(root), (std::vector{green, blue})) << "a layer removed";
  // Both layers still have number 1, so tree order decides: the outer layer's blue comes before
  // the red of the one inside it.
  middle->add_child(std::move(inner));
  EXPECT_EQ(drawn_colours(root), (std::vector{green, blue, red})) << "a layer inside a layer";
}

}  // namespace
}  // namespace engine
