#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

class RenderParticles : public ::testing::Test {
 protected:
  ParticleSystem& AddEffect(bool playOnAwake = true) {
    GameObject& o = world.engine.CreateObject("effect");
    o.SetActive(false);  // settings first, then the enable that plays it
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = playOnAwake;
    ps.looping = false;
    ps.duration = 0.5f;
    ps.rateOverTime = 0.0f;
    ps.bursts = {{0.0f, 12}};
    ps.startLifetime = 1.0f;
    ps.startSpeed = 2.0f;
    ps.shape = ParticleShape::Circle;
    return ps;
  }

  test::RecordingDevice device;
  test::RenderWorld world{&device};
};

TEST_F(RenderParticles, BurstThenEveryParticleDiesAtItsLifetime) {
  ParticleSystem& ps = AddEffect();
  ps.gameObject().SetActive(true);
  world.frames.Step();
  EXPECT_EQ(ps.particleCount(), 12);
  EXPECT_TRUE(ps.isPlaying());
  world.frames.Step(30);  // 0.5 s: the cycle is over, the burst does not repeat
  EXPECT_EQ(ps.particleCount(), 12);
  EXPECT_FALSE(ps.isEmitting());
  world.frames.Step(40);  // past the 1 s lifetime
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.gameObject().activeSelf());  // stop action None
}

TEST_F(RenderParticles, StopActionDisableSwitchesThePooledEffectOffAndReplayRestarts) {
  ParticleSystem& ps = AddEffect();
  ps.stopAction = ParticleStopAction::Disable;
  ps.gameObject().SetActive(true);
  const int frames = world.frames.StepUntil([&] { return !ps.gameObject().activeSelf(); }, 200);
  EXPECT_GE(frames, 60);  // not before the particles' 1 s life
  EXPECT_LT(frames, 200);
  EXPECT_EQ(ps.particleCount(), 0);

  ps.gameObject().SetActive(true);  // taken from the pool again: plays again
  world.frames.Step();
  EXPECT_EQ(ps.particleCount(), 12);
}

TEST_F(RenderParticles, RateOverTimeAndLooping) {
  ParticleSystem& ps = AddEffect();
  ps.bursts = {{0.25f, 5}};
  ps.rateOverTime = 20.0f;
  ps.looping = true;
  ps.startLifetime = 10.0f;
  ps.gameObject().SetActive(true);
  world.frames.Step(61);  // the first frame takes no time, then 1 s: two cycles, two bursts
  const int count = ps.particleCount();
  EXPECT_GE(count, 19 + 2 * 5);  // 20 streamed, give or take float rounding
  EXPECT_LE(count, 20 + 2 * 5);
  ps.Stop();
  world.frames.Step(30);
  EXPECT_EQ(ps.particleCount(), count);  // stopped emitting, the rest live on
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(RenderParticles, WorldSpaceParticlesStayBehindAMovingEmitter) {
  ParticleSystem& ps = AddEffect(false);
  ps.startSpeed = 0.0f;
  ps.simulationSpace = SimulationSpace::World;
  ps.gameObject().SetActive(true);
  ps.Play();
  world.frames.Step();
  ps.transform().SetPosition({2, 0, 0});
  world.frames.Step();
  for (const auto& p : ps.particles()) EXPECT_LE(p.position.x, 1.0f + 1e-4f);  // circle radius 1

  ps.Stop(true);
  ps.simulationSpace = SimulationSpace::Local;
  ps.Play();
  world.frames.Step();
  ps.transform().SetPosition({5, 0, 0});
  world.frames.Step();
  EXPECT_GE(ps.worldBounds().min.x, 4.0f - 0.5f - 1e-4f);  // moved with it (size 1)
}

TEST_F(RenderParticles, GravityPullsDownAndDrawIsOneBatch) {
  ParticleSystem& ps = AddEffect();
  ps.startSpeed = 0.0f;
  ps.shape = ParticleShape::Point;
  ps.gravityModifier = 1.0f;
  ps.colorOverLifetime = true;
  ps.gameObject().SetActive(true);
  world.frames.Step(31);  // 0.5 s of fall after the first frame
  ASSERT_EQ(ps.particleCount(), 12);
  for (const auto& p : ps.particles()) {
    EXPECT_NEAR(p.velocity.y, -ParticleSystem::kGravity * 0.5f, 0.05f);
    EXPECT_LT(p.position.y, -1.0f);
  }
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].vertices.size(), 12u * 4);
  EXPECT_NEAR(device.draws[0].vertices[0].color.a, 0.5f, 0.05f);  // halfway through its life
}

TEST_F(RenderParticles, SameSeedSameParticles) {
  auto run = [] {
    test::RenderWorld w;
    GameObject& o = w.engine.CreateObject("e");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.shape = ParticleShape::Cone;
    w.frames.Step(20);
    std::vector<float> xs;
    for (const auto& p : ps.particles()) xs.push_back(p.position.x);
    return xs;
  };
  const std::vector<float> first = run();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace engine
