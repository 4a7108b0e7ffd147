#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/adventure/MMThornDrop.h"
#include "tests/game/adventure/MenuDecorationFixture.h"

namespace ZOLT::MARBLE::deco_test {
namespace {

using engine::Rigidbody2D;
using engine::RigidbodyType2D;

constexpr const char* kTreeEvent = "SceneMenu_ColliderTree_ClickBtn";

class MMThornDropTest : public MenuDecorationFixture {
 protected:
  /// Where the tree stands; its collider is 2 x 3 units about it.
  static constexpr Vec2 kTree{1.0f, 1.0f};

  /// A tree with groups of `sizes` thorns (left 1, right 1, left 2, right 2), each thorn a
  /// kinematic body hanging at its own place and angle; woken after its fields are set.
  MMThornDrop& MakeTree(std::vector<int> sizes) {
    engine::GameObject& tree = Make("Tree", kTree);
    tree.SetActive(false);
    Box(tree, {2.0f, 3.0f});
    MMThornDrop& drop = tree.AddComponent<MMThornDrop>();
    std::vector<Rigidbody2D*>* groups[] = {&drop._thornLeft1, &drop._thornRight1, &drop._thornLeft2,
                                           &drop._thornRight2};
    for (std::size_t g = 0; g < 4; ++g) {
      for (int i = 0; i < sizes[g]; ++i) {
        engine::GameObject& thorn =
            Make("Thorn" + std::to_string(g) + std::to_string(i),
                 {0.3f * static_cast<float>(i) - 0.6f, 0.5f * static_cast<float>(g)}, &tree);
        thorn.transform().SetLocalAngleZ(10.0f * static_cast<float>(g * 4 + i));
        Rigidbody2D& body = Body(thorn, RigidbodyType2D::Kinematic);
        groups[g]->push_back(&body);
        lives_.try_emplace(&body);
      }
    }
    tree.SetActive(true);
    return drop;
  }

  void OnFrame() override {
    for (auto& [body, life] : lives_) life.Observe(*body, frame());
  }

  static bool Dynamic(const Rigidbody2D* body) {
    return body->bodyType() == RigidbodyType2D::Dynamic;
  }
  static int CountDynamic(const std::vector<Rigidbody2D*>& group) {
    return static_cast<int>(std::count_if(group.begin(), group.end(), Dynamic));
  }

  /// Checks that `body` hangs where and as it was recorded, still.
  static void ExpectHanging(const MMThornDrop& drop, const Rigidbody2D& body, bool orDown = false) {
    if (orDown && drop._IsDown(&body)) return;
    EXPECT_TRUE(body.gameObject().activeSelf());
    EXPECT_EQ(body.bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(body.velocity(), Vec2{0.0f});
    const engine::Transform& t = body.transform();
    const Vec3 at = drop._dicPositions.at(&body);
    EXPECT_NEAR(t.localPosition().x, at.x, 1e-4f);
    EXPECT_NEAR(t.localPosition().y, at.y, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), drop._dicRotations.at(&body))), 1.0f, 1e-5f);
  }

  std::map<const Rigidbody2D*, PieceLife> lives_;
};

TEST_F(MMThornDropTest, RecordsEachThornsPlaceOnceEvenWhenItIsInTwoGroups) {
  MMThornDrop& drop = MakeTree({2, 1, 1, 0});
  EXPECT_EQ(drop._dicPositions.size(), 4u);
  Rigidbody2D* shared = drop._thornLeft1[0];
  const Vec3 recorded = drop._dicPositions.at(shared);

  // Awake again with the thorn moved and listed twice: its first place is kept.
  drop._thornRight1.push_back(shared);
  shared->transform().SetLocalPosition({4.0f, 4.0f, 0.0f});
  drop.Awake();
  EXPECT_EQ(drop._dicPositions.size(), 4u);
  EXPECT_EQ(drop._dicPositions.at(shared), recorded);
}

