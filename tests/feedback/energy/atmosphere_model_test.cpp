// The combo atmosphere's field: seeding, bursts on a rising combo, the fade of a broken one,
// limits and seats.

#include <gtest/gtest.h>

#include "feedback/energy/atmosphere_model.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace feedback::energy {
namespace {

constexpr engine::Vector2 kSize{664, 1230};
// The board spans x 37 to 627 and y 300 to 890, leaving 37-unit margins left and right for the
// seats beside it.
constexpr engine::Rect2 kBoard{{37, 300}, {590, 590}};

const themes::BoardLook& look_of(int id) { return themes::BOARD_LOOKS[std::size_t(id)]; }

TEST(AtmosphereModel, SeedsAlreadyFadedInOnTheSeats) {
  AtmosphereModel field(1);
  field.configure(look_of(0), 0, 0, kSize, kBoard);
  ASSERT_EQ(field.particles().size(), 6u);
  for (const DrawnMotif& m : field.drawn(0)) EXPECT_GT(m.color.a, 0.0f);
  // Beside the board, above it, beside, above, beside, above.
  const float xs[6] = {28, 170, kSize.x - 28, 350, 28, 530};
  for (int i = 0; i < 6; ++i) {
    const AtmosphereParticle& p = field.particles()[std::size_t(i)];
    EXPECT_FLOAT_EQ(p.age, 0.7f);
    EXPECT_FLOAT_EQ(p.p.x, xs[i]);
    EXPECT_FLOAT_EQ(p.x, xs[i]);
    // Even seats stand beside the board at y 350, 500 and 650; odd ones stand at 255, which is 45
    // above its top edge.
    EXPECT_FLOAT_EQ(p.p.y, i % 2 == 0 ? 350.0f + 75.0f * float(i) : 255.0f);
  }
  // Fully faded in: the fade-in ends at 0.32 s.
  int drawn = 0;
  for (int d = 0; d < 3; ++d) drawn += int(field.drawn(d).size());
  EXPECT_EQ(drawn, 6);
}

TEST(AtmosphereModel, ChromeSeedsThreeTheLastAboveTheBoardAt530) {
  AtmosphereModel field(2);
  field.configure(look_of(5), 5, 0, kSize, kBoard);
  ASSERT_EQ(field.particles().size(), 3u);
  // The third seat of this look is above the board, where look 0 has its sixth, so the seats are
  // not simply look 0's first three.
  EXPECT_FLOAT_EQ(field.particles()[2].p.x, 530.0f);
  EXPECT_FLOAT_EQ(field.particles()[2].p.y, 255.0f);
}

TEST(AtmosphereModel, RisingComboBursts) {
  struct Case {
    int look, from, to, extra;
  };
  // Each row holds the look, the old combo, the new combo and the particles added at once. A jump
  // from 0 to 50 adds just 4 in look 0 and 7 in look 3, not one per step; an equal or lower combo
  // adds none.
  for (const Case c : {Case{0, 3, 4, 2}, {0, 1, 2, 1}, {0, 0, 50, 4}, {3, 0, 50, 7},
                       {0, 4, 4, 0}, {0, 5, 3, 0}}) {
    AtmosphereModel field(3);
    field.configure(look_of(c.look), c.look, c.from, kSize, kBoard);
    const std::size_t before = field.particles().size();
    field.configure(look_of(c.look), c.look, c.to, kSize, kBoard);
    EXPECT_EQ(field.particles().size() - before, std::size_t(c.extra))
        << "look " << c.look << " combo " << c.from << " to " << c.to;
  }
}

TEST(AtmosphereModel, BrokenComboFadesWithinAThirdOfASecond) {
  AtmosphereModel field(4);
  field.configure(look_of(0), 0, 5, kSize, kBoard);
  for (int i = 0; i < 60; ++i) field.tick(1.0 / 60.0);
  ASSERT_FALSE(field.particles().empty());
  field.configure(look_of(0), 0, 0, kSize, kBoard);
  // Life minus age is the time a particle has left; breaking the combo cuts it to 0.35 s at most.
  for (const AtmosphereParticle& p : field.particles()) EXPECT_LE(p.life - p.age, 0.35f + 1e-5f);
  // Ticks small enough that no ambient spawn comes in between (one a second at combo 0).
  field.tick(0.36);
  // The old particles had at most 0.35 s left, so a step of 0.36 s ends them. One that outlived
  // the step would be at least 0.36 s old and fail here; an empty field passes.
  for (const AtmosphereParticle& p : field.particles()) EXPECT_LT(p.age, 0.2f);
}

TEST(AtmosphereModel, LimitsAndRates) {
  // The first argument is the look id plus one: 1 gives the six seeds of look 0, and 6 the three
  // of look 5. The 9 further down stands for look 8, whose limit of 0 means no field.
  EXPECT_EQ(AtmosphereModel::live_limit(1, 0), 6);
  EXPECT_EQ(AtmosphereModel::live_limit(2, 0), 5);
  EXPECT_EQ(AtmosphereModel::live_limit(6, 0), 3);
  EXPECT_EQ(AtmosphereModel::live_limit(1, 15), 36);
  EXPECT_EQ(AtmosphereModel::live_limit(2, 49), 36);
  EXPECT_EQ(AtmosphereModel::live_limit(2, 48), 35);
  EXPECT_EQ(AtmosphereModel::live_limit(6, 100), 21);
  EXPECT_EQ(AtmosphereModel::live_limit(6, 1000), 21);
  EXPECT_EQ(AtmosphereModel::live_limit(9, 10), 0);
  EXPECT_FLOAT_EQ(AtmosphereModel::rate_for(0), 1.0f);
  EXPECT_FLOAT_EQ(AtmosphereModel::rate_for(10), 5.4f);
  EXPECT_FLOAT_EQ(AtmosphereModel::rate_for(500), 34.0f);
  AtmosphereModel field(5);
  // A combo above 100 is stored as 100, which fits the limit above staying at 21 from 100 to 1000.
  field.configure(look_of(0), 0, 250, kSize, kBoard);
  EXPECT_EQ(field.combo(), 100);
}

TEST(AtmosphereModel, NeverMoreThanTheLimitAndEightFar) {
  for (int look : {0, 1, 3, 4, 5, 6, 7, 10, 12, 13}) {
    AtmosphereModel field(std::uint64_t(look) + 10);
    field.configure(look_of(look), look, 60, kSize, kBoard);
    // Ten seconds at 60 ticks a second, with the limits checked after every tick, so a brief
    // overshoot fails too.
    for (int i = 0; i < 600; ++i) {
      field.tick(1.0 / 60.0);
      ASSERT_LE(int(field.particles().size()), AtmosphereModel::LIMIT);
      ASSERT_LE(field.far_count(), AtmosphereModel::kFarLimit);
      for (const AtmosphereParticle& p : field.particles()) {
        // Seats end 60 units above the bottom and particles only rise.
        ASSERT_LE(p.p.y, kSize.y - 60.0f) << "look " << look;
      }
    }
  }
}

TEST(AtmosphereModel, PlushImagesFromComboFiveInTheirOwnColours) {
  AtmosphereModel field(6);
  EXPECT_TRUE(field.configure(look_of(3), 3, 0, kSize, kBoard));
  EXPECT_FALSE(field.configure(look_of(3), 3, 0, kSize, kBoard));
  for (const AtmosphereParticle& p : field.particles()) EXPECT_EQ(p.variant, 0);
  // The aspects belong to variants 1 to 3 in order, as variant 0 is the heart. Variant 3 gets 0.5,
  // so a half width of 20 gives a half height of 10.
  field.set_plush_aspects({1.0f, 1.0f, 0.5f});
  field.configure(look_of(3), 3, 30, kSize, kBoard);
  for (int i = 0; i < 600; ++i) field.tick(1.0 / 60.0);
  int images = 0, hearts = 0;
  for (int d = 0; d < 3; ++d) {
    for (const DrawnMotif& m : field.drawn(d)) {
      EXPECT_LE(m.color.a, 0.88f);
      if (m.variant == 0) {
        ++hearts;
        continue;
      }
      ++images;
      EXPECT_EQ(m.color.r, 1.0f);
      EXPECT_EQ(m.color.b, 1.0f);
      if (m.variant == 3) {
        EXPECT_FLOAT_EQ(m.half_size.y, 0.5f * m.half_size.x);
      }
    }
  }
  EXPECT_GT(images, 0);
  EXPECT_GT(hearts, 0);
}

TEST(AtmosphereModel, OpalTwinkleExceedsFullAlpha) {
  AtmosphereModel field(7);
  field.configure(look_of(4), 4, 40, kSize, kBoard);
  // The alpha changes over time, so the peak is sought across five seconds rather than in a single
  // frame.
  float brightest = 0.0f;
  for (int i = 0; i < 300; ++i) {
    field.tick(1.0 / 60.0);
    for (int d = 0; d < 3; ++d) {
      for (const DrawnMotif& m : field.drawn(d)) brightest = std::max(brightest, m.color.a);
    }
  }
  EXPECT_GT(brightest, 1.0f);
}

TEST(AtmosphereModel, WaterAndZudevHaveNoField) {
  for (int look : {8, 11}) {
    AtmosphereModel field(8);
    // Starting on look 0 puts particles in the field, so the switch has to clear them and not
    // merely seed none.
    field.configure(look_of(0), 0, 3, kSize, kBoard);
    field.configure(look_of(look), look, 3, kSize, kBoard);
    EXPECT_TRUE(field.particles().empty());
    EXPECT_FALSE(field.running());
  }
}

}  // namespace
}  // namespace feedback::energy
