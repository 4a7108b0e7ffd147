#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

// Counts the visibility calls its object gets; optionally deactivates it on leaving the view,
// the way pooled shots go back to their pool.
class VisibilityProbe final : public Component {
 public:
  void OnBecameVisible() override { ++visible; }
  void OnBecameInvisible() override {
    ++invisible;
    if (deactivateOnInvisible) gameObject().SetActive(false);
  }
  int visible = 0;
  int invisible = 0;
  bool deactivateOnInvisible = false;
};

class RenderVisibility : public ::testing::Test {
 protected:
  // Headless: no device, the pass runs anyway.
  test::RenderWorld world{nullptr};
};

TEST_F(RenderVisibility, FiresOnceWhenLeavingAndOnceWhenComingBack) {
  SpriteRenderer& shot = world.AddSprite("shot", {0, 0, 0});
  auto& probe = shot.gameObject().AddComponent<VisibilityProbe>();
  world.frames.Step();
  EXPECT_EQ(probe.visible, 1);
  EXPECT_TRUE(shot.isVisible());

  for (int i = 0; i < 40; ++i) {  // up past the top edge (y 5) and well beyond
    shot.transform().SetPosition({0, 0.25f * static_cast<float>(i), 0});
    world.frames.Step();
  }
  EXPECT_EQ(probe.invisible, 1);
  EXPECT_FALSE(shot.isVisible());

  shot.transform().SetPosition({0, 5.4f, 0});  // its lower half is in view again
  world.frames.Step(3);
  EXPECT_EQ(probe.visible, 2);
  EXPECT_EQ(probe.invisible, 1);
}

TEST_F(RenderVisibility, RunsWithDrawingDisabledAndWithoutCameras) {
  world.system.SetDrawingEnabled(false);
  SpriteRenderer& s = world.AddSprite("s", {0, 0, 0});
  auto& probe = s.gameObject().AddComponent<VisibilityProbe>();
  world.frames.Step();
  EXPECT_EQ(probe.visible, 1);
  world.camera->gameObject().SetActive(false);  // no camera sees anything
  world.frames.Step();
  EXPECT_EQ(probe.invisible, 1);
}

TEST_F(RenderVisibility, InactiveObjectsGetNoCalls) {
  SpriteRenderer& s = world.AddSprite("pooled", {0, 0, 0});
  auto& probe = s.gameObject().AddComponent<VisibilityProbe>();
  world.frames.Step();
  ASSERT_EQ(probe.visible, 1);

  s.gameObject().SetActive(false);
  s.transform().SetPosition({0, 50, 0});
  world.frames.Step(3);
  EXPECT_EQ(probe.invisible, 0);

  // Back from the pool off-screen: it was never seen in this life, so nothing fires.
  s.gameObject().SetActive(true);
  world.frames.Step(2);
  EXPECT_EQ(probe.invisible, 0);
  EXPECT_EQ(probe.visible, 1);

  s.transform().SetPosition({0, 0, 0});
  world.frames.Step();
  EXPECT_EQ(probe.visible, 2);
}

TEST_F(RenderVisibility, CallbackMayDeactivateItsObject) {
  SpriteRenderer& a = world.AddSprite("a", {0, 0, 0});
  auto& probeA = a.gameObject().AddComponent<VisibilityProbe>();
  auto& otherA = a.gameObject().AddComponent<VisibilityProbe>();
  probeA.deactivateOnInvisible = true;
  SpriteRenderer& b = world.AddSprite("b", {0, 0, 0});
  auto& probeB = b.gameObject().AddComponent<VisibilityProbe>();
  world.frames.Step();

  a.transform().SetPosition({20, 0, 0});
  b.transform().SetPosition({-20, 0, 0});
  world.frames.Step();
  EXPECT_EQ(probeA.invisible, 1);
  EXPECT_EQ(otherA.invisible, 0);  // its object went inactive before its turn
  EXPECT_FALSE(a.gameObject().activeSelf());
  EXPECT_EQ(probeB.invisible, 1);
  world.frames.Step(2);
  EXPECT_EQ(probeA.invisible, 1);
}

}  // namespace
}  // namespace engine
