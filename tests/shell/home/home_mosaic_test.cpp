// The home heart and the themed background as nodes in a headless tree: the heart's float,
// landing and impact, and which background each look gets.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "shell/home/home_atmosphere.hpp"
#include "shell/home/home_mosaic.hpp"
#include "themes/art/bleistift/pencil_art.hpp"
#include "themes/art/bleistift/pencil_hud.hpp"
#include "themes/bleistift/pen_style.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/graphit/toybox/toybox_backdrop.hpp"

namespace shell {
namespace {

// Runs the heart and the themed background frame by frame and reads the outcome from their nodes:
// positions, scales, textures, materials and shader parameters. Two fixtures each own a scene
// tree. One builds a new heart on request and records its impacts, the other keeps a single
// background that a test reconfigures from look to look, so what an earlier look left behind is
// checked too. Time passes only when a test processes a frame, which makes landing times
// predictable to the frame.
constexpr double kFrame = 1.0 / 60.0;

class HomeMosaicTest : public ::testing::Test {
 protected:
  HomeMosaicTest() { tree_.set_headless(true); }

  // Adds a heart to the root, which owns it from then on, so the reference holds as long as the
  // node stays in the tree. The look id passed on is 0, whatever look is given.
  HomeMosaic& heart(bool reduce, const themes::BoardLook& look = themes::BOARD_LOOKS[0]) {
    auto made = std::make_unique<HomeMosaic>();
    HomeMosaic* placed = tree_.get_root()->add_child(std::move(made));
    // The tint is ignored, since these tests ask where the blocks sit and not how they are
    // coloured.
    const auto tile = [](engine::Color) { return std::make_unique<engine::Control>("Tile"); };
    // Stores the landing age at the moment of impact, so the vector tells both how often the
    // callback fired and when. It captures the pointer from add_child because the unique_ptr has
    // been moved away by then.
    placed->configure(look, 0, reduce, tile, [this, placed] { impacts_.push_back(placed->landing_age()); });
    return *placed;
  }
  void frames(int count, double step = kFrame) {
    for (int i = 0; i < count; ++i) tree_.process_frame(step);
  }

