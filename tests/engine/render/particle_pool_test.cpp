// The CPU particle pool: fixed steps, full pool after one lifetime, one-shot bursts end.

#include <gtest/gtest.h>

#include "engine/render/particle_pool.hpp"

namespace engine {
namespace {

TEST(ParticlePool, FillsOverOneLifetimeInFixedStepsAndWritesInstances) {
  ParticlePool pool;
  ParticleSettings settings;  // 184 particles, 1.42 s, 60 steps per second
  pool.configure(settings);
  EXPECT_EQ(pool.get_instance_count(), 184);
  EXPECT_EQ(pool.drawn_instance_count(), 0);

  // Uneven frames give the same result as even ones.
  ParticlePool even;
  even.configure(settings);
  for (int i = 0; i < 60; ++i) even.advance(1.0f / 60);
  // (1.005 s in all: the extra bit is less than a step and stays in the accumulator.)
  for (const float frame : {0.004f, 0.2f, 0.0f, 0.25f, 0.251f, 0.15f, 0.15f}) pool.advance(frame);
  EXPECT_EQ(pool.alive_count(), even.alive_count());
  EXPECT_EQ(pool.instance_buffer(), even.instance_buffer());

  for (int i = 0; i < 120; ++i) pool.advance(1.0f / 60);
  EXPECT_GE(pool.alive_count(), 182);  // within a step or two of the full pool
  EXPECT_EQ(pool.drawn_instance_count(), pool.alive_count());
  // Instance layout: alpha fades with age, custom 0 is the life fraction.
  const auto& data = pool.instance_buffer();
  for (int i = 0; i < pool.drawn_instance_count(); ++i) {
    const float life = data[i * 16 + 12];
    EXPECT_GE(life, 0.0f);
    EXPECT_LT(life, 1.0f);
    EXPECT_NEAR(data[i * 16 + 11], 1 - life, 1e-5f);
  }
}

TEST(ParticlePool, OneShotBurstEndsAfterItsAmount) {
  ParticlePool pool;
  ParticleSettings settings;
  settings.amount = 10;
  settings.lifetime = 0.5f;
  settings.one_shot = true;
  pool.configure(settings);
  for (int i = 0; i < 120; ++i) pool.advance(1.0f / 60);
  EXPECT_FALSE(pool.is_emitting());
  EXPECT_EQ(pool.alive_count(), 0);
  EXPECT_EQ(pool.drawn_instance_count(), 0);
}

}  // namespace
}  // namespace engine
