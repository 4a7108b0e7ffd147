// The menu map's decorations as the build packs them: the thorny tree, the flower, the
// spinning top with its rolling marble and the milestone markers, each a template under the
// map's content, where physics and taps work in canvas units.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/adventure/MMBonusLevel.h"
#include "game/adventure/MMFlowerDrop.h"
#include "game/adventure/MMSpinTopCollider.h"
#include "game/adventure/MMThornDrop.h"
#include "game/data/MMDataManager.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/content/PackedGameContent.h"

namespace ZOLT::MARBLE {
namespace {

namespace fs = std::filesystem;

using engine::RigidbodyType2D;
using engine::Vec2;

class MenuDecorationsContentTest : public ::testing::Test {
 protected:
  MenuDecorationsContentTest() : savedScreen_{engine::Screen::width(), engine::Screen::height()} {
    MMDataManager::ResetInstanceForTests();
    engine::Screen::SetSize(1080, 1920);  // one pixel per canvas unit
    RegisterGameComponents(engine_.registry());
    engine::RegisterSdlAssetFactories(engine_.assets());
    engine_.AddSystem(&physics_);
    engine_.AddSystem(&events_);
    engine::GameObject& canvas = engine_.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    // A stand-in for the map's content: the full width, anchored at the top of the screen.
    content_ = &engine_.CreateObject("Content", &canvas.transform());
    auto& rect = content_->AddComponent<engine::ui::RectTransform>();
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
  }
  ~MenuDecorationsContentTest() override {
    engine_.RemoveSystem(&events_);
    engine::Screen::SetSize(savedScreen_[0], savedScreen_[1]);
    MMDataManager::ResetInstanceForTests();
  }

  /// The template `name` under the content at `at` (canvas units from its top centre).
  engine::GameObject* Place(const std::string& name, Vec2 at) {
    std::string error;
    const engine::Template* tmpl = engine_.assets().LoadTemplate(name, &error);
    EXPECT_NE(tmpl, nullptr) << error;
    if (tmpl == nullptr) return nullptr;
    engine::GameObject* made = engine_.Instantiate(*tmpl, &content_->transform());
    if (made != nullptr) made->transform().SetLocalPosition({at.x, at.y, 0.0f});
    return made;
  }

  /// A touch down and up at a screen point (origin bottom-left).
  void Tap(Vec2 screen) {
    for (auto type : {engine::InputEvent::Type::TouchDown, engine::InputEvent::Type::TouchUp}) {
      engine::InputEvent e;
      e.type = type;
      e.position = screen;
      engine_.input().Push(e);
      frames_.Step();
    }
  }

  int savedScreen_[2];
  engine::Engine engine_{engine::Engine::Options{3, game_test::GameContent().string(), ""}};
  engine::PhysicsWorld2D physics_{engine_};
  engine::EventSystem events_{engine_};
  engine::test::FrameDriver frames_{engine_};
  engine::GameObject* content_ = nullptr;
};

TEST_F(MenuDecorationsContentTest, TheTreeDropsItsThornsWhenItsPictureIsTapped) {
  ASSERT_TRUE(fs::exists(game_test::GameContent() / "bundles")) << "build the content target first";
  ASSERT_TRUE(game_test::AddPackedGameBundles(engine_));
  engine::GameObject* tree = Place("menu_thorn_tree", {-160.0f, -300.0f});
  ASSERT_NE(tree, nullptr);
  auto* drop = tree->GetComponent<MMThornDrop>();
  ASSERT_NE(drop, nullptr);
  const auto* picture = tree->GetComponent<engine::ui::Image>();
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->raycastTarget());