TEST_F(MMThornDropTest, FourTapsDropLeftThenRightThenSecondLeftThenNothingAndEachIsLogged) {
  MMThornDrop& drop = MakeTree({2, 3, 1, 0});
  Step();
  struct Case {
    int index;                 // `_index` after the tap
    std::vector<int> dynamic;  // thorns falling in left 1, right 1, left 2
  };
  const std::vector<Case> cases = {
      {1, {2, 0, 0}},
      {2, {2, 3, 0}},
      {3, {2, 3, 1}},
      {0, {2, 3, 1}},  // the fourth tap drops nothing
  };
  int taps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Tap(kTree + Vec2{0.5f, -1.0f});  // anywhere on the tree's collider
    ++taps;
    EXPECT_EQ(drop._index, c.index);
    EXPECT_EQ(CountDynamic(drop._thornLeft1), c.dynamic[0]);
    EXPECT_EQ(CountDynamic(drop._thornRight1), c.dynamic[1]);
    EXPECT_EQ(CountDynamic(drop._thornLeft2), c.dynamic[2]);
    EXPECT_EQ(Logged(kTreeEvent), taps);
  }

  // A tap beside the tree is no tap on it.
  Tap(kTree + Vec2{3.0f, 0.0f});
  EXPECT_EQ(drop._index, 0);
  EXPECT_EQ(Logged(kTreeEvent), taps);

  // Dropped thorns fall under gravity.
  const float before = drop._thornLeft1[0]->transform().position().y;
  Step(30);
  EXPECT_LT(drop._thornLeft1[0]->transform().position().y, before - 0.5f);
}

TEST_F(MMThornDropTest, ShedsTheSecondRightGroupOneByOneAndEachThornGrowsBackInPlace) {
  MMThornDrop& drop = MakeTree({1, 1, 1, 3});
  Step(60 * 300);

  // Thorn after thorn, the first at once on waking, 1 to 5 s apart.
  std::vector<std::pair<int, int>> drops;  // frame, thorn
  for (int i = 0; i < 3; ++i) {
    for (int f : lives_.at(drop._thornRight2[static_cast<std::size_t>(i)]).drops) {
      drops.push_back({f, i});
    }
  }
  std::sort(drops.begin(), drops.end());
  ASSERT_GE(drops.size(), 12u);
  EXPECT_EQ(drops[0], (std::pair<int, int>{1, 0}));
  EXPECT_EQ(drops[1].second, 1);
  EXPECT_EQ(drops[2].second, 2);
  for (std::size_t k = 1; k < drops.size(); ++k) {
    SCOPED_TRACE(k);
    const double gap = Seconds(drops[k].first - drops[k - 1].first);
    if (k < 3) {
      EXPECT_TRUE(Within(gap, 1.0, 5.0));
    } else {
      EXPECT_GE(gap, 1.0 - 1.0 / 60.0);  // never two in one wait
    }
  }

  // Each drop: in view 4 to 8 s, away 15 to 25 s, back where it hung; then the shedding,
  // having started over, takes it again within one round of the group (3 waits).
  std::vector<double> inView;
  for (Rigidbody2D* thorn : drop._thornRight2) {
    const PieceLife& life = lives_.at(thorn);
    ASSERT_GE(life.backs.size(), 3u);
    for (std::size_t k = 0; k < life.backs.size(); ++k) {
      SCOPED_TRACE(k);
      ASSERT_LT(k, life.hides.size());
      inView.push_back(Seconds(life.hides[k] - life.drops[k]));
      EXPECT_TRUE(Within(inView.back(), 4.0, 8.0));
      EXPECT_TRUE(Within(Seconds(life.backs[k] - life.hides[k]), 15.0, 25.0));
      if (k + 1 < life.drops.size()) {
        EXPECT_GT(life.drops[k + 1], life.backs[k]);
        EXPECT_LE(Seconds(life.drops[k + 1] - life.backs[k]), 15.0 + 1.0 / 60.0);
      }
    }
    ExpectHanging(drop, *thorn, /*orDown=*/true);
  }
  const auto [shortest, longest] = std::minmax_element(inView.begin(), inView.end());
  EXPECT_GT(*longest - *shortest, 2.0);  // the times are drawn, not fixed

  // The taps' groups are left alone.
  for (const auto* group : {&drop._thornLeft1, &drop._thornRight1, &drop._thornLeft2}) {
    EXPECT_TRUE(lives_.at(group->front()).drops.empty());
  }
}

