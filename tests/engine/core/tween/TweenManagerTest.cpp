#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/tween/PathTween.h"
#include "engine/core/tween/TweenManager.h"
#include "engine/core/tween/ValueTween.h"

namespace engine {
namespace {

class TweenManagerTest : public ::testing::Test {
 protected:
  // A linear 0 -> 1 tween over `duration` that counts how often it applied a value.
  ValueTween<float>& Counted(int& applied, double duration = 1.0) {
    auto& t =
        tweens_.Add<ValueTween<float>>(0.0f, 1.0f, duration, [&applied](float) { ++applied; });
    t.SetEase(Ease::Linear);
    return t;
  }

  TweenManager tweens_;
  int a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(TweenManagerTest, FindKillAndKillTarget) {
  const int ownerA = 0, ownerB = 0;
  auto& first = Counted(a_).SetId(5).SetTarget(&ownerA);
  auto& second = Counted(b_).SetId(5).SetTarget(&ownerB);
  auto& third = Counted(c_).SetId(7).SetTarget(&ownerA);
  Counted(c_);  // no id: -1 finds nothing
  EXPECT_EQ(tweens_.Find(5), &first);
  EXPECT_EQ(tweens_.Find<PathTween>(5), nullptr);
  EXPECT_EQ(tweens_.Find<ValueTween<float>>(7), &third);
  EXPECT_EQ(tweens_.Find(-1), nullptr);
  EXPECT_EQ(tweens_.Count(), 4u);

  first.Kill();
  EXPECT_EQ(tweens_.Find(5), &second);  // at once, before any Update
  EXPECT_TRUE(tweens_.IsTweening(&ownerA));
  EXPECT_EQ(tweens_.KillTarget(&ownerA), 1);
  EXPECT_FALSE(tweens_.IsTweening(&ownerA));
  EXPECT_EQ(tweens_.Kill(5), 1);
  EXPECT_EQ(tweens_.Find(5), nullptr);
  EXPECT_EQ(tweens_.Kill(5), 0);
  EXPECT_EQ(tweens_.KillTarget(nullptr), 0);
  EXPECT_EQ(tweens_.Count(), 1u);

  tweens_.Update(0.1, 0.1);
  EXPECT_EQ(a_ + b_, 0);  // killed ones never stepped
  EXPECT_EQ(c_, 1);
  EXPECT_EQ(tweens_.KillAll(), 1);
  EXPECT_EQ(tweens_.Count(), 0u);
}

TEST_F(TweenManagerTest, CallbacksMayKillAndCreateTweensDuringUpdate) {
  std::vector<std::string> log;
  ValueTween<float>* created = nullptr;
  auto& first = Counted(a_, 0.2);
  auto& later = Counted(b_);
  first.SetId(1).OnUpdate([&] {
    if (created) return;
    later.Kill();  // stepped after this one: must not apply any more
    created = &Counted(c_);
    log.push_back("created");
  });
  // On completion the motion is replaced by a new one with the same id.
  first.OnComplete([&] { tweens_.Add<ValueTween<float>>(0.0f, 1.0f, 1.0, nullptr).SetId(1); });

  tweens_.Update(0.1, 0.1);
  EXPECT_EQ(b_, 0);
  EXPECT_EQ(c_, 0);  // created during the step: first stepped by the next Update
  EXPECT_EQ(tweens_.Count(), 2u);
  tweens_.Update(0.1, 0.1);
  EXPECT_EQ(c_, 1);
  Tween* replacement = tweens_.Find(1);
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(replacement->duration(), 1.0);
  EXPECT_EQ(replacement->elapsed(), 0.0);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(TweenManagerTest, KillAllFromACallbackStopsTheRestOfTheStep) {
  auto& first = Counted(a_);
  Counted(b_);
  Counted(c_);
  int kills = 0;
  first.OnUpdate([&] { tweens_.KillAll(); });
  first.OnKill([&] { ++kills; });
  tweens_.Update(0.1, 0.1);
  EXPECT_EQ(a_, 1);
  EXPECT_EQ(b_ + c_, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(tweens_.Count(), 0u);
}

TEST_F(TweenManagerTest, UnscaledTweensIgnoreTheGameTimeScale) {
  auto& game = Counted(a_);
  auto& ui = Counted(b_);
  ui.SetUpdate(true);
  tweens_.Update(0.0, 0.25);  // the game is paused
  EXPECT_EQ(game.elapsed(), 0.0);
  EXPECT_EQ(ui.elapsed(), 0.25);
  tweens_.Update(0.5, 0.125);
  EXPECT_EQ(game.elapsed(), 0.5);
  EXPECT_EQ(ui.elapsed(), 0.375);
}

}  // namespace
}  // namespace engine