  std::set<engine::Rigidbody2D*> thorns;
  for (const auto* group :
       {&drop->_thornLeft1, &drop->_thornRight1, &drop->_thornLeft2, &drop->_thornRight2}) {
    ASSERT_FALSE(group->empty());
    for (engine::Rigidbody2D* thorn : *group) {
      ASSERT_NE(thorn, nullptr);
      EXPECT_TRUE(thorns.insert(thorn).second) << "a thorn in two groups";
      EXPECT_EQ(thorn->transform().parent(), &tree->transform());
      // Only the first of the shed group is down already: the shedding starts on waking.
      EXPECT_EQ(drop->_IsDown(thorn), thorn == drop->_thornRight2.front());
      EXPECT_EQ(thorn->bodyType(),
                drop->_IsDown(thorn) ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
      EXPECT_GT(thorn->gravityScale(), 1.0f);  // canvas units: plain gravity would crawl
      const auto* image = thorn->GetComponent<engine::ui::Image>();
      ASSERT_NE(image, nullptr);
      EXPECT_FALSE(image->raycastTarget());  // taps go to the tree
    }
  }
  EXPECT_EQ(drop->_dicPositions.size(), thorns.size());

  // The screen is laid out one pixel per canvas unit, the content at the top centre.
  frames_.Step();
  Tap({540.0f - 160.0f, 1920.0f - 300.0f});
  EXPECT_EQ(drop->_index, 1);
  for (engine::Rigidbody2D* thorn : drop->_thornLeft1) {
    EXPECT_EQ(thorn->bodyType(), RigidbodyType2D::Dynamic);
  }
  engine::Rigidbody2D* first = drop->_thornLeft1.front();
  const float hung = first->transform().localPosition().y;
  frames_.Step(60);
  EXPECT_LT(first->transform().localPosition().y, hung - 50.0f);  // visibly falling
}

TEST_F(MenuDecorationsContentTest, TheFlowersHeadIsABodyOnAChildThatTheStemAnswersFor) {
  ASSERT_TRUE(game_test::AddPackedGameBundles(engine_));
  engine::GameObject* plant = Place("menu_flower", {160.0f, -318.0f});
  ASSERT_NE(plant, nullptr);
  auto* flower = plant->GetComponent<MMFlowerDrop>();
  ASSERT_NE(flower, nullptr);
  ASSERT_NE(flower->_rb, nullptr);
  EXPECT_EQ(flower->_rb->transform().parent(), &plant->transform());
  EXPECT_EQ(flower->_rb->bodyType(), RigidbodyType2D::Kinematic);
  frames_.Step();
  Tap({540.0f + 160.0f, 1920.0f - 318.0f});
  EXPECT_TRUE(flower->_IsDown());
  EXPECT_EQ(flower->_rb->bodyType(), RigidbodyType2D::Dynamic);
}

TEST_F(MenuDecorationsContentTest, TheRollingMarbleTipsTheTopOverAndLetsItStandAgain) {
  ASSERT_TRUE(game_test::AddPackedGameBundles(engine_));
  engine::GameObject* area = Place("menu_spin_top", {-482.0f, -655.0f});
  ASSERT_NE(area, nullptr);
  auto* top = area->GetComponentInChildren<MMSpinTopCollider>();
  ASSERT_NE(top, nullptr);
  EXPECT_NEAR(engine::EulerFromQuat(top->_disrotation).z, 15.0f, 1e-3f);
  engine::GameObject* marble = nullptr;
  for (engine::Transform* child : area->transform().children()) {
    if (child->gameObject().CompareTag("Circle")) marble = &child->gameObject();
  }
  ASSERT_NE(marble, nullptr);
  ASSERT_NE(marble->GetComponent<engine::Rigidbody2D>(), nullptr);
  ASSERT_NE(marble->GetComponent<engine::CircleCollider2D>(), nullptr);

  // Over two rounds of its roll the marble reaches the top and leaves it again.
  int leaning = 0;
  int upright = 0;
  int backUp = 0;
  for (int i = 0; i < 60 * 14; ++i) {
    frames_.Step();
    const float z = top->transform().eulerAngles().z;
    if (std::abs(z - 15.0f) < 1e-2f) {
      ++leaning;
    } else if (std::abs(z) < 1e-2f || std::abs(z - 360.0f) < 1e-2f) {
      ++upright;
      if (leaning > 0) ++backUp;
    } else {
      ADD_FAILURE() << "the top turned to " << z << " degrees";
      break;
    }
  }
  EXPECT_GT(leaning, 60);
  EXPECT_GT(upright, 60);
  EXPECT_GT(backUp, 0);
}

TEST_F(MenuDecorationsContentTest, EveryMilestoneMarkerIsSetAndHiddenUntilItsLevelHasAStar) {
  ASSERT_TRUE(game_test::AddPackedGameBundles(engine_));
  ASSERT_TRUE(MMDataManager::Instance().SaveGameLevel(29, 1000, 2));  // level 30
  engine::GameObject* holder = Place("menu_bonus_levels", {0.0f, 0.0f});
  ASSERT_NE(holder, nullptr);
  auto* bonus = holder->GetComponent<MMBonusLevel>();
  ASSERT_NE(bonus, nullptr);
  frames_.Step();
  std::set<engine::GameObject*> all;
  for (int k = 1; k <= MMBonusLevel::kMilestones; ++k) {
    SCOPED_TRACE(k);
    const auto objects = bonus->_Objects(k);
    ASSERT_EQ(objects.size(), k == 1 ? 1u : 2u);
    for (engine::GameObject* o : objects) {
      ASSERT_NE(o, nullptr);
      EXPECT_TRUE(all.insert(o).second);
      EXPECT_EQ(o->activeSelf(), k == 3);
      const auto* image = o->GetComponent<engine::ui::Image>();
      ASSERT_NE(image, nullptr);
      EXPECT_FALSE(image->raycastTarget());  // never in the way of a level button
    }
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