  engine::SceneTree tree_;
  std::vector<double> impacts_;
};

TEST_F(HomeMosaicTest, ItFloatsWithOneBlockApartThenLandsItWithOneImpact) {
  HomeMosaic& h = heart(false);
  // Both blocks are read at the same moment, before any frame runs, so no drift enters the
  // difference taken below.
  const engine::Vector2 hovering = h.groups()[1]->get_position();
  const engine::Vector2 left = h.groups()[0]->get_position();
  frames(30);
  EXPECT_NE(h.groups()[0]->get_position(), left);  // drifting
  // The upper-right block hovers (13, -24) away from its place in the heart.
  const engine::Vector2 gap = hovering - left;
  // In the closed heart the two blocks lie 2 * SIDE / sqrt(2) apart, which is the diagonal of a
  // square of that side; hovering adds 13 across and lifts the block by 24.
  EXPECT_NEAR(gap.x, 2 * HomeMosaic::SIDE / std::sqrt(2.0f) + 13, 0.01);
  EXPECT_NEAR(gap.y, -24, 0.01);
  h.land();
  frames(3);
  h.land();  // a second land neither restarts the clock nor fires again
  // Three frames make 3 / 60 = 0.05 s. A clock restarted by the second call would read 0 here.
  EXPECT_NEAR(h.landing_age(), 3 * kFrame, 1e-9);
  // With the three frames above, 23 frames or about 0.38 s have run since the landing began,
  // enough for the impact and for the block to come to rest.
  frames(20);
  ASSERT_EQ(impacts_.size(), 1u);
  // The impact belongs to the first frame whose clock reaches IMPACT_TIME, so the recorded age may
  // overshoot it by less than one frame but must not fall short of it.
  EXPECT_GE(impacts_[0], HomeMosaic::IMPACT_TIME);
  EXPECT_LT(impacts_[0], HomeMosaic::IMPACT_TIME + kFrame);
  // Settled: the block sits in the heart.
  const engine::Vector2 settled = h.groups()[1]->get_position() - h.groups()[0]->get_position();
  EXPECT_NEAR(settled.x, 2 * HomeMosaic::SIDE / std::sqrt(2.0f), 0.01);
  EXPECT_NEAR(settled.y, 0, 0.01);
}

TEST_F(HomeMosaicTest, ASlowFrameAdvancesTheLandingByAtMostTheCap) {
  HomeMosaic& h = heart(false);
  h.land();
  // A single step of half a second, as after a stall. The landing clock takes only STEP_CAP of it,
  // so the drop is not skipped and no impact fires in that frame.
  frames(1, 0.5);
  EXPECT_DOUBLE_EQ(h.landing_age(), HomeMosaic::STEP_CAP);
  EXPECT_TRUE(impacts_.empty());
}

TEST_F(HomeMosaicTest, UnderReducedMotionItStandsStillLandsWithoutSquashAndStillFires) {
  HomeMosaic& h = heart(true);
  const engine::Vector2 at = h.groups()[0]->get_position();
  EXPECT_FALSE(h.is_processing());  // no per-frame work until the landing
  frames(30);
  EXPECT_EQ(h.groups()[0]->get_position(), at);
  h.land();
  // Looks at the scale after each frame, because a squash would have vanished again by the end.
  // Unequal x and y would reveal it; growing or shrinking evenly is allowed.
  for (int i = 0; i < 20; ++i) {
    frames(1);
    const engine::Vector2 scale = h.groups()[0]->get_scale();
    EXPECT_FLOAT_EQ(scale.x, scale.y);
  }
  ASSERT_EQ(impacts_.size(), 1u);
  // Only the upper limit is checked: without motion the impact may come early, but not later than
  // it would with motion.
  EXPECT_LT(impacts_[0], HomeMosaic::IMPACT_TIME + kFrame);
}

TEST_F(HomeMosaicTest, ThePencilLookDrawsItsHeartAndTheBallpointLaysInkBlocks) {
  const themes::BoardLook& paper = themes::BOARD_LOOKS[14];
  std::vector<engine::Color> tints;
  const auto tile = [&tints](engine::Color tint) {
    tints.push_back(tint);
    return std::make_unique<engine::Control>("Tile");
  };
  HomeMosaic* drawn = tree_.get_root()->add_child(std::make_unique<HomeMosaic>());
  // The last argument is the pen style: 1 gives a single drawn picture, 2 gives blocks laid in
  // ink.
  drawn->configure(paper, 14, false, tile, [] {}, 1);
  ASSERT_NE(drawn->paper_heart(), nullptr);
  EXPECT_TRUE(drawn->groups().empty());
  // The factory was not called for the drawn heart. The list is shared with the ballpoint heart
  // below, so the colour check at the end sees that heart's tints alone.
  EXPECT_TRUE(tints.empty());
  EXPECT_EQ(drawn->paper_heart()->get_size(), engine::Vector2(312, 246));
  EXPECT_EQ(drawn->paper_heart()->get_texture(), themes::PencilHud::home_texture("heart", false));
  EXPECT_FALSE(drawn->paper_heart()->get_texture()->is_placeholder());
  // Centred on the heart's centre, and it still lands with its impact.
  const engine::Vector2 centre = drawn->paper_heart()->get_position() + engine::Vector2(156, 123);
  // The position is the top-left corner, so half of 312 by 246 was added to reach the centre. 264
  // is half the 528 units the home page gives the heart in width.
  EXPECT_NEAR(centre.x, 264.0f, 1.6f);
  EXPECT_NEAR(centre.y, 138.0f, 1.6f);
  drawn->land();
  frames(30);
  // This heart got an empty callback, so its own flag is asked instead of the recorded impacts.
  EXPECT_TRUE(drawn->impact_fired());

  HomeMosaic* ink = tree_.get_root()->add_child(std::make_unique<HomeMosaic>());
  ink->configure(paper, 14, false, tile, [] {}, 2);
  EXPECT_EQ(ink->paper_heart(), nullptr);
  ASSERT_EQ(ink->groups().size(), 3u);
  for (const engine::Color c : tints) EXPECT_EQ(c, themes::PEN_INK);
}

TEST(HomeMosaicTints, APaletteWithFewerThanThreeColoursRepeatsAndTheLooksKeepTheirRules) {
  themes::BoardLook two = themes::BOARD_LOOKS[0];
  two.palette = themes::Palette{engine::Color::hex_rgb(0x112233), engine::Color::hex_rgb(0x445566)};
  const auto tints = HomeMosaic::block_tints(two, 0, false);
  // Two colours for three blocks wrap around: the palette is read at 0, 1 and 0 again.
  EXPECT_EQ(tints[2], tints[0]);
  EXPECT_NE(tints[1], tints[0]);
  const auto butter = HomeMosaic::block_tints(themes::BOARD_LOOKS[12], 12, false);
  // Look 12 departs from palette order: its first and third blocks both take the second colour.
  EXPECT_EQ(butter[0], themes::BOARD_LOOKS[12].palette[1]);
  EXPECT_EQ(butter[2], butter[0]);
  EXPECT_EQ(HomeMosaic::block_tints(themes::BOARD_LOOKS[5], 5, false)[1],
            engine::Color::hex_rgb(0xB0BCC8));
  // Starts at -1, the id used for looks outside the table, so all 17 ids are covered and just four
  // of them may copy the screen.
  for (int id = -1; id <= 15; ++id) EXPECT_EQ(HomeMosaic::copies_screen(id), id == 4 || id == 5 || id == 6 || id == 8);
}

class HomeAtmosphereTest : public ::testing::Test {
 protected:
  HomeAtmosphereTest() {
    tree_.set_headless(true);
    atmosphere_ = tree_.get_root()->add_child(std::make_unique<HomeAtmosphere>());
    // The size is given before any look is configured, so a later configure has to pick it up by
    // itself; the paper test reads it back from the shader.
    atmosphere_->fit_extent({664, 1230});
  }
  engine::SceneTree tree_;
  HomeAtmosphere* atmosphere_ = nullptr;
};

TEST_F(HomeAtmosphereTest, EachLookGetsItsBackgroundAndTheSameLookKeepsItsMaterial) {
  // A look's stage backdrop, without a board, reused while the look stays.
  atmosphere_->configure(themes::BOARD_LOOKS[1], 1, false, 1, true);
  // Holding this pointer keeps the first material alive, so a new one could not turn up at the
  // same address and pass for it below.
  const auto material = atmosphere_->material();
  ASSERT_NE(material, nullptr);
  EXPECT_NE(atmosphere_->source_id(), 0u);
  EXPECT_TRUE(atmosphere_->is_processing());
  const auto* board = material->get_shader_parameter("board_visible");
  // Not every stage shader has this uniform. Where it exists it must have been set, and to 0, or
  // the page would show a board.
  if (material->has_uniform("board_visible")) {
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(std::get<float>(*board), 0.0f);
  }
  atmosphere_->configure(themes::BOARD_LOOKS[1], 1, false, 1, true);
  EXPECT_EQ(atmosphere_->material(), material);
  // Reduced motion: static, no per-frame work.
  atmosphere_->configure(themes::BOARD_LOOKS[1], 1, true, 1, true);
  // Only the third argument differs from the call before, so a background that is already
  // animating has to stop.
  EXPECT_FALSE(atmosphere_->is_processing());

  // The toybox home: its picture, made once.
  themes::BoardLook toybox = themes::BOARD_LOOKS[0];
  toybox.toybox = true;
  atmosphere_->configure(toybox, -1, false, 1, true);
  engine::TextureRect* picture = atmosphere_->toybox_background();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(atmosphere_->material(), nullptr);
  atmosphere_->configure(themes::BOARD_LOOKS[1], 1, false, 1, true);
  // Leaving the look hides the picture and keeps the node, which is why this pointer can still be
  // read and must come back as the same one.
  EXPECT_FALSE(picture->is_visible());
  atmosphere_->configure(toybox, -1, false, 1, true);
  EXPECT_EQ(atmosphere_->toybox_background(), picture);
  EXPECT_TRUE(picture->is_visible());
  // On a phone the art is drawn at half its size: the picture made at that size is read.
  auto* backdrop = dynamic_cast<themes::toybox::ToyboxBackdrop*>(picture);
  ASSERT_NE(backdrop, nullptr);
  const std::shared_ptr<engine::Texture> art = backdrop->get_texture();
  ASSERT_TRUE(art && !art->is_placeholder());
  backdrop->set_size({art->width() * 0.5f, art->height() * 0.5f});
  EXPECT_NE(backdrop->picture_to_draw(), art);
  // At one unit per picture pixel nothing is scaled down, so the full picture is chosen again: the
  // choice follows the present size and not the one before.
  backdrop->set_size({float(art->width()), float(art->height())});
  EXPECT_EQ(backdrop->picture_to_draw(), art);

  // The plush home: fully transparent, no material.
  themes::BoardLook plush = themes::BOARD_LOOKS[3];
  plush.plush = true;
  atmosphere_->configure(plush, 3, false, 1, true);
  EXPECT_EQ(atmosphere_->material(), nullptr);
  EXPECT_EQ(atmosphere_->get_color().a, 0.0f);
  // 0 means that no stage material is the source, in contrast to the nonzero id of look 1 above.
  EXPECT_EQ(atmosphere_->source_id(), 0u);

  // Behind a toybox result: a fixed picture, no shader.
  atmosphere_->configure(toybox, -1, false, 1, false, true);
  EXPECT_EQ(atmosphere_->material(), nullptr);
  EXPECT_TRUE(atmosphere_->is_static());
}

TEST_F(HomeAtmosphereTest, TheRetroAndPlushResultsShowTheirOwnPictureOverTheBottomColour) {
  const auto retro_case = engine::make_placeholder_texture();
  const auto hills = engine::make_placeholder_texture();
  const engine::Color retro_tint{0.73f, 0.67f, 0.63f, 1};
  const engine::Color plush_tint{1.0f, 0.94f, 0.97f, 1};
  // The lookup decides by id for one look and by flag for the other; nullopt means the look has no
  // picture. It refers to the locals above, so it may be called only while this test body runs.
  atmosphere_->set_result_art([&](const themes::BoardLook& look, int id) -> std::optional<ResultArt> {
    if (id == themes::RetroTheme::ID) return ResultArt{retro_case, retro_tint};
    if (look.plush) return ResultArt{hills, plush_tint};
    return std::nullopt;
  });
  themes::BoardLook plush = themes::BOARD_LOOKS[3];
  plush.plush = true;
  themes::BoardLook toybox = themes::BOARD_LOOKS[0];
  toybox.toybox = true;
  struct Case {
    // A reference, so the edited copies must be declared before the table and outlive it.
    const themes::BoardLook& look;
    int id;
    std::shared_ptr<engine::Texture> picture;  // null: the toybox playroom
    engine::Color tint;
  };
  // One atmosphere reconfigured from look to look: each result keeps none of the last one's art.
  const Case cases[] = {{themes::BOARD_LOOKS[15], 15, retro_case, retro_tint},
                        {plush, 3, hills, plush_tint},
                        {toybox, -1, nullptr, {1, 1, 1, 1}},
                        {themes::BOARD_LOOKS[15], 15, retro_case, retro_tint}};
  // The retro look stands first and last: the final round shows that its picture and tint return
  // after the playroom has replaced them.
  for (const Case& c : cases) {
    atmosphere_->configure(c.look, c.id, false, 1, false, true);
    engine::TextureRect* art = atmosphere_->result_art();
    ASSERT_NE(art, nullptr) << c.id;
    EXPECT_TRUE(art->is_visible()) << c.id;
    if (c.picture) {
      EXPECT_EQ(art->get_texture(), c.picture) << c.id;
    } else {
      EXPECT_NE(dynamic_cast<themes::toybox::ToyboxBackdrop*>(art), nullptr);
    }
    // The tint multiplies the picture, so the playroom's white leaves its colours as they are.
    EXPECT_EQ(art->get_modulate(), c.tint) << c.id;
    EXPECT_EQ(art->get_size(), engine::Vector2(664, 1230)) << c.id;
    EXPECT_EQ(atmosphere_->get_color(), c.look.bottom) << c.id;
    EXPECT_EQ(atmosphere_->material(), nullptr) << c.id;
    EXPECT_FALSE(atmosphere_->is_processing()) << c.id;
  }
  // A look without a picture of its own on its result gets the stage backdrop, the art hidden.
  atmosphere_->configure(themes::BOARD_LOOKS[1], 1, false, 1, false, true);
  // The node from the last result still exists and is merely hidden, so the pointer is not null
  // here.
  EXPECT_FALSE(atmosphere_->result_art()->is_visible());
  EXPECT_NE(atmosphere_->material(), nullptr);
}

TEST_F(HomeAtmosphereTest, WithoutTheLooksPictureTheRetroResultIsItsBottomColourAlone) {
  atmosphere_->configure(themes::BOARD_LOOKS[15], 15, false, 1, false, true);
  // No lookup was installed, so no picture node has been made at all, unlike the hidden one in the
  // test before.
  EXPECT_EQ(atmosphere_->result_art(), nullptr);
  EXPECT_EQ(atmosphere_->get_color(), themes::BOARD_LOOKS[15].bottom);
  EXPECT_EQ(atmosphere_->material(), nullptr);
}

TEST_F(HomeAtmosphereTest, ThePencilHomeIsStillSquaredPaperInItsPenStyle) {
  const themes::BoardLook& paper = themes::BOARD_LOOKS[14];
  atmosphere_->configure(paper, 14, false, 2, true);
  const auto material = atmosphere_->material();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->get_shader(), engine::Shader::load(themes::PencilArt::PAPER));
  // Reads the material afresh on each call, so checks after a later configure see the new values.
  // The name must be a parameter that has been set, because the pointer is dereferenced directly.
  const auto param = [&](std::string_view name) { return *material->get_shader_parameter(name); };
  EXPECT_FALSE(std::get<bool>(param("draw_frame")));
  EXPECT_TRUE(std::get<bool>(param("drawn_style")));
  EXPECT_FLOAT_EQ(std::get<float>(param("cell_step")), 74.0f);
  EXPECT_TRUE(std::get<bool>(param("ballpoint")));
  EXPECT_EQ(std::get<engine::Vector2>(param("grid_origin")), engine::Vector2(0, 12));
  EXPECT_EQ(std::get<engine::Vector2>(param("extent")), engine::Vector2(664, 1230));
  EXPECT_TRUE(atmosphere_->is_static());
  EXPECT_FALSE(atmosphere_->is_processing());
  // The same paper in the pencil style; a new extent reaches it.
  atmosphere_->configure(paper, 14, false, 1, true);
  // Changing the pen style rewrites parameters on the same material, which is what lets the reader
  // above go on working.
  EXPECT_EQ(atmosphere_->material(), material);
  EXPECT_FALSE(std::get<bool>(param("ballpoint")));
  atmosphere_->fit_extent({720, 1280});
  EXPECT_EQ(std::get<engine::Vector2>(param("extent")), engine::Vector2(720, 1280));
}

}  // namespace
}  // namespace shell
