#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/data/MMResouces.h"

namespace ZOLT::MARBLE {
namespace {

// The kept copy is remembered, not searched for: what is remembered must not outlive its
// object, a second copy, or the engine it belongs to.
TEST(MMResoucesTest, InstanceIsTheKeptCopyOfTheCurrentEngineAndNothingOnceItIsGone) {
  {
    engine::Engine engine(engine::Engine::Options{1, TEST_CONTENT_DIR, ""});
    EXPECT_EQ(MMResouces::Instance(), nullptr);
    auto& kept = engine.CreateObject("Resources").AddComponent<MMResouces>();
    engine::GameObject& second = engine.CreateObject("Resources");
    second.AddComponent<MMResouces>();  // removes itself: the first is kept
    EXPECT_EQ(MMResouces::Instance(), &kept);
    engine.DestroyImmediate(kept.gameObject());
    EXPECT_NE(MMResouces::Instance(), &kept);
    engine.DestroyImmediate(second);
    EXPECT_EQ(MMResouces::Instance(), nullptr);
  }
  engine::Engine engine(engine::Engine::Options{1, TEST_CONTENT_DIR, ""});
  EXPECT_EQ(MMResouces::Instance(), nullptr);  // nothing left from the engine before
  auto& fresh = engine.CreateObject("Resources").AddComponent<MMResouces>();
  EXPECT_EQ(MMResouces::Instance(), &fresh);
}

}  // namespace
}  // namespace ZOLT::MARBLE
