// The clay look's 2D materials without a GPU: the factory's fields and materials, a relief that
// does not decode, the crumb pool's draws, caps and steps, the pebble layer's bands, counts and
// rebuilds, and the clay styling of block tiles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <variant>

#include "engine/core/scene_tree.hpp"
#include "game/tiles/board_tile.hpp"
#include "game/tiles/tile_look.hpp"
#include "log_counter.hpp"
#include "themes/stage/look_tile_stylers.hpp"
#include "themes/zudev/materials_2d/clay_art.hpp"
#include "themes/zudev/materials_2d/clay_crumbs.hpp"
#include "themes/zudev/materials_2d/clay_ground.hpp"
#include "themes/zudev/clay_relief.hpp"
#include "themes/zudev/theme.hpp"

namespace themes {
namespace {

using engine::Color;
using engine::Vector2;

// A missing parameter and one of another type both come back as NAN, which equals nothing, so an
// EXPECT_EQ on the result fails instead of passing on a made-up default.
float param(const engine::ShaderMaterial& m, std::string_view name) {
  const engine::ShaderValue* value = m.get_shader_parameter(name);
  if (value == nullptr) return NAN;
  if (const float* f = std::get_if<float>(value)) return *f;
  return NAN;
}

// Null stands both for a missing parameter and for a value that is no texture.
const engine::ShaderTexture* texture_param(const engine::ShaderMaterial& m, std::string_view name) {
  const engine::ShaderValue* value = m.get_shader_parameter(name);
  return value == nullptr ? nullptr : std::get_if<engine::ShaderTexture>(value);
}

// ---------------------------------------------------------------- the factory

TEST(ClayArt, PreparesOnceAndPaintsMaterialsThatShareOnlyTheProgramAndTextures) {
  const auto first = ClayArt::paint(7);  // prepares an unprepared factory itself
  ASSERT_TRUE(ClayArt::is_prepared());
  // These handles are kept from before the second prepare, so the pointer comparisons below show
  // that it makes nothing anew.
  const auto shader = ClayArt::shader();
  const auto grain = ClayArt::grain(), relief = ClayArt::relief(), normal = ClayArt::grain_normal();
  const auto backdrop = ClayArt::backdrop(), floor = ClayArt::floor_material();
  ClayArt::prepare();
  EXPECT_EQ(ClayArt::shader(), shader);
  EXPECT_EQ(ClayArt::grain(), grain);
  EXPECT_EQ(ClayArt::relief(), relief);
  EXPECT_EQ(ClayArt::grain_normal(), normal);
  EXPECT_EQ(ClayArt::backdrop(), backdrop);
  EXPECT_EQ(ClayArt::floor_material(), floor);

  const auto second = ClayArt::paint(0, true);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->get_shader(), shader);
  EXPECT_EQ(second->get_shader(), shader);
  for (const char* name : {"grain_tex", "relief_tex", "grain_normal"}) {
    ASSERT_NE(texture_param(*first, name), nullptr) << name;
    EXPECT_EQ(texture_param(*first, name)->texture, texture_param(*second, name)->texture) << name;
  }
  EXPECT_EQ(texture_param(*first, "grain_tex")->texture, grain);
  EXPECT_EQ(texture_param(*first, "grain_tex")->repeat, engine::TextureRepeat::Repeat);
  EXPECT_EQ(texture_param(*first, "relief_tex")->repeat, engine::TextureRepeat::Clamp);
  EXPECT_EQ(param(*first, "seed"), 7.0f);
  EXPECT_EQ(first->number("instanced"), 0.0f);
  EXPECT_EQ(second->number("instanced"), 1.0f);
  // Writing to the first after both exist shows that each holds its own uniforms: the second still
  // reads press 0 and seed 0. As param gives NAN for a missing value, this also proves that press
  // is set on a freshly painted material.
  first->set_shader_parameter("press", 0.8f);
  first->set_shader_parameter("seed", 3.0f);
  EXPECT_EQ(param(*second, "press"), 0.0f);
  EXPECT_EQ(param(*second, "seed"), 0.0f);