TEST_F(MMThornDropTest, AThornIsHiddenWithPhysicsOffAndBackStillAtItsRecordedPlace) {
  MMThornDrop& drop = MakeTree({1, 0, 0, 0});
  Rigidbody2D* thorn = drop._thornLeft1[0];
  Step();
  Tap(kTree);
  const PieceLife& life = lives_.at(thorn);
  StepUntil([&] { return !life.hides.empty(); });
  EXPECT_EQ(thorn->bodyType(), RigidbodyType2D::Kinematic);
  EXPECT_FALSE(drop._dicPositions.at(thorn) == thorn->transform().localPosition());  // it fell
  StepUntil([&] { return !life.backs.empty(); });
  ExpectHanging(drop, *thorn);
  Step(60);
  ExpectHanging(drop, *thorn);  // and stays there
  EXPECT_FALSE(drop._IsDown(thorn));
}

TEST_F(MMThornDropTest, AnEmptySecondRightGroupLeavesTheSheddingIdleInsteadOfLoopingForEver) {
  struct Case {
    const char* what;
    std::vector<Rigidbody2D*> right2;
  };
  const std::vector<Case> cases = {{"no thorns", {}}, {"only unset thorns", {nullptr, nullptr}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lives_.clear();
    MMThornDrop& drop = MakeTree({1, 0, 0, 0});
    drop.gameObject().SetActive(false);
    drop._thornRight2 = c.right2;
    drop.gameObject().SetActive(true);  // the shedding starts here, and must come back
    Step(60 * 30);
    EXPECT_TRUE(lives_.at(drop._thornLeft1[0]).drops.empty());
    EXPECT_EQ(engine_.sequences().count(), 0u);  // nothing waiting either
    Tap(kTree);                                  // the tree still answers taps
    EXPECT_EQ(drop._thornLeft1[0]->bodyType(), RigidbodyType2D::Dynamic);
    drop.gameObject().SetActive(false);
  }
}

TEST_F(MMThornDropTest, AThornDroppedAgainWhileItIsDownStartsNoSecondRegrowth) {
  struct Case {
    const char* what;
    double againAfter;  // seconds after the first drop
  };
  const std::vector<Case> cases = {{"while falling", 1.0}, {"while away", 10.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lives_.clear();
    MMThornDrop& drop = MakeTree({2, 1, 1, 0});
    Step();
    Tap(kTree);  // left 1 drops
    Step(static_cast<int>(c.againAfter * 60));
    for (int i = 0; i < 4; ++i) Tap(kTree);  // right 1, left 2, nothing, left 1 again
    EXPECT_EQ(drop._index, 1);
    Step(60 * 60);
    for (Rigidbody2D* thorn : drop._thornLeft1) {
      const PieceLife& life = lives_.at(thorn);
      EXPECT_EQ(life.drops.size(), 1u);
      EXPECT_EQ(life.hides.size(), 1u);
      EXPECT_EQ(life.backs.size(), 1u);
      ExpectHanging(drop, *thorn);
    }
    drop.gameObject().SetActive(false);
  }
}

TEST_F(MMThornDropTest, SwitchedOffAndOnAgainTheTreePutsBackThornsThatWereDown) {
  MMThornDrop& drop = MakeTree({1, 0, 0, 1});
  Rigidbody2D* tapped = drop._thornLeft1[0];
  Rigidbody2D* shed = drop._thornRight2[0];
  Step();
  Tap(kTree);
  Step(60 * 6);  // both down: falling or away
  ASSERT_TRUE(drop._IsDown(tapped));
  ASSERT_TRUE(drop._IsDown(shed));

  drop.SetEnabled(false);  // a disabled component's sequences would otherwise go on
  Step();
  EXPECT_EQ(engine_.sequences().count(), 0u);
  drop.SetEnabled(true);
  ExpectHanging(drop, *tapped);
  EXPECT_FALSE(drop._IsDown(tapped));
  EXPECT_TRUE(Dynamic(shed));  // put back, then shed again at once by the new shedding
  Step();
  EXPECT_EQ(engine_.sequences().count(), 2u);  // one shedding and the shed thorn's regrowth

  for (int i = 0; i < 4; ++i) Tap(kTree);  // round to left 1 again
  EXPECT_TRUE(Dynamic(tapped));
}

}  // namespace
}  // namespace ZOLT::MARBLE::deco_test
