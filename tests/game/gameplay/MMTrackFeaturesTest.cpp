/*
 * Checks the parts of a level that change what a shot can hit, the gift prizes, and the built-in
 * player's view of the same obstacles. The gameplay tests build a GameFixture, place gates, bridge
 * areas or barriers as plain engine objects, step frames, then read the controller's lists and the
 * shooter's state. The gift tests call the prize draw directly or reach it by exploding a marked
 * marble, and compare MMDataManager's counters before and after. Those counters outlive an engine,
 * so tests that build their own engine reset them before and after. The built-in player's tests
 * run no game: they fill a board by hand and query it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/dev/MMAutoPlayerChoice.h"
#include "game/gameplay/MMBarrierCotroller.h"
#include "game/gameplay/MMGiftRandom.h"
#include "game/gameplay/MMTopDownMarble.h"
#include "game/gameplay/MMTunnelGate.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game_test {
namespace {

using C = UIColor;
using M = MARMarbleColor;

// No two neighbours share a colour and red is absent, so a red shot that lands makes no group and
// the chain grows by exactly one, from 6 to 7.
const std::vector<C> kMixed = {C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN};

engine::GameObject& Place(engine::Engine& e, const char* name, engine::Vec3 at) {
  engine::GameObject& obj = e.CreateObject(name);
  obj.transform().SetPosition(at);
  return obj;
}

// Style and list index are assigned after AddComponent returns, so code running inside that call
// still sees their defaults. Both must be set before the next frame is stepped.
MMTunnelGate& Gate(engine::Engine& e, TUNNEL style, engine::Vec3 at, float radius,
                   int listIndex = 0) {
  engine::GameObject& obj = Place(e, "Gate", at);
  obj.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
  MMTunnelGate& gate = obj.AddComponent<MMTunnelGate>();
  gate.Style = style;
  gate._listIndex = listIndex;
  return gate;
}

/// A bridge area whose circle reaches only the marble at its centre.
MMTopDownMarble& Area(engine::Engine& e, int style, engine::Vec3 at) {
  engine::GameObject& obj = Place(e, "Area", at);
  obj.AddComponent<engine::BoxCollider2D>().SetSize({0.05f, 0.05f});
  MMTopDownMarble& area = obj.AddComponent<MMTopDownMarble>();
  area.Style = style;
  return area;
}

/// Puts a fired marble of `color` beside `target` (0.3 units off the track), in flight.
MMMarble& Aim(GameFixture& game, M color, const MMMarble& target) {
  MMMablesController& c = game.controller();
  MMMarble& fly =
      game.FlyingMarble(color, target.transform().position() + engine::Vec3{0, 0.3f, 0});
  // Handing over the marble and setting RELOAD by hand stands in for a real shot, which lets a
  // test choose the exact place where the marble meets the track.
  c.Shooter->FlyingMarble(&fly);
  c.Shooter->State = SHOOTER_STATE::RELOAD;
  return fly;
}

// The shot starts 0.3 from the target, inside the mouth's radius of 0.4, so for ten frames it must
// neither join nor be dropped by the shooter. Deactivating the mouth is the only change before the
// same marble is expected to land.
TEST(MMTrackFeaturesTest, TunnelMouthLetsTheShotPassUntilItIsGone) {
  GameFixture game({kMixed});
  MMMablesController& c = game.Play();
  game.Freeze(0);
  MMMarble* target = game.At(0, 2);
  MMTunnelGate& mouth = Gate(game.engine(), TUNNEL::BEGIN, target->transform().position(), 0.4f);
  // A hole gate at the same place does not shield anything.
  Gate(game.engine(), TUNNEL::END, target->transform().position(), 0.4f);
  // Gates of both styles register in the same list, so the END gate is known to take part while
  // the mouth does the shielding.
  ASSERT_EQ(c._tunnelGates.size(), 2u);

  MMMarble& fly = Aim(game, M::Red, *target);
  game.Step(10);
  EXPECT_EQ(fly.State(), MARBLE_STATE::FLY);
  EXPECT_EQ(c._Marbles.size(), kMixed.size());
  EXPECT_EQ(c.Shooter->FlyingMarble(), &fly);

  mouth.gameObject().SetActive(false);  // unregisters
  ASSERT_EQ(c._tunnelGates.size(), 1u);
  game.WaitShotEnd();
  EXPECT_EQ(c._Marbles.size(), kMixed.size() + 1);
}

// Sorting order doubles as the hit rule here: order 1 puts a marble under the bridge, order 201
// makes it hittable. The order stays on the marble after the area has gone, and a later area has
// to overwrite it.
TEST(MMTrackFeaturesTest, BridgeOrderKeepsAMarbleUnhittableUntilAnotherAreaChangesIt) {
  GameFixture game({kMixed});
  MMMablesController& c = game.Play();
  game.Freeze(0);
  MMMarble* target = game.At(0, 2);
  MMMarble* neighbour = game.At(0, 3);
  // The neighbour's order is read before the area exists, so the later comparison shows the area
  // left it alone whatever the starting value is.
  const int before = neighbour->_sprite->sortingOrder();
  MMTopDownMarble& under = Area(game.engine(), 1, target->transform().position());
  game.Step();
  EXPECT_EQ(target->_sprite->sortingOrder(), 1);
  EXPECT_TRUE(c._IsUnderBridges(&target->gameObject()));
  EXPECT_EQ(neighbour->_sprite->sortingOrder(), before);
  EXPECT_FALSE(c._IsUnderBridges(&neighbour->gameObject()));

  // The area goes and the marble moves on: it keeps its order and stays under the bridge.
  under.gameObject().SetActive(false);
  game.ShiftTrack(0, 0.3f);
  game.Step();
  EXPECT_EQ(target->_sprite->sortingOrder(), 1);
  // Aimed after the shift, because the shot has to sit beside the target's new place, not where
  // the area was.
  MMMarble& fly = Aim(game, M::Red, *target);
  game.Step(10);
  EXPECT_EQ(fly.State(), MARBLE_STATE::FLY) << "the shot passes a marble under a bridge";
  EXPECT_EQ(c._Marbles.size(), kMixed.size());

  // An area giving the usual order makes it hittable again; the shot waiting there joins.
  Area(game.engine(), 201, target->transform().position());
  game.WaitShotEnd();
  EXPECT_EQ(target->_sprite->sortingOrder(), 201);
  EXPECT_FALSE(c._IsUnderBridges(&target->gameObject()));
  EXPECT_EQ(c._Marbles.size(), kMixed.size() + 1);
}

TEST(MMTrackFeaturesTest, MovingBarrierIsTestedAtItsCurrentPlace) {
  GameFixture game({kMixed});
  MMMablesController& c = game.Play();
  game.Freeze(0);
  engine::GameObject& obj = Place(game.engine(), "Barrier", {0.0f, 6.0f, 0.0f});
  obj.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
  obj.AddComponent<MMBarrierCotroller>();
  ASSERT_EQ(c._barrier.size(), 1u);

  MMMarble& fly = game.FlyingMarble(M::Red, {3.0f, 6.0f, 0.0f});
  c.Shooter->FlyingMarble(&fly);
  c.Shooter->State = SHOOTER_STATE::RELOAD;
  game.Step(5);
  EXPECT_EQ(fly.State(), MARBLE_STATE::FLY) << "the barrier's first place is far away";

  obj.transform().SetPosition({3.2f, 6.0f, 0.0f});
  game.Step();
  EXPECT_EQ(c.Shooter->FlyingMarble(), nullptr);
  EXPECT_EQ(c.Shooter->State, SHOOTER_STATE::READY);
  // A shot stopped by a barrier is lost: its object is switched off, the shooter is ready again,
  // the chain count is zero and nothing is inserted in the track.
  EXPECT_FALSE(fly.gameObject().activeSelf());
  EXPECT_EQ(c._chainTime, 0);
  EXPECT_EQ(c._Marbles.size(), kMixed.size());
}

TEST(MMTrackFeaturesTest, HoleGatesFollowTheFrontMarbleOfTheirOwnTrack) {
  GameFixture game({kMixed});
  MMMablesController& c = game.Play();
  game.Freeze(0);
  struct Hole {
    MMTunnelGate* gate;
    engine::GameObject* glow;
    engine::Animator* anim;
  };
  std::vector<Hole> holes;
  // Both gates share place, radius and style, so any difference between them comes from the list
  // index alone.
  for (int listIndex : {0, 1}) {
    MMTunnelGate& gate = Gate(game.engine(), TUNNEL::END, {20.0f, 0.0f, 0.0f}, 0.5f, listIndex);
    engine::GameObject& glow = Place(game.engine(), "Glow", {20.0f, 0.0f, 0.0f});
    gate._effectHole = &glow;
    gate._animHole = &gate.gameObject().AddComponent<engine::Animator>();
    holes.push_back({&gate, &glow, gate._animHole});
  }
  MMMarble* front = game.At(0, 0);
  // The shift is the wanted path position minus the current one, which puts the front marble at
  // 90% of the path wherever it started, above the 85 asserted next.
  game.ShiftTrack(0, 0.9f * front->pathLenght - front->GetPositionPath());
  ASSERT_GT(front->GetPathPercent(), 85.0f);
  game.Step(61);  // the once-a-second check has run
  EXPECT_TRUE(holes[0].glow->activeSelf());
  EXPECT_FLOAT_EQ(holes[0].anim->speed(), 0.75f);
  // A second-track gate on a one-track level reads the empty track: slow and dark.
  EXPECT_FALSE(holes[1].glow->activeSelf());
  EXPECT_FLOAT_EQ(holes[1].anim->speed(), 0.25f);

  // The same formula now gives a negative shift, back to 50%. Calling the check directly avoids
  // stepping another second of frames.
  game.ShiftTrack(0, 0.5f * front->pathLenght - front->GetPositionPath());
  c._CheckPositionMArbleForEffect();
  EXPECT_FALSE(holes[0].glow->activeSelf());
  EXPECT_FLOAT_EQ(holes[0].anim->speed(), 0.25f);
}

// ---- gifts

struct GiftPanel {
  MMGiftRandom* gift;
  engine::GameObject* panel;
  engine::TextMesh* amount;
};

// The panel starts inactive, so finding it active later proves that a draw opened it. The gift
// component sits on the root, which stays active while its child panel is hidden.
GiftPanel MakeGiftPanel(engine::Engine& e) {
  engine::GameObject& root = e.CreateObject("GiftRandom");
  engine::GameObject& panel = e.CreateObject("Panel", &root.transform());
  panel.SetActive(false);
  engine::GameObject& text = e.CreateObject("Amount", &panel.transform());
  MMGiftRandom& gift = root.AddComponent<MMGiftRandom>();
  gift._objectGift = &panel;
  gift._txtnumberGift = &text.AddComponent<engine::TextMesh>();
  return {&gift, &panel, gift._txtnumberGift};
}

// Draws 50 and 74 fall in the heart range, 75 and 80 in the destroy range, 95 and 99 in the boom
// range. Each range has a condition, and gold is paid when it fails: draw 80 gives gold at level
// 8, while draw 75 gives a destroy at level 9.
TEST(MMGiftRandomTest, PrizeFollowsTheDrawAndFallsBackToGold) {
  using P = MMGiftRandom::Prize;
  struct Case {
    const char* name;
    int a;
    int level;
    int lives;
    P prize;
  };
  const Case cases[] = {
      {"low draw", 10, 30, 3, P::Gold},
      {"heart with a life missing", 50, 0, 4, P::Heart},
      {"heart with full lives", 74, 0, 5, P::Gold},
      {"destroy below level 9", 80, 8, 3, P::Gold},
      {"destroy from level 9", 75, 9, 5, P::Destroy},
      {"boom below level 19", 95, 18, 3, P::Gold},
      {"boom from level 19", 99, 19, 5, P::Boom},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case starts from reset data, since the counters would otherwise carry over the prize of
    // the case before.
    GameFixture::ResetRun();
    engine::Engine e(engine::Engine::Options{3, TEST_CONTENT_DIR, ""});
    MMDataManager& data = MMDataManager::Instance();
    data.LevelMain(k.level);
    data.Live(k.lives);
    // Counters are read after the level and lives are set and before the draw, so the checks
    // measure only what the draw added.
    const int gold = data.Gold();
    const int destroy = data.TimesDestroy();
    const int boom = data.TimesBoom();
    GiftPanel g = MakeGiftPanel(e);

    EXPECT_EQ(g.gift->RandomGift(k.a), k.prize);
    const int goldGain = data.Gold() - gold;
    EXPECT_EQ(data.Live(), k.lives + (k.prize == P::Heart ? 1 : 0));
    EXPECT_EQ(data.TimesDestroy(), destroy + (k.prize == P::Destroy ? 1 : 0));
    EXPECT_EQ(data.TimesBoom(), boom + (k.prize == P::Boom ? 1 : 0));
    if (k.prize == P::Gold) {
      // The gold amount is either 50 or 100, so the label is compared with the gain actually
      // booked, not with a fixed text.
      EXPECT_TRUE(goldGain == 50 || goldGain == 100) << goldGain;
      EXPECT_EQ(g.amount->text(), "+ " + std::to_string(goldGain));
    } else {
      EXPECT_EQ(goldGain, 0);
      EXPECT_EQ(g.amount->text(), "+ 1");
    }
    EXPECT_TRUE(g.panel->activeSelf());
  }
  GameFixture::ResetRun();
}

// After 45 frames the panel must have reached y = 2 and still be showing; 60 frames later, at
// frame 105, it must be hidden. The inner block destroys the engine before the data is reset.
TEST(MMGiftRandomTest, PanelRisesAndHides) {
  GameFixture::ResetRun();
  {
    engine::Engine e(engine::Engine::Options{3, TEST_CONTENT_DIR, ""});
    engine::test::FrameDriver frames(e, 60);
    GiftPanel g = MakeGiftPanel(e);
    g.gift->RandomGift(0);
    EXPECT_TRUE(g.panel->activeSelf());
    EXPECT_NEAR(g.panel->transform().position().x, -0.7f, 1e-5f);
    frames.Step(45);
    EXPECT_NEAR(g.panel->transform().position().y, 2.0f, 1e-4f);
    EXPECT_TRUE(g.panel->activeSelf());
    frames.Step(60);
    EXPECT_FALSE(g.panel->activeSelf());
  }
  GameFixture::ResetRun();
}

// The gift sits on one of two reds. A red shot at position 3 makes a group of three, and the
// yellow and green that then meet differ, so no second group follows and four marbles remain.
TEST(MMGiftRandomTest, ExplodingAGiftMarbleAwardsItOnce) {
  GameFixture game({{C::BLUE, C::YELLOW, C::RED, C::RED, C::GREEN, C::YELLOW}});
  MMMablesController& c = game.Play();
  game.Freeze(0);
  GiftPanel g = MakeGiftPanel(game.engine());
  // The controller is given the panel by hand, before the shot, so that the explosion has a gift
  // component to call.
  c._mmGiftRandom = g.gift;
  MMMarble* gifted = game.At(0, 2);
  gifted->_RandomGift();
  // Level 0 with full lives: every draw pays gold.
  const int gold = MMDataManager::Instance().Gold();
  game.ShootAt(M::Red, 0, 3, -0.6f);
  EXPECT_EQ(game.Colors(0), (std::vector<M>{M::Blue, M::Yellow, M::Green, M::Yellow}));
  const int gain = MMDataManager::Instance().Gold() - gold;
  EXPECT_TRUE(gain == 50 || gain == 100) << gain;
  EXPECT_FALSE(gifted->_isLightGift);
  EXPECT_TRUE(g.panel->activeSelf());
}

int GiftedMarbles(const MMMablesController& c) {
  int n = 0;
  for (const auto* list : {&c._Marbles, &c._Marbles2}) {
    for (engine::GameObject* obj : *list) {
      // The lookup result is tested for null before the flag is read, so an object without a
      // marble is skipped, not counted.
      if (const MMMarble* m = c.GetMarbleViaObj(obj); m != nullptr && m->_isLightGift) ++n;
    }
  }
  return n;
}

TEST(MMGiftRandomTest, OneMarbleCarriesAGiftFromLevel100On) {
  const std::vector<C> longChain(24, C::BLUE);
  // 101 entries make index 100 valid. Levels 99 and 100 get the same 24-marble chain, leaving the
  // level number as the only difference between the two runs; the others are short fillers.
  std::vector<std::vector<C>> levels(101, std::vector<C>{C::RED, C::GREEN});
  levels[99] = longChain;
  levels[100] = longChain;
  for (int level : {99, 100}) {
    SCOPED_TRACE(level);
    GameFixture game(levels, {}, 30, 60.0f);
    MMMablesController& c = game.Open(level);
    ASSERT_EQ(c.CurrentLevelIndex, level);
    // Stepping ends at the first gift or after 1200 frames, which is 40 seconds at 30 frames a
    // second. Level 99 is expected to use up the whole time without one.
    const int frames = game.StepUntil([&] { return GiftedMarbles(c) > 0; }, 30 * 40);
    if (level == 99) {
      EXPECT_EQ(GiftedMarbles(c), 0);
      continue;
    }
    // Drawn 20 to 34 s after the 4 s countdown.
    EXPECT_GE(frames, 30 * 23);
    // The latest draw is 4 + 34 = 38 s; one second of slack gives 1170 frames, still below the
    // 1200-frame limit. The lower bound takes the same second off 24 s.
    EXPECT_LE(frames, 30 * 39);
    EXPECT_EQ(GiftedMarbles(c), 1);
    EXPECT_FALSE(c.IsEndGame);
  }
}

// ---- the built-in player

using Choice = MMAutoPlayerChoice;

/// A chain along y = 12, front at x = 4, one spacing (two radii of 0.5) apart toward -x.
Choice::Board ChainBoard(const std::vector<M>& colors, M loaded) {
  // Records and track marbles are filled in the same loop, so index i means the same marble in
  // both. The firing place is left for the caller to set.
  std::vector<MARMarble> records;
  Choice::Board board;
  Choice::Track track;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    records.emplace_back(colors[i]);
    Choice::Marble m;
    m.place = {4.0f - static_cast<float>(i), 12.0f};
    m.percent = 90.0f - static_cast<float>(i);
    track.marbles.push_back(m);
  }
  track.collection = MARCollection(records);
  // The pusher sits one spacing behind the last marble: with five colours the last is at x = 0 and
  // the pusher at x = -1.
  track.pusher = engine::Vec2{4.0f - static_cast<float>(colors.size()), 12.0f};
  board.tracks.push_back(std::move(track));
  board.radius = 0.5f;
  board.pusherRadius = 0.5f;
  board.loaded = MARMarble(loaded);
  return board;
}

TEST(MMAutoPlayerFeaturesTest, ShotTraceKnowsBridgesMouthsAndBarriers) {
  struct Case {
    const char* name;
    bool underBridge;
    std::vector<Choice::Circle> mouths;
    std::vector<Choice::Circle> barriers;
    int position;  // first hit: marble position, -1 for a barrier, -2 for none
    float along;   // where it touches (checked when a hit is expected)
  };
  // The shot flies straight up from (4, 0) at the marble at (4, 12) (position 0): alone it
  // touches it from 12 - 0.995 on.
  const Case cases[] = {
      {"plain", false, {}, {}, 0, 11.005f},
      {"under a bridge", true, {}, {}, -2, 0.0f},
      {"mouth over the marble", false, {{{4.0f, 12.0f}, 1.0f}}, {}, -2, 0.0f},
      {"mouth before the marble", false, {{{4.0f, 10.5f}, 1.0f}}, {}, 0, 12.0f},
      {"mouth elsewhere", false, {{{0.0f, 6.0f}, 1.0f}}, {}, 0, 11.005f},
      {"barrier on the way", false, {}, {{{4.0f, 6.0f}, 0.5f}}, -1, 5.0f},
      {"barrier under a mouth", false, {{{4.0f, 6.0f}, 2.0f}}, {{{4.0f, 6.0f}, 0.5f}}, 0, 11.005f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Choice::Board board = ChainBoard({M::Red}, M::Red);
    // Firing from directly below the marble makes the distance along the shot equal to the height
    // y, so the expected values can be read as heights.
    board.from = {4.0f, 0.0f};
    board.tracks[0].marbles[0].underBridge = k.underBridge;
    // A mouth hides contacts that happen inside its circle. The one centred at 10.5 covers 9.5 to
    // 11.5, which includes the plain contact at 11.005, so the hit is expected later, at 12. The
    // one centred on the marble covers 11 to 13 and leaves no hit.
    board.tunnelMouths = k.mouths;
    // A barrier is touched when the two radii meet: 6 - (0.5 + 0.5) = 5. Under a mouth covering 4
    // to 8 that contact is ignored and the shot goes on to the marble.
    board.barriers = k.barriers;
    const std::vector<Choice::Hit> hits = Choice::TraceShot(board, {4.0f, 12.0f}, 0.0f);
    if (k.position == -2) {
      EXPECT_TRUE(hits.empty());
      continue;
    }
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().position, k.position);
    EXPECT_NEAR(hits.front().along, k.along, 1e-3f);
  }
}

TEST(MMAutoPlayerFeaturesTest, NeverAimsAtAMarbleUnderABridge) {
  Choice::Board board = ChainBoard({M::Blue, M::Red, M::Red, M::Green, M::Yellow}, M::Red);
  board.from = {2.0f, 0.0f};
  const Choice::Decision open = Choice::Choose(board);
  // This first choice is the baseline: with the reds in the open, the player shoots and makes one
  // group, so the flags set below are what changes the situation.
  ASSERT_EQ(open.kind, Choice::Decision::Kind::Shoot);
  EXPECT_EQ(open.groups, 1);

  board.tracks[0].marbles[1].underBridge = true;
  board.tracks[0].marbles[2].underBridge = true;
  // The reds cannot be hit; a red may still join them through a neighbour in the open.
  const Choice::Decision hidden = Choice::Choose(board);
  // Positions 1 and 2 are the hidden reds. Only these targets are ruled out; the test leaves open
  // which other move is chosen.
  EXPECT_NE(hidden.position, 1);
  EXPECT_NE(hidden.position, 2);
}

}  // namespace
}  // namespace game_test
