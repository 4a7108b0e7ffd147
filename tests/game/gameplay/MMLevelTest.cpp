/*
 * Checks that a level template turns into a usable level and that the level's colour lists and law
 * flags are worked out correctly. The first two tests load templates from the test content and
 * read the bound paths, shooter, marble lists and law values off the component. The other two need
 * no template: they set the lists or the law directly on a bare level and compare the results with
 * a table. Those tables reuse one level from case to case, so they also show that nothing is left
 * over from the case before.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/BezierPath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/gameplay/MMConfig.h"
#include "game/gameplay/MMLevel.h"
#include "game/register_game_components.h"

namespace ZOLT::MARBLE {
namespace {

using U = UIColor;

class MMLevelTest : public ::testing::Test {
 protected:
  // The engine member is initialised before this body runs, so its registry exists here.
  // Registration has to come before a template is instantiated, because the template names game
  // components that the registry must know.
  MMLevelTest() { RegisterGameComponents(engine_.registry()); }

  // Returns null after recording the failure, so callers must assert on the result before using
  // it. EXPECT is used since gtest's ASSERT macros return without a value and do not compile in a
  // function that returns one.
  MMLevel* InstantiateLevel(const char* templateName) {
    std::string error;
    const engine::Template* t = engine_.assets().LoadTemplate(templateName, &error);
    EXPECT_NE(t, nullptr) << error;
    if (t == nullptr) return nullptr;
    engine::GameObject* root = engine_.Instantiate(*t);
    EXPECT_NE(root, nullptr);
    return root ? root->GetComponent<MMLevel>() : nullptr;
  }

  // Adds the component by hand, so its paths, shooter and lists are not filled from a document.
  MMLevel& EmptyLevel() { return engine_.CreateObject("Level").AddComponent<MMLevel>(); }

  engine::Engine engine_{engine::Engine::Options{3, TEST_CONTENT_DIR, ""}};
};

TEST_F(MMLevelTest, TwoTrackTemplateBindsPathsShooterAndLaw) {
  MMLevel* level = InstantiateLevel("TestTrackTwo");
  ASSERT_NE(level, nullptr);

  ASSERT_NE(level->Paths, nullptr);
  ASSERT_NE(level->Paths2, nullptr);
  EXPECT_EQ(level->Paths->gameObject().name(), "Track1");
  EXPECT_EQ(level->Paths2->gameObject().name(), "Track2");
  // The track is sampled in world space from its start: the child sits one unit up.
  const auto& points = level->Paths->VertexPoints();
  // Guards front() and back() below, and shows that the path holds more points than its two ends.
  ASSERT_GT(points.size(), 2u);
  EXPECT_NEAR(points.front().x, -4.0f, 1e-4f);
  EXPECT_NEAR(points.front().y, 1.0f, 1e-4f);
  EXPECT_NEAR(points.back().x, 4.0f, 1e-4f);

  ASSERT_NE(level->Shooter, nullptr);
  EXPECT_EQ(level->Shooter->gameObject().name(), "Shooter");
  EXPECT_NEAR(level->Shooter->position().x, 0.5f, 1e-5f);
  EXPECT_NEAR(level->Shooter->position().y, -3.0f, 1e-5f);

  // The list is the sequence of marbles and not a set of colours: the repeated RED must survive,
  // in its place.
  EXPECT_EQ(level->MarblesNumber, (std::vector<U>{U::RED, U::BOOM, U::RED, U::BLUE}));
  EXPECT_EQ(level->MarblesNumber2, (std::vector<U>{U::UNICOLOR, U::BLUE, U::GREEN}));

  // The flags follow GAME_LAW, not the stale flag the document carries.
  EXPECT_EQ(level->GAME_LAW, 31);
  // Law 31 is the one law in these tests that raises two flags at once, special and boss.
  EXPECT_TRUE(level->_isLawSpecial);
  EXPECT_TRUE(level->_isBoss);
  EXPECT_FALSE(level->_isLawOneMarble);
  EXPECT_FALSE(level->_isLawTwoMarble);
  EXPECT_EQ(level->_intNumberTwoMarble, 2);
  EXPECT_FLOAT_EQ(level->_fltimeLaw, 90.5f);
  EXPECT_EQ(level->_intScoreLaw, 12000);
  EXPECT_EQ(level->_bonusGold, 25);
}

TEST_F(MMLevelTest, OneTrackTemplateHasNoSecondTrackAndUnknownColourNumbersBecomeUnknown) {
  MMLevel* level = InstantiateLevel("TestTrackOne");
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->Paths, nullptr);
  // A missing second track is a null path with an empty list, so code that uses Paths2 has to
  // check it first.
  EXPECT_EQ(level->Paths2, nullptr);
  EXPECT_TRUE(level->MarblesNumber2.empty());
  // 42 and -1 would index past the marble sprites.
  EXPECT_EQ(level->MarblesNumber, (std::vector<U>{U::YELLOW, U::UNKNOWN, U::UNKNOWN, U::DESTROY}));
  EXPECT_EQ(level->GAME_LAW, 0);
  EXPECT_FALSE(level->_isLawSpecial || level->_isBoss || level->_isLawOneMarble ||
               level->_isLawTwoMarble);
}

TEST_F(MMLevelTest, ColoursExistWalkBothTracksInOrderOfFirstOccurrence) {
  struct Case {
    const char* name;
    std::vector<U> first, second, basic, special;
  };
  // In the third case the walk meets VIOLET, UNKNOWN, RED, VIOLET, UNICOLOR, UNKNOWN, INDIGO.
  // Dropping repeats and splitting by kind gives VIOLET, RED, INDIGO as basic and UNKNOWN,
  // UNICOLOR as special, so a repeat on the second track is not listed again.
  const Case cases[] = {
      {"only specials",
       {U::BOOM, U::DESTROY},
       {U::UNICOLOR, U::UNKNOWN, U::BOOM},
       {},
       {U::BOOM, U::DESTROY, U::UNICOLOR, U::UNKNOWN}},
      {"red boom red blue", {U::RED, U::BOOM, U::RED, U::BLUE}, {}, {U::RED, U::BLUE}, {U::BOOM}},
      {"second track continues the walk",
       {U::VIOLET, U::UNKNOWN},
       {U::RED, U::VIOLET, U::UNICOLOR, U::UNKNOWN, U::INDIGO},
       {U::VIOLET, U::RED, U::INDIGO},
       {U::UNKNOWN, U::UNICOLOR}},
      {"empty", {}, {}, {}, {}},
  };
  MMLevel& level = EmptyLevel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level.MarblesNumber = c.first;
    level.MarblesNumber2 = c.second;
    EXPECT_EQ(level.GetBasicColorExist(), c.basic);
    EXPECT_EQ(level.GetSpecialColorsExist(), c.special);
  }
}

TEST_F(MMLevelTest, GameLawSetsTheFourFlagsTogether) {
  struct Case {
    std::int32_t law;
    bool one, two, special, boss;
  };
  // The laws sit on the edges of the ranges: 1 and 7 give one marble, 8 and 9 special, 10 and 30
  // two marbles, 31 special with boss. The values 0, 32 and -1 fall outside and must leave the
  // four flags off.
  const Case cases[] = {
      {0, false, false, false, false},  {1, true, false, false, false},
      {7, true, false, false, false},   {8, false, false, true, false},
      {9, false, false, true, false},   {10, false, true, false, false},
      {30, false, true, false, false},  {31, false, false, true, true},
      {32, false, false, false, false}, {-1, false, false, false, false},
  };
  MMLevel& level = EmptyLevel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.law);
    level.ApplyGameLaw(31);  // start from set flags: every call must clear them first
    level.ApplyGameLaw(c.law);
    EXPECT_EQ(level.GAME_LAW, c.law);
    EXPECT_EQ(level._isLawOneMarble, c.one);
    EXPECT_EQ(level._isLawTwoMarble, c.two);
    EXPECT_EQ(level._isLawSpecial, c.special);
    EXPECT_EQ(level._isBoss, c.boss);
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
