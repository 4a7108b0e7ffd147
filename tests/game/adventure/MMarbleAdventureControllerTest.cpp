// The adventure controller on the small fixture level: each law's win and lose against the
// states a game can be in, the law label and gauge, the time law's clock, the end of a won
// game with marbles left, and the fixed law rules.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/adventure/MMLawRules.h"
#include "game/adventure/MMarbleAdventureController.h"
#include "game/data/MMDataManager.h"
#include "game/effects/MMPopupResultControll.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game_test {
namespace {

using C = UIColor;
using M = MARMarbleColor;
using Nanos = engine::GameClock::Nanos;
constexpr Nanos kSecond = engine::GameClock::kSecond;

/// The fixture game played by the adventure controller, with a law label and a gauge.
class AdventureGame {
 public:
  // The law is a fragment of JSON members merged into the level's record. The controller's extra
  // fields name the label and gauge by id, and the objects with those ids are added to the scene
  // afterwards.
  AdventureGame(const std::vector<UIColor>& chain, const std::string& law) : game_({chain}) {
    game_.LoadLevels({chain}, {}, {law});
    game_.UseController("MMarbleAdventureController",
                        R"("_txtnumberLaw": "lawLabel", "_rollIma": "gauge")");
    game_.AddSceneObjects(R"(
      { "id": "lawLabel", "name": "LawLabel", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
      { "id": "gauge", "name": "Gauge", "components": [ { "type": "RectTransform" },
          { "type": "Image", "imageType": 3, "fillAmount": 0 }, { "type": "MMRollIma", "LoadBar": "gauge" } ] })");
  }

  MMarbleAdventureController& Play() {
    game_.Play();
    return Controller();
  }
  // Returns while the countdown is still to run, for tests that look at the time before play
  // begins.
  MMarbleAdventureController& Open() {
    game_.Open();
    return Controller();
  }
  // EXPECT reports a missing controller, as ASSERT cannot return from a function whose result is a
  // reference.
  MMarbleAdventureController& Controller() {
    auto* c = MMarbleAdventureController::CurrentAdventureInstance();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  std::string Label() { return Controller()._txtnumberLaw->text(); }
  float Gauge() {
    return game_.engine().Find("Gauge")->GetComponent<engine::ui::Image>()->fillAmount();
  }

  GameFixture& fixture() { return game_; }

 private:
  GameFixture game_;
};

const std::string kRedLaw = R"("GameLaw": 1)";
// A number of 1 leaves the target equal to the count on the track, so two reds and one blue give a
// target of three.
const std::string kRedBlueLaw = R"("GameLaw": 10, "NumberTwoMarble": 1)";
const std::string kTimeLaw = R"("GameLaw": 8, "FItimeLaw": 10)";
const std::string kScoreLaw = R"("GameLaw": 9)";
const std::string kBossLaw = R"("GameLaw": 31, "ScoreLaw": 600)";

// What has happened in the game before its rules are asked. Cleared differs from TargetReached
// only for the boss law, where empty tracks do not mean that the score was reached.
enum class State { Nothing, TargetReached, Cleared, TimeOver, MarbleInHole, TargetAndHole };

struct LawCase {
  const char* name;
  std::string law;
  State state;
  bool win;
  bool lose;
};

/// Brings the game into `state`: the law's target by play (a shot that explodes the reds,
/// which clears a chain of two reds) or by the score for the score laws.
void Reach(AdventureGame& game, MMarbleAdventureController& c, const std::string& law,
           State state) {
  const bool target = state == State::TargetReached || state == State::TargetAndHole;
  if (state == State::Cleared) {
    game.fixture().ShootAt(M::Red, 0, 1, 0.5f);
  } else if (target) {
    // The laws are told apart by comparing their strings, so a case has to use the named constants
    // above for its target to be reached in the right way.
    if (law == kBossLaw) {
      c.Score(600);
    } else if (law == kRedBlueLaw) {
      // Sets the counters directly instead of shooting: 2 + 1 meets the target of three while all
      // marbles stay on the track.
      c._numberExplosiveRed = 2;
      c._numberExplosiveBlue = 1;
    } else {
      game.fixture().ShootAt(M::Red, 0, 1, 0.5f);
    }
  } else if (law == kBossLaw) {
    // Every boss state without the target, except Cleared, gets a score one point short of 600.
    // That checks the boundary and shows that the hole loses just below it.
    c.Score(599);
  }
  // Exactly the 10 s limit of the time law. The same value is given to the red law to show that
  // the clock means nothing there.
  if (state == State::TimeOver) c._timePlay = 10 * kSecond;
  if (state == State::MarbleInHole || state == State::TargetAndHole) c.IsLose = true;
}

// Win and lose are asked separately, so both may be true at once, as in the rows where the target
// is met and a marble is in the hole. Which of them decides the game is not settled by this table.
TEST(MMarbleAdventureControllerTest, EachLawWinsAndLosesByItsOwnRule) {
  const LawCase cases[] = {
      {"red law: the reds gone", kRedLaw, State::TargetReached, true, false},
      {"red law: reds left", kRedLaw, State::Nothing, false, false},
      {"red law: no clock", kRedLaw, State::TimeOver, false, false},
      {"red law: the hole", kRedLaw, State::MarbleInHole, false, true},
      {"red law: both", kRedLaw, State::TargetAndHole, true, true},
      {"red-blue law: three of three", kRedBlueLaw, State::TargetReached, true, false},
      {"red-blue law: none yet", kRedBlueLaw, State::Nothing, false, false},
      {"red-blue law: the hole", kRedBlueLaw, State::MarbleInHole, false, true},
      {"red-blue law: both", kRedBlueLaw, State::TargetAndHole, true, true},
      {"time law: cleared in time", kTimeLaw, State::TargetReached, true, false},
      {"time law: running", kTimeLaw, State::Nothing, false, false},
      {"time law: time over", kTimeLaw, State::TimeOver, false, true},
      {"time law: the hole", kTimeLaw, State::MarbleInHole, false, true},
      {"score law: cleared", kScoreLaw, State::TargetReached, true, false},
      {"score law: running", kScoreLaw, State::Nothing, false, false},
      {"score law: the hole", kScoreLaw, State::MarbleInHole, false, true},
      {"boss law: the target score, marbles left", kBossLaw, State::TargetReached, true, false},
      {"boss law: one point short", kBossLaw, State::Nothing, false, false},
      {"boss law: the hole", kBossLaw, State::MarbleInHole, false, true},
      {"boss law: tracks cleared below the target", kBossLaw, State::Cleared, false, true},
      {"boss law: both", kBossLaw, State::TargetAndHole, true, true},
  };
  for (const LawCase& lc : cases) {
    SCOPED_TRACE(lc.name);
    // Two reds before a blue: a red shot into the reds clears the reds; where the law asks
    // for empty tracks there is no blue.
    const bool clears = lc.law == kTimeLaw || lc.law == kScoreLaw || lc.state == State::Cleared;
    AdventureGame game(
        clears ? std::vector<C>{C::RED, C::RED} : std::vector<C>{C::RED, C::RED, C::BLUE}, lc.law);
    MMarbleAdventureController& c = game.Play();
    game.fixture().Freeze(0);
    // Without the end-of-game watch the game does not end on what the rules say.
    c.StopAllSequences();
    Reach(game, c, lc.law, lc.state);
    EXPECT_EQ(c.CheckWin(), lc.win);
    EXPECT_EQ(c.CheckLose(), lc.lose);
  }
}

// At the exact limit the cleared tracks satisfy the win rule and the spent time satisfies the lose
// rule. The result text must then say win, so winning takes precedence.
TEST(MMarbleAdventureControllerTest, TimeLawClearedExactlyAtTheLimitIsAWin) {
  AdventureGame game({C::RED, C::RED}, kTimeLaw);
  MMarbleAdventureController& c = game.Play();
  game.fixture().Freeze(0);
  c.StopAllSequences();
  game.fixture().ShootAt(M::Red, 0, 1, 0.5f);
  c._timePlay = c.TimeLawNanos();
  EXPECT_TRUE(c.CheckWin());
  EXPECT_TRUE(c.CheckLose());
  EXPECT_TRUE(c.CheckEndGame());
  EXPECT_STREQ(c.ResultText(), "win");
}

TEST(MMarbleAdventureControllerTest, TimeLawClockCountsPlayOnlyAndTheLabelShowsTimeLeft) {
  AdventureGame game({C::RED, C::BLUE, C::GREEN, C::YELLOW}, R"("GameLaw": 8, "FItimeLaw": 60)");
  MMarbleAdventureController& c = game.Open();
  game.fixture().Step(60 * 3);  // the countdown: no play time yet
  EXPECT_EQ(c.TimePlayNanos(), 0);
  EXPECT_EQ(game.Label(), "60");
  game.fixture().StepUntil([&] { return c.BeginEnding(); }, 60 * 3);
  game.fixture().Step(60 * 2);
  const Nanos played = c.TimePlayNanos();
  // A sixtieth of a second is not a whole number of nanoseconds, so 120 frames may miss 2 s by a
  // little rounding; 1000 ns leaves room for that.
  EXPECT_NEAR(static_cast<double>(played), 2.0 * kSecond, 1000.0);
  game.fixture().engine().clock().SetTimeScale(0.0f);
  game.fixture().Step(60);
  EXPECT_EQ(c.TimePlayNanos(), played);  // paused: the clock stands
  game.fixture().engine().clock().SetTimeScale(1.0f);
  // Two of 60 s are played, so 58 are left and the gauge stands at 58 / 60. The paused second must
  // not have lowered it.
  EXPECT_NEAR(game.Gauge(), 58.0f / 60.0f, 1e-4f);
  EXPECT_EQ(game.Label(), "58");
}

TEST(MMarbleAdventureControllerTest, LabelAndGaugeFollowTheLaw) {
  {
    SCOPED_TRACE("red law: the reds left on the tracks");
    AdventureGame game({C::RED, C::RED, C::RED, C::BLUE, C::RED}, kRedLaw);
    MMarbleAdventureController& c = game.Play();
    // Four of the five marbles are red. The shot joins the first three and explodes them, the blue
    // shields the last one, and 1 of 4 leaves the gauge at 0.25.
    EXPECT_EQ(c._numberMarble1Law, 4);
    EXPECT_EQ(game.Label(), "4");
    EXPECT_FLOAT_EQ(game.Gauge(), 1.0f);
    game.fixture().Freeze(0);
    game.fixture().ShootAt(M::Red, 0, 1, 0.5f);
    game.fixture().Step();
    EXPECT_EQ(game.Label(), "1");
    EXPECT_FLOAT_EQ(game.Gauge(), 0.25f);  // a drop is at once
  }
  {
    SCOPED_TRACE("red-blue law: exploded against the target, the gauge rising");
    AdventureGame game({C::RED, C::RED, C::BLUE, C::GREEN, C::BLUE, C::RED},
                       R"("GameLaw": 10, "NumberTwoMarble": 3)");
    MMarbleAdventureController& c = game.Play();
    // Three reds and two blues count and the green does not. The number 3 raises the target by a
    // fifth, which makes 6, more than the track held at the start.
    EXPECT_EQ(c._totalMarble2Law, 5);
    EXPECT_EQ(c._numberMarble2Law, 6);  // 5 x 1.2
    EXPECT_EQ(game.Label(), "0/6");
    game.fixture().Freeze(0);
    // The shot lands beside the two leading reds and makes a group of three. The shot marble
    // counts as exploded too, hence 3/6 and not 2/6.
    game.fixture().ShootAt(M::Red, 0, 0, -0.5f);
    game.fixture().Step();
    EXPECT_EQ(game.Label(), "3/6");
    // Read one frame after the label changed, to show that a rising gauge lags behind while a
    // falling one jumps.
    const float early = game.Gauge();
    EXPECT_LT(early, 0.5f);
    game.fixture().Step(60 * 2);
    EXPECT_FLOAT_EQ(game.Gauge(), 0.5f);  // a quarter a second, up to 3 of 6
  }
  {
    SCOPED_TRACE("boss law: the score against the target");
    AdventureGame game({C::RED, C::RED, C::BLUE}, kBossLaw);
    MMarbleAdventureController& c = game.Play();
    c.Score(150);
    game.fixture().Step();
    EXPECT_EQ(game.Label(), "150/600");
  }
}

TEST(MMarbleAdventureControllerTest, AWonGameExplodesWhatIsLeftAndTheHoleNoLongerLoses) {
  AdventureGame game({C::RED, C::BLUE, C::GREEN, C::YELLOW, C::RED, C::BLUE, C::GREEN, C::YELLOW},
                     kBossLaw);
  MMarbleAdventureController& c = game.Play();
  // Taken before the game ends, so the later comparison shows that the tail's arrival cost no
  // life.
  const int lives = MMDataManager::Instance().Live();
  c.Score(600);
  game.fixture().Step();
  ASSERT_TRUE(c.IsEndGame);
  EXPECT_STREQ(c.ResultText(), "win");
  // The chains roll on while the last marbles explode: the tail arrives at the hole.
  MMMarble* tail = game.fixture().At(0, 7);
  ASSERT_TRUE(tail->isTail);
  // Calls the tail's arrival handler by hand, so the test does not depend on chain speed or track
  // length. The game has already been won at this point.
  tail->OnMoveComplete();
  game.fixture().Step(60 * 4);
  EXPECT_FALSE(c.IsLose);
  EXPECT_STREQ(c.ResultText(), "win");
  EXPECT_FALSE(c.PopupResult->_popupLose->activeSelf());
  EXPECT_EQ(MMDataManager::Instance().Live(), lives);
  // The win is also saved: three stars, the score of 600, and the current level moved on from 0 to
  // 1.
  EXPECT_EQ(MMDataManager::Instance().getSaveGameLevel(0).Star, 3);
  EXPECT_EQ(MMDataManager::Instance().getSaveGameLevel(0).Score, 600);
  EXPECT_EQ(MMDataManager::Instance().LevelMain(), 1);
  EXPECT_TRUE(c.PopupResult->_popupWin->activeSelf());
}

TEST(MMarbleAdventureControllerTest, RemainingMarblesExplodeOneByOneFiftyMillisecondsApart) {
  AdventureGame game({C::BLUE, C::GREEN, C::YELLOW, C::BLUE, C::GREEN}, kBossLaw);
  MMarbleAdventureController& c = game.Play();
  game.fixture().Freeze(0);
  c.Score(600);
  game.fixture().Step();  // the watch sees the target: the game ends
  ASSERT_TRUE(c.IsEndGame);
  // Counts a marble that is exploding or already switched off, so it stays counted after its
  // explosion is over.
  auto exploded = [&] {
    int n = 0;
    for (engine::GameObject* obj : c._Marbles) {
      MMMarble* m = c.GetMarbleViaObj(obj);
      if (m->State() == MARBLE_STATE::EXPLOSIVE || !obj->activeSelf()) ++n;
    }
    return n;
  };
  // The first explosion comes one interval after the end of the game, not in the same frame. At 60
  // frames a second, 3 frames make the 0.05 s interval.
  EXPECT_EQ(exploded(), 0);
  game.fixture().Step(3);  // 0.05 s
  EXPECT_EQ(exploded(), 1);
  game.fixture().Step(3);
  EXPECT_EQ(exploded(), 2);
  // The three marbles left need 3 x 3 = 9 frames; the tenth is spare.
  game.fixture().Step(10);
  EXPECT_EQ(exploded(), 5);
}

TEST(MMarbleAdventureControllerTest, ALostAdventureRunsIntoTheHoleWithoutExploding) {
  AdventureGame game({C::RED, C::RED, C::BLUE}, kTimeLaw);
  MMarbleAdventureController& c = game.Play();
  // Puts the clock at its limit, so the watch finds a lost game on the next step while all marbles
  // are still on the track.
  c._timePlay = c.TimeLawNanos();
  game.fixture().Step();
  ASSERT_TRUE(c.IsEndGame);
  EXPECT_STREQ(c.ResultText(), "lose");
  // Half a second would be enough for three marbles to explode 0.05 s apart, so finding none
  // exploding means that the winner's sequence did not start.
  game.fixture().Step(30);
  for (engine::GameObject* obj : c._Marbles) {
    EXPECT_NE(c.GetMarbleViaObj(obj)->State(), MARBLE_STATE::EXPLOSIVE);
  }
  EXPECT_EQ(MMDataManager::Instance().getSaveGameLevel(0).Star, 0);
}

// ---- the fixed rules

TEST(MMLawRulesTest, TwoColourTargetRoundsHalvesToEvenInIntegers) {
  struct Case {
    int total, number, target;
  };
  // Numbers 1, 2 and 3 scale the total by 1.0, 1.1 and 1.2; the others tried, 0 and 7, scale it by
  // 0.9. Halves go to the even neighbour: 25 x 1.1 = 27.5 gives 28, but 15 x 1.1 = 16.5 gives 16
  // and 5 x 0.9 = 4.5 gives 4.
  const Case cases[] = {
      {25, 2, 28}, {15, 2, 16}, {55, 2, 60}, {10, 3, 12}, {25, 3, 30}, {10, 1, 10},
      {10, 0, 9},  {5, 7, 4},   {15, 0, 14}, {0, 3, 0},   {1, 0, 1},   {19, 2, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " at " + std::to_string(c.number));
    EXPECT_EQ(MMLawRules::TwoColourTarget(c.total, c.number), c.target);
  }
}

TEST(MMLawRulesTest, BossStepsAtTheScoreThresholds) {
  using S = MMLawRules::BossStep;
  struct Case {
    int score, law;
    S step;
  };
  // The steps change at a third, a half, two thirds and the whole of the target, rounded down:
  // 200, 300, 400 and 600 for 600. For 5000 the third is 1666 and two thirds is 3333. Doubling the
  // rounded third would give 3332, which must still be Move.
  const Case cases[] = {
      {0, 600, S::Move},     {199, 600, S::Move},    {200, 600, S::Tho},     {299, 600, S::Tho},
      {300, 600, S::Move},   {399, 600, S::Move},    {400, 600, S::Angry},   {599, 600, S::Angry},
      {600, 600, S::Die},    {1665, 5000, S::Move},  {1666, 5000, S::Tho},   {2500, 5000, S::Move},
      {3332, 5000, S::Move}, {3333, 5000, S::Angry}, {4999, 5000, S::Angry}, {5000, 5000, S::Die},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + " of " + std::to_string(c.law));
    EXPECT_EQ(MMLawRules::BossStepFor(c.score, c.law), c.step);
  }
}

TEST(MMLawRulesTest, LawColoursAndNames) {
  EXPECT_EQ(MMLawRules::OneColour(2), M::Blue);
  EXPECT_EQ(MMLawRules::OneColour(6), M::Orange);
  EXPECT_EQ(MMLawRules::OneColour(7), M::Violet);
  // A number outside the one-colour laws falls back to violet, the same answer as for 7.
  EXPECT_EQ(MMLawRules::OneColour(42), M::Violet);
  // The pairs fit one running count from 10: six that start with red, five with blue from 16, four
  // with green from 21, then yellow from 25, up to the last pair at 30. The order within a pair
  // matters as well.
  EXPECT_EQ(MMLawRules::TwoColours(10), (std::array<M, 2>{M::Red, M::Blue}));
  EXPECT_EQ(MMLawRules::TwoColours(16), (std::array<M, 2>{M::Blue, M::Green}));
  EXPECT_EQ(MMLawRules::TwoColours(25), (std::array<M, 2>{M::Yellow, M::Orange}));
  EXPECT_EQ(MMLawRules::TwoColours(30), (std::array<M, 2>{M::Indigo, M::Violet}));
  EXPECT_EQ(MMLawRules::Name(0), "DEFAUL_LAW");
  EXPECT_EQ(MMLawRules::Name(16), "BLUE_GREEN_LAW");
  EXPECT_EQ(MMLawRules::Name(31), "SCORE_BOSS_LAW");
  // 31 is the last number with a name; the next one gets the fallback.
  EXPECT_EQ(MMLawRules::Name(32), "UNKNOWN_LAW");
}

TEST(MMLawRulesTest, TimeLeftRoundsHalvesToEvenAndStopsAtZero) {
  // 47.5 s left becomes 48 and, below, 46.5 s becomes 46, so both halves go to the even second.
  // Rounding halves up would give 47 for the second.
  EXPECT_EQ(MMarbleAdventureController::TimeLeftText(60 * kSecond, 12 * kSecond + kSecond / 2),
            "48");
  EXPECT_EQ(MMarbleAdventureController::TimeLeftText(60 * kSecond, 13 * kSecond + kSecond / 2),
            "46");
  // One second over the limit would be -1; the label stops at 0.
  EXPECT_EQ(MMarbleAdventureController::TimeLeftText(10 * kSecond, 11 * kSecond), "0");
  EXPECT_EQ(MMarbleAdventureController::TimeLeftText(150 * kSecond, 0), "150");
}

}  // namespace
}  // namespace game_test
