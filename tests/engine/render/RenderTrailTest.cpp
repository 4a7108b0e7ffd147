#include <gtest/gtest.h>

#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

TEST(RenderTrail, LengthIsBoundedByTime) {
  test::RecordingDevice device;
  test::RenderWorld world{&device};
  GameObject& o = world.engine.CreateObject("marble");
  auto& trail = o.AddComponent<TrailRenderer>();
  trail.SetTime(0.5f);
  trail.SetMinVertexDistance(0.05f);
  for (int i = 0; i < 180; ++i) {  // 3 s at 0.1 units a frame
    o.transform().SetPosition({-2.0f + 0.02f * static_cast<float>(i), 0, 0});
    world.frames.Step();
    ASSERT_LE(trail.oldestAge(), 0.5 + 1e-9);
  }
  // 0.5 s of 60 frames at 0.02 units a frame is 31 frames of points; a point at least every
  // 0.05 units keeps every third frame at most.
  EXPECT_GE(trail.positionCount(), 10);
  EXPECT_LE(trail.positionCount(), 16);
  const float tailX = trail.GetPosition(0).x;
  EXPECT_NEAR(o.transform().position().x - tailX, 0.6f, 0.07f);

  ASSERT_EQ(device.draws.size(), 1u);
  const auto& verts = device.draws[0].vertices;
  ASSERT_GE(verts.size(), 4u);
  EXPECT_LT(verts.front().color.a, 0.2f);  // the tail fades out
  EXPECT_NEAR(verts.back().color.a, 1.0f, 1e-3);

  // Not emitting: the points run out.
  trail.SetEmitting(false);
  world.frames.Step(40);
  EXPECT_EQ(trail.positionCount(), 0);
}

TEST(RenderTrail, StandingStillKeepsOnePointAndEnablingClears) {
  test::RenderWorld world;
  GameObject& o = world.engine.CreateObject("still");
  auto& trail = o.AddComponent<TrailRenderer>();
  world.frames.Step(30);
  EXPECT_EQ(trail.positionCount(), 1);
  o.transform().SetPosition({1, 0, 0});
  world.frames.Step();
  EXPECT_EQ(trail.positionCount(), 2);
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(trail.positionCount(), 0);
}

}  // namespace
}  // namespace engine
