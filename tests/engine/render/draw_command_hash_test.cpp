// A recorded command's number moves with every field that changes what it draws, and only
// with those: a picture comes back on an equal number.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/draw_command_hash.hpp"
#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {

std::uint64_t hash_of(const DrawCommand& command) {
  ContentHash h;
  hash_draw_command(h, command);
  return h.value();
}

TEST(DrawCommandHash, EveryFieldOfARoundedRectCounts) {
  RoundedRectCommand base;
  base.rect = {1, 2, 30, 40};
  base.radii = {5, 5, 0, 8};
  base.color = {0.2f, 0.4f, 0.6f, 1};
  const std::uint64_t reference = hash_of({{}, base});
  const std::vector<std::pair<const char*, std::function<void(RoundedRectCommand&)>>> changes = {
      {"rect", [](RoundedRectCommand& c) { c.rect.size.x += 0.25f; }},
      {"radius", [](RoundedRectCommand& c) { c.radii[3] = 7; }},
      {"colour", [](RoundedRectCommand& c) { c.color.g += 1.0f / 512; }},
      {"inner colour", [](RoundedRectCommand& c) { c.inner_color.a = 0.5f; }},
      {"border", [](RoundedRectCommand& c) { c.border[2] = 1; }},
      {"feather", [](RoundedRectCommand& c) { c.feather = 2; }},
      {"antialiasing", [](RoundedRectCommand& c) { c.antialiased = false; }},
      {"corner detail", [](RoundedRectCommand& c) { c.corner_detail = 3; }},
      {"soft edge", [](RoundedRectCommand& c) { c.aa_width = 2; }},
      {"core covered", [](RoundedRectCommand& c) { c.core_covered = true; }},
      {"edge covered", [](RoundedRectCommand& c) { c.edge_covered = true; }},
      {"core hidden", [](RoundedRectCommand& c) { c.core_hidden = true; }},
      {"covered inside",
       [](RoundedRectCommand& c) {
         c.covered_inside = {7, 7, 10, 10};
       }},
      {"covered radii", [](RoundedRectCommand& c) { c.covered_inside_radii[0] = 6; }},
  };
  for (const auto& [name, change] : changes) {
    RoundedRectCommand changed = base;
    change(changed);
    EXPECT_NE(hash_of({{}, changed}), reference) << name;
  }
  // Where it is drawn, and what kind of command it is, count too.
  Transform2D moved;
  moved.origin = {0, 0.5f};
  EXPECT_NE(hash_of({moved, base}), reference);
  PolygonCommand polygon;
  EXPECT_NE(hash_of({{}, polygon}), hash_of({{}, SoftSpotCommand{}}));
}

TEST(DrawCommandHash, EqualDrawingHasEqualNumbers) {
  PolygonCommand a;
  a.points = {{0, 0}, {10, 0}, {10, 10}};
  a.colors = {{1, 0.5f, 0, 1}};
  PolygonCommand b = a;
  b.points[0] = {-0.0f, 0.0f};  // draws as 0
  EXPECT_EQ(hash_of({{}, a}), hash_of({{}, b}));
  // A point more, or the same points read as a line, is other drawing.
  PolygonCommand c = a;
  c.points.push_back({0, 10});
  EXPECT_NE(hash_of({{}, a}), hash_of({{}, c}));
  PolylineCommand line;
  line.points = a.points;
  line.colors = a.colors;
  EXPECT_NE(hash_of({{}, a}), hash_of({{}, line}));
  // A texture edited since draws other pixels.
  auto texture = Texture::from_image(Image::filled(4, 4, 0xFFFFFFFFu));
  TextureRectCommand rect;
  rect.texture = texture;
  rect.rect = {0, 0, 4, 4};
  const std::uint64_t before = hash_of({{}, rect});
  EXPECT_EQ(hash_of({{}, rect}), before);
  texture->edit_image();
  EXPECT_NE(hash_of({{}, rect}), before);
}

}  // namespace
}  // namespace engine