  // The two wall materials: one program, uniforms of their own.
  EXPECT_NE(backdrop, floor);
  EXPECT_EQ(backdrop->get_shader(), floor->get_shader());
  EXPECT_EQ(ClayArt::BACKDROP_CODE, ClayArt::FLOOR_CODE);
  EXPECT_EQ(param(*floor, "floor_layer"), 1.0f);
  EXPECT_EQ(backdrop->get_shader_parameter("floor_layer"), nullptr) << "keeps the default 0";
  backdrop->set_shader_parameter("extent", Vector2(700, 1250));
  EXPECT_EQ(floor->get_shader_parameter("extent"), nullptr);

  EXPECT_EQ(grain->width(), 256);
  EXPECT_EQ(grain->height(), 256);
  // The grain normal has the relief's size, 512 by 910, not the 256 square of the grain.
  EXPECT_EQ(normal->width(), 512);
  EXPECT_EQ(normal->height(), 910);
  EXPECT_EQ(relief->width(), 512);
  EXPECT_EQ(relief->height(), 910);
}

TEST(ClayArt, AnUndecodableReliefGivesOneErrorAndASmoothClay) {
  std::optional<ClayMaterials> made;
  {
    // The counter lives only in this block, so it counts the messages of this one build and not
    // those of the good build at the end. That is why made is declared outside and filled in here.
    plinvor::test::LogCounter log;
    made = ClayArt::build("iVBORw0KGgo-not-a-png");
    EXPECT_EQ(log.errors(), 1);
    EXPECT_EQ(log.all(), 1);
  }
  const ClayMaterials& broken = *made;
  EXPECT_FALSE(broken.relief_decoded);
  ASSERT_TRUE(broken.relief && broken.grain_normal && broken.grain && broken.shader &&
              broken.backdrop && broken.floor_material);
  const engine::Image& heights = broken.relief->image();
  ASSERT_EQ(heights.width, 512);
  ASSERT_EQ(heights.height, 910);
  // The range runs over every stored byte, so equal ends mean a completely flat relief; 0.6 * 255
  // = 153.
  const auto [lo, hi] = std::minmax_element(heights.pixels.begin(), heights.pixels.end());
  EXPECT_EQ(*lo, 153);  // 0.6
  EXPECT_EQ(*hi, 153);
  const engine::Image& normals = broken.grain_normal->image();
  ASSERT_EQ(normals.width, 512);
  // Four bytes per pixel. A flat relief has the normal (0, 0, 1); x and y are stored as 0.5 * 255
  // = 127.5, which may round either way, hence the tolerance of one, while z is exactly 255.
  for (std::size_t i = 0; i < normals.pixels.size(); i += 4) {
    ASSERT_NEAR(normals.pixels[i], 128, 1);
    ASSERT_NEAR(normals.pixels[i + 1], 128, 1);
    ASSERT_EQ(normals.pixels[i + 2], 255);
  }
  EXPECT_TRUE(ClayArt::build(CLAY_RELIEF_PNG).relief_decoded);
}

// ---------------------------------------------------------------- the crumbs

class Tree : public ::testing::Test {
 protected:
  Tree() { tree.set_headless(true); }
  template <typename T>
  T* add() {
    return tree.get_root()->add_child(std::make_unique<T>());
  }
  engine::SceneTree tree;
};

using ClayCrumbPool = Tree;

TEST_F(ClayCrumbPool, StampsCarryEveryIdentityAndAnEmptyStampStaysIdle) {
  ClayCrumbs* pool = add<ClayCrumbs>();
  EXPECT_EQ(pool->get_name(), "ClayCrumbPool");
  EXPECT_EQ(pool->get_z_index(), ClayCrumbs::DRAW_ORDER);
  EXPECT_EQ(pool->get_instance_count(), 192);
  EXPECT_EQ(pool->drawn_instance_count(), 0);
  EXPECT_FALSE(pool->is_processing());
  pool->stamp({300, 500}, Color(1, 0, 0, 1), 0);
  EXPECT_TRUE(pool->particles().empty());
  EXPECT_FALSE(pool->is_processing());
  EXPECT_EQ(pool->clay_material(), nullptr) << "no crumb, no clay art";

  pool->stamp({300, 500}, Color(1, 0, 0, 1), 24);
  ASSERT_EQ(pool->particles().size(), 24u);
  ASSERT_NE(pool->clay_material(), nullptr);
  EXPECT_EQ(pool->get_material(), pool->clay_material());
  EXPECT_EQ(pool->clay_material()->get_shader(), ClayArt::shader());
  EXPECT_EQ(pool->clay_material()->number("instanced"), 1.0f);
  EXPECT_TRUE(pool->is_processing());
  // Stamp crumbs take the seeds 0, 3, 6 and so on, and the identity is the seed modulo 23. As 3
  // and 23 share no factor, the first 23 crumbs hit each identity once; the 24th has seed 69 = 3 *
  // 23 and comes round to identity 0 again, hence its count of 2.
  std::multiset<int> identities;
  for (std::size_t k = 0; k < 24; ++k) {
    EXPECT_EQ(pool->particles()[k].seed, int(3 * k));
    identities.insert(pool->particles()[k].seed % 23);
  }
  EXPECT_EQ(pool->particles().back().seed, 69);
  for (int i = 0; i <= 22; ++i) EXPECT_GE(identities.count(i), 1u) << i;
  EXPECT_EQ(identities.count(0), 2u);
  // Stamp crumbs start 16 units out from the point, slow and short-lived.
  for (const ClayCrumbs::Crumb& c : pool->particles()) {
    EXPECT_NEAR((c.p - Vector2(300, 500)).length(), 16.0f, 1e-3f);
    EXPECT_GE(c.life, 0.32);
    EXPECT_LE(c.life, 0.52);
    EXPECT_FALSE(c.spray);
  }
}

TEST_F(ClayCrumbPool, AFullPoolDropsItsOldestAndALongFrameStepsAtMostTheCap) {
  ClayCrumbs* pool = add<ClayCrumbs>();
  for (int i = 0; i < 192; ++i) pool->spray({100, 100}, Color(0, 1, 0, 1), i);
  // A copy, taken before the next spray, because that spray drops the front crumb and moves this
  // one into its place.
  const ClayCrumbs::Crumb second = pool->particles()[1];
  pool->spray({100, 100}, Color(0, 1, 0, 1), 500);
  ASSERT_EQ(pool->particles().size(), 192u);
  EXPECT_EQ(pool->particles().front().seed, second.seed);
  EXPECT_EQ(pool->particles().back().seed, 500);

  // A frame of 0.2 s ages the crumbs by just 0.05 s, so a hitch can't make them jump or expire all
  // at once.
  tree.process_frame(0.2);
  EXPECT_EQ(pool->drawn_instance_count(), 192);
  for (const ClayCrumbs::Crumb& c : pool->particles()) EXPECT_DOUBLE_EQ(c.age, 0.05);
  // Instance 0 carries the oldest crumb: its identity over 23, its place, its fade.
  const std::vector<float>& data = pool->instance_buffer();
  // In an instance, float 3 is the x place, 11 the opacity and 12 the identity scaled to below 1,
  // at most 22 / 23. An age of 0.05 s lies within the first 35 % of any life above 0.143 s.
  EXPECT_FLOAT_EQ(data[12], float(second.seed % 23) / 23.0f);
  EXPECT_FLOAT_EQ(data[3], pool->particles()[0].p.x);
  EXPECT_FLOAT_EQ(data[11], 1.0f) << "opaque for the first 35 % of its life";
}

TEST_F(ClayCrumbPool, SprayCrumbsRestThenExpireAndThePoolFallsIdle) {
  ClayCrumbs* pool = add<ClayCrumbs>();
  pool->spray({200, 200}, Color(0, 0, 1, 1), 4);
  const ClayCrumbs::Crumb born = pool->particles()[0];
  EXPECT_TRUE(born.spray);
  EXPECT_NEAR((born.p - Vector2(200, 200)).length(), 25.0f, 1e-3f);
  bool rested = false;
  // Steps of 0.02 s stay under the 0.05 s cap. The frame that ends the crumb's life empties the
  // list, so the loop has to check for that before it reads element 0 again.
  while (!pool->particles().empty()) {
    const ClayCrumbs::Crumb before = pool->particles()[0];
    tree.process_frame(0.02);
    if (pool->particles().empty()) break;
    const ClayCrumbs::Crumb& now = pool->particles()[0];
    EXPECT_LT(now.age, now.life) << "never drawn at the end of its life";
    // The rest begins at 68 % of the life, judged by the age after the step: on the very first
    // frame that reaches it, the place must already equal the one before.
    if (now.age >= 0.68 * now.life) {
      rested = true;
      EXPECT_EQ(now.p, before.p) << "a resting crumb stays where it lies";
      EXPECT_NE(now.angle, before.angle) << "and goes on turning";
    }
  }
  // Without this the loop could pass with no resting frame seen.
  EXPECT_TRUE(rested);
  EXPECT_EQ(pool->drawn_instance_count(), 0);
  EXPECT_FALSE(pool->is_processing());

  // The same calls give the same crumbs in every run.
  ClayCrumbs* again = add<ClayCrumbs>();
  // The first pool has already run, so equal values show that place and life don't come from a
  // random sequence that moves on with use.
  again->spray({200, 200}, Color(0, 0, 1, 1), 4);
  EXPECT_EQ(again->particles()[0].p, born.p);
  EXPECT_EQ(again->particles()[0].life, born.life);
}

// ---------------------------------------------------------------- the pebbles

using ClayPebbles = Tree;

constexpr Vector2 kMinimumExtent{664, 1230};
// The board ends at x = 627 and y = 890: eight cells of 72 units with seven gaps of 2 make 590.
// The bands tested below lie around these edges.
constexpr engine::Rect2 kMinimumBoard{{37, 300}, {590, 590}};

TEST_F(ClayPebbles, TheMinimumLayoutsBands) {
  ClayGround* ground = add<ClayGround>();
  EXPECT_EQ(ground->get_name(), "ClayGroundCrumbs");
  EXPECT_EQ(ground->get_z_index(), -12);
  EXPECT_EQ(ground->drawn_instance_count(), 0);
  ground->configure(false, false, 0, kMinimumExtent, kMinimumBoard, ClayTheme::LOOK.palette);
  EXPECT_EQ(ground->clay_material(), nullptr) << "never shown, no clay art";
  ground->configure(true, false, 0, kMinimumExtent, kMinimumBoard, ClayTheme::LOOK.palette);
  ASSERT_NE(ground->clay_material(), nullptr);
  EXPECT_EQ(ground->get_material(), ground->clay_material());
  EXPECT_EQ(ground->clay_material()->number("instanced"), 1.0f);
  ASSERT_EQ(ground->stones().size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) {
    const Vector2 p = ground->stones()[i].p;
    SCOPED_TRACE(i);
    // The index modulo 3 picks the band: left of the board, right of it or below it, so 20 pebbles
    // split 7, 7 and 6. The side bands stay 10 units within the board's top and bottom (310 to
    // 880), and the one below starts 26 under its bottom edge, 890 + 26 = 916.
    switch (i % 3) {
      case 0:
        EXPECT_TRUE(p.x >= 22 && p.x <= 25 && p.y >= 310 && p.y <= 880) << p.x << "," << p.y;
        break;
      case 1:
        EXPECT_TRUE(p.x >= 639 && p.x <= 641 && p.y >= 310 && p.y <= 880) << p.x << "," << p.y;
        break;
      default:
        EXPECT_TRUE(p.x >= 35 && p.x <= 629 && p.y >= 916 && p.y <= 990) << p.x << "," << p.y;
    }
    EXPECT_GE(ground->stones()[i].scale, 0.055f);
    EXPECT_LE(ground->stones()[i].scale, 0.12f);
    EXPECT_EQ(ground->stones()[i].tint, ClayTheme::LOOK.palette[int(i % 2)]);
  }
  // A layout too short for the band below still puts its pebbles between the two bounds.
  ground->configure(true, false, 0, {664, 1000}, kMinimumBoard, ClayTheme::LOOK.palette);
  for (std::size_t i = 2; i < 20; i += 3) {
    EXPECT_TRUE(ground->stones()[i].p.y <= 916 && ground->stones()[i].p.y >= 880);
  }
}

TEST_F(ClayPebbles, TheComboShowsMorePebblesAndSpeedsThemUp) {
  struct Case {
    int combo, visible;
  };
  // The counts fit 6 + 14 * combo / 50, rounded and capped at 20: combo 2 gives 6.56 and so 7, 25
  // gives 13, 49 gives 19.72 and so 20.
  for (const Case c : {Case{0, 6}, Case{1, 6}, Case{2, 7}, Case{25, 13}, Case{49, 20}, Case{80, 20}}) {
    EXPECT_EQ(ClayGround::visible_for(c.combo), c.visible) << c.combo;
  }
  ClayGround* ground = add<ClayGround>();
  ground->configure(true, true, 25, kMinimumExtent, kMinimumBoard, ClayTheme::LOOK.palette);
  EXPECT_EQ(ground->drawn_instance_count(), 13);
  ground->configure(true, true, 50, kMinimumExtent, kMinimumBoard, ClayTheme::LOOK.palette);
  EXPECT_TRUE(ground->is_processing());
  // The age is the pebbles' own clock and not a sum of frame times: this 0.2 s frame at combo 50
  // leaves it at 0.19.
  tree.process_frame(0.2);
  EXPECT_NEAR(ground->age(), 0.19, 1e-9);
  // Still: the pose of t = 0, its offset grown with the energy; the age stands.
  ground->configure(true, false, 50, kMinimumExtent, kMinimumBoard, ClayTheme::LOOK.palette);
  EXPECT_FALSE(ground->is_processing());
  tree.process_frame(0.2);
  EXPECT_NEAR(ground->age(), 0.19, 1e-9);
  const ClayGround::Stone& s = ground->stones()[0];
  // A stone keeps its place at rest; the sway is added only in the instance buffer. At t = 0 it is
  // the sine of the phase alone, here times 9.7, the reach at combo 50.
  EXPECT_NEAR(ground->instance_buffer()[3], s.p.x + 9.7f * std::sin(s.phase), 1e-3f);
  EXPECT_NEAR(ground->instance_buffer()[11], 0.88f, 1e-6f);
}

TEST_F(ClayPebbles, RebuildsOnlyWhenTheLayoutOrThePaletteChanges) {
  ClayGround* ground = add<ClayGround>();
  const Palette two = ClayTheme::LOOK.palette;
  ground->configure(true, false, 0, kMinimumExtent, kMinimumBoard, two);
  EXPECT_EQ(ground->rebuilds(), 1);
  const std::vector<ClayGround::Stone> first = ground->stones();
  const Palette same{two[0], two[1]};  // equal content, another array
  // The combo changes from 0 to 3 as well, so this shows both that palettes are compared by
  // content and that the combo is no reason to rebuild.
  ground->configure(true, false, 3, kMinimumExtent, kMinimumBoard, same);
  EXPECT_EQ(ground->rebuilds(), 1);
  // Inactive: hidden and still, the layout kept; active again it shows at once.
  ground->configure(false, true, 3, kMinimumExtent, kMinimumBoard, same);
  EXPECT_FALSE(ground->is_visible());
  EXPECT_FALSE(ground->is_processing());
  ground->configure(true, false, 3, kMinimumExtent, kMinimumBoard, same);
  EXPECT_TRUE(ground->is_visible());
  EXPECT_EQ(ground->rebuilds(), 1);

  // A palette alone recolours in place; a board moved alone keeps scales, phases and tints.
  const Palette three = ClayTheme::VARIANTS[0].palette;
  // With three colours, the index modulo 3 that picks the tint is also the one that picks the
  // band. A recolouring counts as a rebuild, though no pebble moves.
  ground->configure(true, false, 0, kMinimumExtent, kMinimumBoard, three);
  EXPECT_EQ(ground->rebuilds(), 2);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(ground->stones()[i].p, first[i].p);
    EXPECT_EQ(ground->stones()[i].tint, three[int(i % 3)]) << "one colour per band";
  }
  // Places are not compared here, as they depend on the board; scale and phase must not.
  ground->configure(true, false, 0, kMinimumExtent, {{60, 320}, {590, 590}}, three);
  EXPECT_EQ(ground->rebuilds(), 3);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(ground->stones()[i].scale, first[i].scale);
    EXPECT_EQ(ground->stones()[i].phase, first[i].phase);
  }

  // An empty palette tints every pebble with the clay surface and builds nothing.
  ground->configure(true, false, 0, {700, 1300}, kMinimumBoard, Palette{});
  // The extent changed too, so a count that stays at 3 shows that an empty palette skips the
  // layout altogether. Floats 8 and 10 are the red and blue of the tint.
  EXPECT_EQ(ground->rebuilds(), 3);
  EXPECT_FLOAT_EQ(ground->instance_buffer()[8], ClayTheme::SURFACE.r);
  EXPECT_FLOAT_EQ(ground->instance_buffer()[10], ClayTheme::SURFACE.b);
}

