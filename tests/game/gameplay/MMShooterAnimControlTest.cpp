/*
 * Checks that the shooter's animation control starts the right skeleton animation, with the right
 * looping and speed, for each of its operations. The fixture gives one object a skeleton with
 * named animations and then the control, which finds the skeleton itself and puts it on "none" in
 * its first frame. The table test then calls the operations one after another on the same
 * skeleton, so what one leaves behind is there for the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/gameplay/MMShooterAnimControl.h"
#include "tests/engine/EngineTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

class MMShooterAnimControlTest : public ::testing::Test {
 protected:
  MMShooterAnimControlTest() {
    engine::GameObject& character = engine_.CreateObject("Shooter");
    skeleton_ = &character.AddComponent<engine::SkeletonAnimation>();
    std::vector<engine::SkeletonAnimationData> animations;
    // The names must match the control's spelling exactly, spaces and underscores included, since
    // animations are chosen by name.
    for (const char* name :
         {"none", "Ngap", "Nhai", "Thoi_keo", "chop cai gi do an", "thay_di_thay_ve", "idle"}) {
      engine::SkeletonAnimationData a;
      a.name = name;
      a.motion.length = 1.0f;
      animations.push_back(std::move(a));
    }
    skeleton_->SetAnimations(std::move(animations));
    // Starting on something other than "none" makes the later switch visible as the control's own
    // doing.
    skeleton_->SetAnimation("idle", true);
    control_ = &character.AddComponent<MMShooterAnimControl>();
  }

  engine::Engine engine_{engine::Engine::Options{1, TEST_CONTENT_DIR, ""}};
  engine::test::FrameDriver frames_{engine_};
  engine::SkeletonAnimation* skeleton_ = nullptr;
  MMShooterAnimControl* control_ = nullptr;
};

TEST_F(MMShooterAnimControlTest, StartsOnNoneAndEachOperationPlaysItsAnimation) {
  EXPECT_EQ(skeleton_->currentAnimation(), "idle");
  frames_.Step();
  EXPECT_EQ(skeleton_->currentAnimation(), "none");

  // Plain functions, not pointers to members: gcc 12's UBSan misreads a call through a
  // pointer to a member function (an invalid vptr or misaligned access on a sound object).
  using Op = void (*)(MMShooterAnimControl&);
  struct Case {
    Op op;
    const char* animation;
    bool loop;
    float timeScale;
  };
  const Op thayDiThayVe = [](MMShooterAnimControl& a) { a._AnimThayDiThayVe(); };
  // The 3.0 speed operation is placed before several others on purpose: Ngap, Nhai and none must
  // each set the speed back to 1.0 and not inherit it.
  const Case cases[] = {
      {thayDiThayVe, "thay_di_thay_ve", false, 3.0f},
      {[](MMShooterAnimControl& a) { a._AnimNgap(); }, "Ngap", true, 1.0f},
      {thayDiThayVe, "thay_di_thay_ve", false, 3.0f},
      {[](MMShooterAnimControl& a) { a._AnimNhai(); }, "Nhai", true, 1.0f},
      {[](MMShooterAnimControl& a) { a._AnimThoiKeo(); }, "Thoi_keo", true, 1.0f},
      {[](MMShooterAnimControl& a) { a._AnimChopCaiGiDoAn(); }, "chop cai gi do an", true, 1.0f},
      {thayDiThayVe, "thay_di_thay_ve", false, 3.0f},
      {[](MMShooterAnimControl& a) { a._AnimNone(); }, "none", false, 1.0f},
  };
  for (const Case& c : cases) {
    // Ten frames are about 0.17 s at normal speed, or 0.5 s at speed 3, both short of the 1 s
    // length. The track time is thus not already zero when the next operation has to reset it.
    frames_.Step(10);  // leave the previous animation part-way through
    c.op(*control_);
    EXPECT_EQ(skeleton_->currentAnimation(), c.animation);
    EXPECT_EQ(skeleton_->loop(), c.loop) << c.animation;
    EXPECT_FLOAT_EQ(skeleton_->timeScale(), c.timeScale) << c.animation;
    EXPECT_DOUBLE_EQ(skeleton_->trackTime(), 0.0) << c.animation << " starts from its beginning";
  }
}

TEST(MMShooterAnimControlNoCharacter, OperationsWithoutACharacterDoNothing) {
  engine::Engine engine(engine::Engine::Options{1, TEST_CONTENT_DIR, ""});
  auto& control = engine.CreateObject("Shooter").AddComponent<MMShooterAnimControl>();
  // One frame lets the control look for a skeleton and find none before the operations are called.
  engine::test::FrameDriver(engine).Step();
  control._AnimNgap();
  control._AnimThayDiThayVe();
  EXPECT_EQ(control.skeletonAnimation, nullptr);
}

}  // namespace
}  // namespace ZOLT::MARBLE
