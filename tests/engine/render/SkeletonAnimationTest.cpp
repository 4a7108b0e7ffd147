/*
 * Plays sprite-frame and keyed animations on a SkeletonAnimation and checks what is shown, when
 * passes complete and what follows them. The fixture puts the component beside a SpriteRenderer,
 * gives it two animations at 10 fps and steps the engine at 60 frames a second. Completed names
 * collect in a list through the completion callback. The last test builds its own object from
 * template data instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/EngineTestUtil.h"

namespace engine {
namespace {

// Cuts one white strip into 4x4 sprites that share its image: a count of 3 gives a 12x4 image with
// cells at x 0, 4 and 8. The pixels are all alike, so tests tell frames apart by sprite pointer.
std::vector<std::shared_ptr<Sprite>> Frames(int count) {
  auto image = std::make_shared<Image>();
  image->width = 4 * count;
  image->height = 4;
  image->rgba.assign(static_cast<std::size_t>(image->width) * 4 * 4, 255);
  std::vector<std::shared_ptr<Sprite>> out;
  for (int i = 0; i < count; ++i)
    out.push_back(Sprite::FromImage(image, PixelRect{4 * i, 0, 4, 4}));
  return out;
}

// Looping is not part of the data; it is chosen when the animation is set or queued.
SkeletonAnimationData FrameAnimation(std::string name, std::vector<std::shared_ptr<Sprite>> frames,
                                     float fps) {
  SkeletonAnimationData a;
  a.name = std::move(name);
  a.frames = std::move(frames);
  a.fps = fps;
  return a;
}

class SkeletonAnimationTest : public ::testing::Test {
 protected:
  SkeletonAnimationTest() {
    GameObject& o = engine_.CreateObject("Shooter");
    renderer_ = &o.AddComponent<SpriteRenderer>();
    skeleton_ = &o.AddComponent<SkeletonAnimation>();
    skeleton_->SetAnimations(
        {FrameAnimation("idle", idle_, 10.0f), FrameAnimation("eat", eat_, 10.0f)});
    skeleton_->OnComplete([this](const std::string& name) { completed_.push_back(name); });
    // Taking that empty frame here means each later Step adds its full time.
    frames_.Step();  // the first frame has no time
  }
  // Rounds to whole frames of 1/60 s, so 0.05 s is 3 frames and 0.35 s is 21.
  void Step(double seconds) { frames_.Step(static_cast<int>(std::lround(seconds * 60.0))); }
  // Gives -1 when the renderer shows something other than an idle frame, such as one of the eat
  // sprites.
  int ShownIdle() const {
    for (std::size_t i = 0; i < idle_.size(); ++i) {
      if (renderer_->sprite() == idle_[i]) return static_cast<int>(i);
    }
    return -1;
  }

  // Members are built in this order: the driver needs the engine, and the constructor body needs
  // both sprite lists.
  Engine engine_{Engine::Options{5, TEST_CONTENT_DIR, ""}};
  test::FrameDriver frames_{engine_};
  std::vector<std::shared_ptr<Sprite>> idle_ = Frames(4);  // 0.4 s at 10 fps
  std::vector<std::shared_ptr<Sprite>> eat_ = Frames(3);   // 0.3 s
  SpriteRenderer* renderer_ = nullptr;
  SkeletonAnimation* skeleton_ = nullptr;
  std::vector<std::string> completed_;
};

TEST_F(SkeletonAnimationTest, FramesFollowTheFrameRateAndLoop) {
  ASSERT_TRUE(skeleton_->SetAnimation("idle", true));
  EXPECT_EQ(ShownIdle(), 0) << "the first frame shows at once";
  // The checks sample the middle of a frame (0.05, 0.15, 0.35 s), so rounding at a frame boundary
  // cannot change the answer.
  Step(0.05);
  EXPECT_EQ(ShownIdle(), 0);
  Step(0.1);
  EXPECT_EQ(ShownIdle(), 1);
  Step(0.2);
  EXPECT_EQ(ShownIdle(), 3);
  Step(0.1);  // 0.45 s: second pass
  EXPECT_EQ(ShownIdle(), 0);
  // A looping animation reports completion at the end of a pass too, and then carries on.
  EXPECT_EQ(completed_, std::vector<std::string>{"idle"});
  EXPECT_EQ(skeleton_->currentAnimation(), "idle");
}

TEST_F(SkeletonAnimationTest, OneShotCompletesOnceAndHoldsItsLastFrame) {
  skeleton_->SetAnimation("eat", false);
  // Runs well past the 0.3 s length, so a repeated completion would show up in the list.
  Step(1.0);
  EXPECT_EQ(completed_, std::vector<std::string>{"eat"});
  EXPECT_EQ(renderer_->sprite(), eat_.back());
  EXPECT_EQ(skeleton_->frameIndex(), 2);
}

TEST_F(SkeletonAnimationTest, QueuedAnimationFollowsWhenThePassEnds) {
  skeleton_->SetAnimation("eat", false);
  skeleton_->AddAnimation("idle", true);
  Step(0.25);
  EXPECT_EQ(skeleton_->currentAnimation(), "eat");
  Step(0.1);  // 0.35 s: eat ended at 0.3, idle is 0.05 s in
  EXPECT_EQ(skeleton_->currentAnimation(), "idle");
  EXPECT_EQ(ShownIdle(), 0);
  // The time left over when eat ends is carried into idle: 0.35 - 0.3 = 0.05 s.
  EXPECT_NEAR(skeleton_->trackTime(), 0.05, 1e-6);
  EXPECT_EQ(completed_, std::vector<std::string>{"eat"});

  // A completion handler may start the next animation itself.
  skeleton_->OnComplete([this](const std::string& name) {
    // This switches animation from inside the completion call. The name check keeps idle's own
    // completions from restarting it.
    if (name == "eat") skeleton_->SetAnimation("idle", true);
  });
  skeleton_->SetAnimation("eat", false);
  Step(0.35);
  EXPECT_EQ(skeleton_->currentAnimation(), "idle");
  // An unknown name is refused and leaves the current animation playing.
  EXPECT_FALSE(skeleton_->SetAnimation("swap", false));
  EXPECT_EQ(skeleton_->currentAnimation(), "idle");
}

TEST_F(SkeletonAnimationTest, TimeScaleSpeedsUpAndFreezes) {
  skeleton_->SetAnimation("idle", true);
  skeleton_->SetTimeScale(2.0f);
  // 7.5 frames round up to 8, which at double speed is about 0.27 s of animation, still within the
  // third frame.
  Step(0.125);  // 0.25 s of animation
  EXPECT_EQ(ShownIdle(), 2);
  skeleton_->SetTimeScale(0.0f);
  Step(1.0);
  EXPECT_EQ(ShownIdle(), 2);
  EXPECT_TRUE(completed_.empty());
}

TEST_F(SkeletonAnimationTest, KeyedPartsFromTemplateData) {
  // Each key is a time and a value, and paths are relative to the object that holds the component.
  // There are no sprite frames here, hence the frame index of -1.
  const nlohmann::json doc = R"({ "objects": [ { "name": "Boss",
      "components": [ { "type": "SkeletonAnimation", "animation": "roar", "loop": false,
        "animations": [ { "name": "roar", "tracks": [
            { "path": "Jaw", "property": "rotation", "keys": [[0, 0], [0.5, -30]] },
            { "path": "Body/Arm", "property": "position", "keys": [[0, [0, 0]], [0.5, [1, 2]]] } ] } ] } ],
      "children": [ { "name": "Jaw" }, { "name": "Body", "children": [ { "name": "Arm" } ] } ] } ] })"_json;
  GameObject* boss = engine_.Instantiate(Template("Boss", doc));
  ASSERT_NE(boss, nullptr);
  auto& skeleton = *boss->GetComponent<SkeletonAnimation>();
  EXPECT_EQ(skeleton.currentAnimation(), "roar");
  EXPECT_EQ(skeleton.frameIndex(), -1);
  Step(0.25);
  // Halfway from 0 to -30 is -15 degrees, which reads back as 345.
  EXPECT_NEAR(boss->transform().Find("Jaw")->localEulerAngles().z, 345.0f, 1e-2f);
  EXPECT_NEAR(boss->transform().Find("Body/Arm")->localPosition().y, 1.0f, 1e-4f);
  Step(1.0);
  // Without looping, the parts hold their last key once the time runs past it.
  EXPECT_NEAR(boss->transform().Find("Body/Arm")->localPosition().x, 1.0f, 1e-4f);

  const nlohmann::json bad = R"({ "objects": [ { "name": "B", "components": [
      { "type": "SkeletonAnimation", "animation": "nope", "animations": [] } ] } ] })"_json;
  // Naming a start animation that is not in the list fails the whole instantiation.
  EXPECT_EQ(engine_.Instantiate(Template("Bad", bad)), nullptr);
}

}  // namespace
}  // namespace engine