// ---------------------------------------------------------------- the tile styling

class ClayTileStyling : public ::testing::Test {
 protected:
  ClayTileStyling() { install_look_tile_stylers(); }
  // Members are initialised before the constructor's body runs, so the look is made before the
  // stylers are installed.
  const game::TileLook look = game::TileLook::from(ClayTheme::LOOK, ClayTheme::ID);
};

TEST_F(ClayTileStyling, AJoinedTileKeepsItsCellAndGetsTheOversizedFace) {
  auto tile = game::make_square(Color(0.2f, 0.5f, 0.4f, 1), true, look);
  game::set_square_geometry(*tile, true, 0b1111, look);
  EXPECT_EQ(tile->get_size(), Vector2(72, 72)) << "no widening towards joined neighbours";
  EXPECT_EQ(tile->face()->get_position(), Vector2(-8, -8));
  // The face reaches 8 units past the cell on each side, 72 + 2 * 8 = 88, so child clipping has to
  // be off or the overhang would be cut.
  EXPECT_EQ(tile->face()->get_size(), Vector2(88, 88));
  EXPECT_EQ(tile->get_clip_children(), engine::ClipChildren::Off);
  // The face keeps its place and size at a side of 60: it is fixed, not derived from the side,
  // which would give 60 + 16 = 76.
  ClayArt::style_geometry(*tile, true, 60);
  EXPECT_EQ(tile->get_size(), Vector2(60, 60));
  EXPECT_EQ(tile->face()->get_position(), Vector2(-8, -8));
  EXPECT_EQ(tile->face()->get_size(), Vector2(88, 88));
}

