/*
 * Checks a menu plant whose head falls when the plant is tapped, is hidden some seconds later and
 * returns to the place where it hung. MakeFlower builds the plant and its kinematic head. A test
 * then stores that head in head_, and OnFrame passes it to life_ on every frame, so the tests can
 * read drops, hides and returns as frame numbers. Frames stepped before head_ is set are not
 * recorded, so it has to be set before the first tap.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/adventure/MMFlowerDrop.h"
#include "tests/game/adventure/MenuDecorationFixture.h"

namespace ZOLT::MARBLE::deco_test {
namespace {

using engine::Rigidbody2D;
using engine::RigidbodyType2D;

constexpr const char* kFlowerEvent = "SceneMenu_ColliderFlower_ClickBtn";

class MMFlowerDropTest : public MenuDecorationFixture {
 protected:
  /// Where the plant stands; its collider is 1 x 2 units about it, the head 1 unit above.
  static constexpr Vec2 kPlant{-2.0f, -1.0f};

  MMFlowerDrop& MakeFlower() {
    engine::GameObject& plant = Make("Flower", kPlant);
    // The plant stays inactive until _rb is set and the head is turned, so the component wakes
    // with its final fields and pose.
    plant.SetActive(false);
    plant.transform().SetLocalAngleZ(-8.0f);  // so world and local values differ
    Box(plant, {1.0f, 2.0f});
    MMFlowerDrop& flower = plant.AddComponent<MMFlowerDrop>();
    engine::GameObject& head = Make("Head", {0.0f, 1.0f}, &plant);
    head.transform().SetLocalAngleZ(20.0f);
    flower._rb = &Body(head, RigidbodyType2D::Kinematic);
    plant.SetActive(true);
    return flower;
  }

  void OnFrame() override {
    if (head_ != nullptr) life_.Observe(*head_, frame());
  }

  Rigidbody2D* head_ = nullptr;
  PieceLife life_;
};

TEST_F(MMFlowerDropTest, ATapDropsTheHeadWhichVanishesAndIsBackWhereItGrew) {
  MMFlowerDrop& flower = MakeFlower();
  head_ = flower._rb;
  const engine::Transform& head = head_->transform();
  const Vec3 grew = head.position();
  const engine::Quat turned = head.rotation();
  Step();

  Tap(kPlant);
  EXPECT_EQ(Logged(kFlowerEvent), 1);
  ASSERT_EQ(life_.drops.size(), 1u);
  Step(30);
  EXPECT_LT(head.position().y, grew.y - 0.5f);  // falling

  // A tap while it falls is counted but drops nothing: it still comes back where it grew.
  Tap(kPlant);
  EXPECT_EQ(Logged(kFlowerEvent), 2);
  StepUntil([&] { return !life_.hides.empty(); });
  EXPECT_EQ(head_->bodyType(), RigidbodyType2D::Kinematic);
  EXPECT_TRUE(Within(Seconds(life_.hides[0] - life_.drops[0]), 4.0, 7.0));
  StepUntil([&] { return !life_.backs.empty(); });
  EXPECT_TRUE(Within(Seconds(life_.backs[0] - life_.hides[0]), 10.0, 20.0));

  // A whole fall and absence lasts at most 7 + 20 = 27 s. Another 30 s would therefore reveal a
  // second cycle started by the tap made during the fall.
  Step(60 * 30);
  EXPECT_EQ(life_.drops.size(), 1u);
  EXPECT_EQ(life_.hides.size(), 1u);
  EXPECT_TRUE(head_->gameObject().activeSelf());
  EXPECT_EQ(head_->bodyType(), RigidbodyType2D::Kinematic);
  EXPECT_EQ(head_->velocity(), Vec2{0.0f});
  EXPECT_NEAR(head.position().x, grew.x, 1e-4f);
  EXPECT_NEAR(head.position().y, grew.y, 1e-4f);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(head.rotation(), turned)), 1.0f, 1e-5f);
  EXPECT_FALSE(flower._IsDown());

  // Back on its stem, it drops again.
  Tap(kPlant);
  EXPECT_EQ(life_.drops.size(), 2u);
  EXPECT_EQ(Logged(kFlowerEvent), 3);
}

TEST_F(MMFlowerDropTest, AFlowerSwitchedOffWhileAwayIsBackWhenSwitchedOn) {
  MMFlowerDrop& flower = MakeFlower();
  head_ = flower._rb;
  const Vec3 grew = head_->transform().position();
  Step();
  Tap(kPlant);
  // 8 s is past the latest hiding at 7 s and before the earliest return at 4 + 10 = 14 s.
  Step(60 * 8);  // hidden by now
  ASSERT_FALSE(head_->gameObject().activeSelf());
  flower.gameObject().SetActive(false);
  flower.gameObject().SetActive(true);
  EXPECT_TRUE(head_->gameObject().activeSelf());
  EXPECT_EQ(head_->bodyType(), RigidbodyType2D::Kinematic);
  EXPECT_NEAR(head_->transform().position().y, grew.y, 1e-4f);
  EXPECT_FALSE(flower._IsDown());
}

}  // namespace
}  // namespace ZOLT::MARBLE::deco_test
