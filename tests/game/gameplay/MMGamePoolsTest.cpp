// The controller's pools: marbles that left play and labels whose time is up are handed out
// again, and one from a pool must be indistinguishable from a new copy of its template.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/effects/MMShaderMarble.h"
#include "game/gameplay/MMColorTextScore.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game_test {
namespace {

using C = UIColor;
using M = MARMarbleColor;

TEST(MMMarblePool, AnExplodedMarbleComesBackLikeANewOne) {
  GameFixture game({{C::BLUE, C::YELLOW, C::RED, C::RED, C::GREEN, C::YELLOW, C::BLUE}});
  MMMablesController& c = game.Play();
  game.Freeze(0);
  MMMarble* dirty = game.At(0, 2);
  const std::vector<MMMarble*> group = {dirty, game.At(0, 3)};
  // What play leaves on a marble besides its track state: a draw order a bridge or the
  // shooter gave it, a hidden sprite (an insertion under way), a running material effect.
  auto* sprite = dirty->gameObject().GetComponent<engine::SpriteRenderer>();
  sprite->SetSortingOrder(150);
  sprite->SetSortingLayerName("GameLayer");
  sprite->SetEnabled(false);
  dirty->_isLightGift = true;
  dirty->gameObject().GetComponent<MMShaderMarble>()->FadeAmount();
  game.Step(3);
  ASSERT_GT(sprite->material().GetFloat(MMShaderMarble::kFadeAmount), 0.0f);

  MMMarble& shot = game.ShootAt(M::Red, 0, 2, 0.5f);
  ASSERT_EQ(game.Colors(0), (std::vector<M>{M::Blue, M::Yellow, M::Green, M::Yellow, M::Blue}));
  game.Step();

  // The pool hands out the marbles that left play last first: the group, the shot, and the
  // shooter's next marble, thrown away once no red was left on the track.
  std::vector<MMMarble*> out;
  for (int i = 0; i < 4; ++i) {
    out.push_back(c.InitOneMarbles({1.0f, 2.0f, 0.0f}, &c.Shooter->transform(), M::Green));
  }
  for (MMMarble* m : group) EXPECT_NE(std::find(out.begin(), out.end(), m), out.end());
  EXPECT_NE(std::find(out.begin(), out.end(), &shot), out.end());

  game.Step();  // the Start a new marble gets
  MMMarble& m = *dirty;
  EXPECT_TRUE(m.gameObject().activeSelf());
  EXPECT_EQ(m.gameObject().tag(), "Shooter");
  EXPECT_EQ(m.transform().parent(), &c.Shooter->transform());
  EXPECT_NEAR(glm::distance(m.transform().position(), engine::Vec3(1.0f, 2.0f, 0.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(m.transform().lossyScale().x, MMMarble::kTrackScale, 1e-5f);
  EXPECT_EQ(m.Data().ColorIndex(), M::Green);
  EXPECT_EQ(m.Index, m.Data().Index());
  EXPECT_EQ(m.State(), MARBLE_STATE::WAIT);
  EXPECT_EQ(m.Motion(), nullptr);
  EXPECT_EQ(m.Foward, nullptr);
  EXPECT_EQ(m.Behind, nullptr);
  EXPECT_EQ(m.UIFoward(), nullptr);
  EXPECT_EQ(m.UIBehind(), nullptr);
  EXPECT_FALSE(m.isTail);
  EXPECT_FALSE(m.isFly);
  EXPECT_FALSE(m._isLightGift);
  EXPECT_EQ(m.Paths, c.TrackTable(0));
  EXPECT_TRUE(sprite->enabled());
  EXPECT_EQ(sprite->sortingLayerName(), "Default");
  EXPECT_EQ(sprite->sortingOrder(), 0);
  // The material's Start ran again: no effect left over, one shine under way.
  EXPECT_FLOAT_EQ(sprite->material().GetFloat(MMShaderMarble::kFadeAmount, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(sprite->material().GetFloat(MMShaderMarble::kShineGlow),
                  MMShaderMarble::kShineGlowValue);

  // Once the pool is empty the template is copied again.
  std::vector<MMMarble*> more;
  for (int i = 0; i < 40; ++i) {
    more.push_back(c.InitOneMarbles({0.0f, 0.0f, 0.0f}, &c.Shooter->transform(), M::Red));
  }
  std::sort(more.begin(), more.end());
  EXPECT_EQ(std::unique(more.begin(), more.end()), more.end());
  for (MMMarble* x : more) EXPECT_EQ(std::find(out.begin(), out.end(), x), out.end());
}

TEST(MMLabelPool, AShotsLabelsComeFromLabelsWhoseTimeIsUp) {
  GameFixture game({{C::BLUE, C::RED, C::RED, C::GREEN, C::GREEN, C::YELLOW}});
  game.Play();
  game.Freeze(0);
  const auto labelObjects = [&] {
    return game.engine().FindObjectsOfType<engine::TextMesh>(true).size();
  };
  game.ShootAt(M::Red, 0, 1, 0.5f);
  ASSERT_EQ(game.Labels(), (std::vector<std::string>{"+30"}));
  const std::size_t made = labelObjects();
  game.Step(60 * 4);
  EXPECT_TRUE(game.Labels().empty());
  EXPECT_EQ(labelObjects(), made);  // switched off, kept

  game.ShootAt(M::Green, 0, 1, 0.5f);  // the second group in a row: a chain bonus too
  ASSERT_EQ(game.Labels(), (std::vector<std::string>{"+80", "CHAIN BONUS x2"}));
  EXPECT_EQ(labelObjects(), made);
  engine::TextMesh* label = nullptr;
  for (auto* t : game.engine().FindObjectsOfType<engine::TextMesh>()) {
    if (t->text() == "+80") label = t;
  }
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->color(), MMColorTextScore::ColorOf(M::Green));
  EXPECT_EQ(label->sortingOrder(), 1000);
  EXPECT_EQ(label->transform().parent(), &game.controller().transform());
  // It rises from where the group was: well clear of the controller's origin, where the
  // switched-off labels wait.
  EXPECT_GT(glm::distance(label->transform().position(), game.controller().transform().position()),
            0.5f);
  game.Step(60 * 4);
  EXPECT_TRUE(game.Labels().empty());
}

}  // namespace
}  // namespace game_test