TEST_F(ClayTileStyling, ATileKeepsItsMaterialAndALandedSeedShowsAtTheNextStyling) {
  auto cell = game::make_square(Color(0.2f, 0.5f, 0.4f, 1), true, look);
  ASSERT_TRUE(cell->clay_paint);
  // Held to compare by pointer: restyling has to write into this material, not put a new one in
  // its place, or values set on it from elsewhere would be lost.
  const std::shared_ptr<engine::ShaderMaterial> material = cell->clay_paint;
  EXPECT_EQ(cell->gradient_face()->get_material(), material);
  EXPECT_FALSE(cell->top_bevel()->is_visible());
  EXPECT_FALSE(cell->gleam()->is_visible());
  material->set_shader_parameter("press", 0.5f);
  game::set_square_visual(*cell, Color(0.8f, 0.3f, 0.2f, 1), true, look);
  EXPECT_EQ(cell->clay_paint, material);
  EXPECT_EQ(param(*material, "press"), 0.5f) << "what others set survives restyling";

  auto landing = game::make_square(Color(0.8f, 0.3f, 0.2f, 1), true, look);
  landing->clay_seed = 5;
  // The transfer hands over the seed field, not the landing tile's material. The uniform is read
  // only after the next set_square_visual, the step that has to carry the seed into it.
  game::transfer_material_variant(*landing, *cell, look);
  EXPECT_EQ(cell->clay_seed, 5);
  game::set_square_visual(*cell, Color(0.8f, 0.3f, 0.2f, 1), true, look);
  EXPECT_EQ(param(*cell->clay_paint, "seed"), 5.0f);
  EXPECT_EQ(cell->clay_paint, material);
}

}  // namespace
}  // namespace themes
