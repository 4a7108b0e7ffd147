// The built-in player's choice on small hand-made boards: chains laid out in a straight
// line, one spacing (two radii) apart, front marble (nearest the hole) on the right.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/dev/MMAutoPlayerChoice.h"

namespace ZOLT::MARBLE {
namespace {

using Choice = MMAutoPlayerChoice;
using Kind = Choice::Decision::Kind;
using C = MARMarbleColor;

constexpr float kRadius = 0.5f;

/// A chain along y = `y`, front at x = `frontX`, one spacing apart toward -x, its pusher one
/// spacing behind the tail. Percent falls from 90 at the front by one per marble.
Choice::Track Chain(const std::vector<C>& colors, float y = 12.0f, float frontX = 4.0f,
                    float spacing = 2.0f * kRadius) {
  std::vector<MARMarble> records;
  Choice::Track track;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    records.emplace_back(colors[i]);
    Choice::Marble m;
    m.place = {frontX - spacing * static_cast<float>(i), y};
    m.percent = 90.0f - static_cast<float>(i);
    track.marbles.push_back(m);
  }
  track.collection = MARCollection(records);
  track.pusher = engine::Vec2{frontX - spacing * static_cast<float>(colors.size()), y};
  return track;
}

Choice::Board Board(std::vector<Choice::Track> tracks, C loaded,
                    std::optional<C> next = std::nullopt, bool canSwap = false) {
  Choice::Board board;
  board.tracks = std::move(tracks);
  board.radius = kRadius;
  board.pusherRadius = kRadius;
  board.loaded = MARMarble(loaded);
  if (next) board.next = MARMarble(*next);
  board.canSwap = canSwap;
  return board;
}

float DistanceToRay(engine::Vec2 p, engine::Vec2 from, engine::Vec2 through) {
  const engine::Vec2 u = (through - from) / std::hypot(through.x - from.x, through.y - from.y);
  const float t = std::max(0.0f, (p.x - from.x) * u.x + (p.y - from.y) * u.y);
  const engine::Vec2 closest = from + u * t;
  return std::hypot(p.x - closest.x, p.y - closest.y);
}

TEST(MMAutoPlayerChoiceTest, ChoosesTheShotSwapOrFallbackInOrder) {
  struct Case {
    const char* name;
    std::vector<C> chain;
    C loaded;
    std::optional<C> next;
    bool canSwap;
    Kind kind;
    int position;  // -1: a shot at open space, or no target
    int groups;
  };
  const Case cases[] = {
      {"of two equal groups the one nearer the hole",
       {C::Blue, C::Red, C::Red, C::Green, C::Red, C::Red, C::Blue},
       C::Red,
       std::nullopt,
       false,
       Kind::Shoot,
       1,
       1},
      {"a chain reaction beats a group nearer the hole",
       {C::Yellow, C::Red, C::Red, C::Yellow, C::Green, C::Blue, C::Red, C::Red, C::Blue, C::Blue},
       C::Red,
       std::nullopt,
       false,
       Kind::Shoot,
       6,
       2},
      {"swap when only the next marble makes a group",
       {C::Green, C::Yellow, C::Red, C::Red, C::Blue},
       C::Yellow,
       C::Red,
       true,
       Kind::Swap,
       -1,
       0},
      {"without a swap, build a pair instead",
       {C::Green, C::Yellow, C::Red, C::Red, C::Blue},
       C::Yellow,
       C::Red,
       false,
       Kind::Shoot,
       1,
       0},
      {"the pair nearest the hole",
       {C::Green, C::Blue, C::Yellow, C::Blue, C::Yellow},
       C::Yellow,
       C::Green,
       true,
       Kind::Shoot,
       2,
       0},
      {"swap when only the next marble can pair",
       {C::Green, C::Blue, C::Green, C::Blue},
       C::Yellow,
       C::Green,
       true,
       Kind::Swap,
       -1,
       0},
      {"nothing fits: a shot into open space",
       {C::Green, C::Blue, C::Green, C::Blue},
       C::Yellow,
       std::nullopt,
       false,
       Kind::Shoot,
       -1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choice::Board board = Board({Chain(c.chain)}, c.loaded, c.next, c.canSwap);
    const auto before = board.tracks[0].collection.ListMarbles();
    const Choice::Decision d = Choice::Choose(board);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.position, c.position);
    EXPECT_EQ(d.groups, c.groups);
    if (d.kind == Kind::Shoot && d.position >= 0) {
      EXPECT_EQ(d.track, 0);
      // The line of the shot really meets the marble it is counted for.
      const auto& target = board.tracks[0].marbles[static_cast<std::size_t>(d.position)];
      EXPECT_LT(DistanceToRay(target.place, board.from, d.aim), Choice::kTouchRadii * kRadius);
    }
    if (d.kind == Kind::Shoot && d.position < 0) {
      for (const auto& m : board.tracks[0].marbles) {
        EXPECT_GE(DistanceToRay(m.place, board.from, d.aim), 2.0f * kRadius);
      }
    }
    // Predictions work on copies: the game's collection is never touched.
    EXPECT_EQ(board.tracks[0].collection.ListMarbles(), before);
  }
}

TEST(MMAutoPlayerChoiceTest, CountsOnlyWhatTheShotTouchesFirstAndWhereATapCanLand) {
  struct Case {
    const char* name;
    float blockerX;  // a green marble on a second track at y = 3
    bool tapAnywhere;
    int position;
  };
  // Blue, Red, Red, Blue at y = 6 from x = 1 to -2: the reds sit at x = 0 and -1.
  const Case cases[] = {
      {"a clear line to the red pair", 4.0f, true, 1},
      {"a marble across both lines", -0.5f, true, -1},
      {"the red pair under a button", 4.0f, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choice::Board board = Board({Chain({C::Blue, C::Red, C::Red, C::Blue}, 6.0f, 1.0f),
                                 Chain({C::Green}, 3.0f, c.blockerX)},
                                C::Red);
    if (!c.tapAnywhere) board.canTap = [](engine::Vec2 p) { return p.y < 5.0f; };
    const Choice::Decision d = Choice::Choose(board);
    ASSERT_EQ(d.kind, Kind::Shoot);
    EXPECT_EQ(d.position, c.position);
    EXPECT_EQ(d.groups, c.position >= 0 ? 1 : 0);
    if (!c.tapAnywhere) {
      EXPECT_LT(d.aim.y, 5.0f);
    }
  }
}

TEST(MMAutoPlayerChoiceTest, PredictsTheSideTheHitRuleInsertsOn) {
  struct Case {
    const char* name;
    std::vector<C> chain;
    std::vector<float> xs;  // places along y = 5
    C shot;
    int target;
    engine::Vec2 contact;
    int groups;
  };
  const Case cases[] = {
      {"inner marble touched on its front side joins ahead of it",
       {C::Red, C::Red, C::Green, C::Blue, C::Blue},
       {5, 4, 3, 2, 1},
       C::Red,
       2,
       {3.5f, 3.1f},
       1},
      {"inner marble touched on its rear side joins behind it",
       {C::Red, C::Red, C::Green, C::Blue, C::Blue},
       {5, 4, 3, 2, 1},
       C::Red,
       2,
       {2.5f, 3.1f},
       0},
      {"across a gap the rule turns round",
       {C::Red, C::Red, C::Green, C::Blue, C::Blue},
       {5.5f, 4, 2.5f, 1, 0},
       C::Red,
       2,
       {2.0f, 3.1f},
       1},
      {"tail touched from the chain's side joins ahead of it",
       {C::Red, C::Red, C::Blue},
       {4, 3, 2},
       C::Red,
       2,
       {2.6f, 3.1f},
       1},
      {"tail touched from the pusher's side is appended",
       {C::Red, C::Red, C::Blue},
       {4, 3, 2},
       C::Red,
       2,
       {1.4f, 3.1f},
       0},
      {"front marble touched from ahead gets a new front",
       {C::Green, C::Blue, C::Blue},
       {4, 3, 2},
       C::Blue,
       0,
       {4.6f, 3.1f},
       0},
      {"front marble touched from behind joins behind it",
       {C::Green, C::Blue, C::Blue},
       {4, 3, 2},
       C::Blue,
       0,
       {3.4f, 3.1f},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choice::Track track = Chain(c.chain, 5.0f);
    for (std::size_t i = 0; i < c.xs.size(); ++i) track.marbles[i].place.x = c.xs[i];
    track.pusher = engine::Vec2{c.xs.back() - 2.0f * kRadius, 5.0f};
    const Choice::Board board = Board({track}, c.shot);
    const auto groups = Choice::PredictGroups(board, 0, c.target, board.loaded, c.contact);
    EXPECT_EQ(static_cast<int>(groups.size()), c.groups);
    if (c.groups > 0) {
      EXPECT_EQ(groups[0].size(), 3u);
    }
  }
}

TEST(MMAutoPlayerChoiceTest, TheHitTestTakesTheRearOfTwoMarblesTouchedInOneFrame) {
  // Straight up past two marbles beside the line: the front one (x = 0.3) is touched first,
  // the rear one (x = -0.6, a little higher) a tenth of a unit later.
  Choice::Track track = Chain({C::Red, C::Blue}, 10.0f);
  track.pusher.reset();
  track.marbles[0].place = {0.3f, 10.0f};
  const float reach = Choice::kTouchRadii * kRadius;
  const float firstTouch = 10.0f - std::sqrt(reach * reach - 0.09f);
  const float rearY = firstTouch + 0.1f + std::sqrt(reach * reach - 0.36f);
  track.marbles[1].place = {-0.6f, rearY};
  const Choice::Board board = Board({track}, C::Red);
  const auto hits = Choice::TraceShot(board, {0.0f, 20.0f}, 0.0f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].position, 0);
  EXPECT_NEAR(hits[0].along, firstTouch, 1e-3);
  EXPECT_NEAR(hits[0].chance, 0.1f / board.stepLength, 1e-3);
  EXPECT_EQ(hits[1].position, 1);
  EXPECT_NEAR(hits[1].chance, 1.0f - 0.1f / board.stepLength, 1e-3);
}

TEST(MMAutoPlayerChoiceTest, LeadsAMovingMarbleByTheFlightTime) {
  Choice::Track track = Chain({C::Red}, 10.0f, 0.0f);
  track.marbles[0].velocity = {1.0f, 0.0f};
  track.pusher.reset();
  Choice::Board board = Board({track}, C::Red);
  float seconds = 0.0f;
  const engine::Vec2 aim = Choice::LeadAim(board, 0, 0, &seconds);
  // It flies until it touches: 10 units less the touch reach, at 33 units a second.
  const float expected = board.inputDelay + (10.0f - Choice::kTouchRadii * kRadius) / 33.0f;
  EXPECT_NEAR(seconds, expected, 1e-3);
  EXPECT_NEAR(aim.x, expected, 1e-3);
  EXPECT_FLOAT_EQ(aim.y, 10.0f);

  // A marble moving into the line by the time the shot passes is what it touches first.
  board.tracks.push_back(Chain({C::Green}, 5.0f, -0.4f - 0.5f * seconds));
  board.tracks[1].pusher.reset();
  for (const float vx : {1.0f, -1.0f}) {
    SCOPED_TRACE(vx);
    board.tracks[1].marbles[0].velocity = {vx, 0.0f};
    const auto hits = Choice::TraceShot(board, aim, seconds);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().track, vx > 0.0f ? 1 : 0);
  }
}

TEST(MMAutoPlayerChoiceTest, PlaysForTheColoursOfTheLaw) {
  using Goal = Choice::Goal;
  // Loaded blue: at positions 2-3 three blues go and then three reds close up behind them
  // (6 records); at positions 8-10 four blues go and then three greens (7 records).
  const std::vector<C> twoShots = {C::Yellow, C::Red,    C::Blue,  C::Blue,  C::Red,
                                   C::Red,    C::Yellow, C::Green, C::Blue,  C::Blue,
                                   C::Blue,   C::Green,  C::Green, C::Yellow};
  // Loaded green makes a group at 1-2; only the next marble, red, has the reds at 5-6.
  const std::vector<C> swapFor = {C::Yellow, C::Green, C::Green, C::Yellow,
                                  C::Blue,   C::Red,   C::Red,   C::Blue};
  struct Case {
    const char* name;
    std::vector<C> chain;
    C loaded;
    std::optional<C> next;
    Goal goal;
    std::vector<C> lawColors;
    Kind kind;
    int firstPosition, lastPosition;  // the aimed record lies in this range
    int exploded;
    int lawExploded;
  };
  const Case cases[] = {
      {"no law: the bigger explosion",
       twoShots,
       C::Blue,
       std::nullopt,
       Goal::Usual,
       {},
       Kind::Shoot,
       8,
       10,
       7,
       0},
      {"law colour behind a smaller explosion",
       twoShots,
       C::Blue,
       std::nullopt,
       Goal::ClearColour,
       {C::Red},
       Kind::Shoot,
       2,
       3,
       6,
       3},
      {"a pair with one colour in the smaller explosion",
       twoShots,
       C::Blue,
       std::nullopt,
       Goal::ExplodeColours,
       {C::Yellow, C::Red},
       Kind::Shoot,
       2,
       3,
       6,
       3},
      {"the pair's colours in both: more of them wins over fewer",
       twoShots,
       C::Blue,
       std::nullopt,
       Goal::ExplodeColours,
       {C::Red, C::Blue},
       Kind::Shoot,
       2,
       3,
       6,
       6},
      {"the pair's colours in both: the bigger one has more",
       twoShots,
       C::Blue,
       std::nullopt,
       Goal::ExplodeColours,
       {C::Green, C::Blue},
       Kind::Shoot,
       8,
       10,
       7,
       7},
      // The fired blue was never on the tracks: clearing blue counts the three there.
      {"clearing the loaded colour",
       twoShots,
       C::Blue,
       std::nullopt,
       Goal::ClearColour,
       {C::Blue},
       Kind::Shoot,
       8,
       10,
       7,
       3},
      {"no shot reaches the law colour: the usual choice",
       twoShots,
       C::Blue,
       std::nullopt,
       Goal::ClearColour,
       {C::Violet},
       Kind::Shoot,
       8,
       10,
       7,
       0},
      {"no law: the loaded marble's group",
       swapFor,
       C::Green,
       C::Red,
       Goal::Usual,
       {},
       Kind::Shoot,
       1,
       2,
       3,
       0},
      {"only the next marble reaches the law colour: swap",
       swapFor,
       C::Green,
       C::Red,
       Goal::ClearColour,
       {C::Red},
       Kind::Swap,
       -1,
       -1,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choice::Board board = Board({Chain(c.chain)}, c.loaded, c.next, c.next.has_value());
    board.goal = c.goal;
    board.lawColors = c.lawColors;
    const Choice::Decision d = Choice::Choose(board);
    ASSERT_EQ(d.kind, c.kind);
    EXPECT_GE(d.position, c.firstPosition);
    EXPECT_LE(d.position, c.lastPosition);
    EXPECT_EQ(d.exploded, c.exploded);
    EXPECT_EQ(d.lawExploded, c.lawExploded);
  }
}

TEST(MMAutoPlayerChoiceTest, UnderTheBossLawTheBossTakesWhatWouldOnlyLengthenAChain) {
  using Goal = Choice::Goal;
  // Loaded blue pairs with the blue at position 1 (x = 3); loaded yellow makes a group.
  const std::vector<C> chain = {C::Green, C::Blue, C::Yellow, C::Yellow, C::Green};
  constexpr float kBossRadius = 0.51f;
  struct Case {
    const char* name;
    Goal goal;
    C loaded;
    engine::Vec2 boss;
    std::optional<engine::Vec2> blockingMarble;  // on a second track
    std::optional<engine::Vec2> blockingPusher;  // of a second, empty track
    bool atBoss;
    int position;  // the aimed record when not at the boss
    engine::Vec2 blockerVelocity{0.0f};
  };
  const Case cases[] = {
      {"a clear line to the boss beats a pair", Goal::Boss, C::Blue, {-3, 6}, {}, {}, true, -1},
      {"marbles beyond the boss do not count", Goal::Boss, C::Blue, {1, 6}, {}, {}, true, -1},
      {"a marble on the way: the pair",
       Goal::Boss,
       C::Blue,
       {-3, 6},
       engine::Vec2{-1.5f, 3},
       {},
       false,
       1},
      // Where the shot reaches the boss the marble has gone, but the shot meets it before.
      {"a marble on the way now, moving off it",
       Goal::Boss,
       C::Blue,
       {-6, 12},
       engine::Vec2{-1.5f, 3},
       {},
       false,
       1,
       {-4.0f, 0.0f}},
      {"a pusher on the way: the pair",
       Goal::Boss,
       C::Blue,
       {-3, 6},
       {},
       engine::Vec2{-1.5f, 3},
       false,
       1},
      {"a group still comes first", Goal::Boss, C::Yellow, {-3, 6}, {}, {}, false, 2},
      {"no boss law: the pair", Goal::Usual, C::Blue, {-3, 6}, {}, {}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Choice::Track> tracks = {Chain(chain)};
    if (c.blockingMarble) {
      tracks.push_back(Chain({C::Red}, c.blockingMarble->y, c.blockingMarble->x));
      tracks.back().pusher.reset();
      tracks.back().marbles[0].velocity = c.blockerVelocity;
    }
    if (c.blockingPusher) tracks.push_back(Chain({}, c.blockingPusher->y, c.blockingPusher->x));
    Choice::Board board = Board(std::move(tracks), c.loaded);
    board.goal = c.goal;
    board.barriers.push_back({{-6, 1}, kBossRadius});  // a barrier of the map, off the lines
    board.barriers.push_back({c.boss, kBossRadius});
    board.bossBarrier = 1;
    const Choice::Decision d = Choice::Choose(board);
    ASSERT_EQ(d.kind, Kind::Shoot);
    EXPECT_EQ(d.atBoss, c.atBoss);
    if (c.atBoss) {
      EXPECT_LT(DistanceToRay(c.boss, board.from, d.aim), 0.05f);
      // What the trace meets first is the boss's barrier.
      const auto hits = Choice::TraceShot(board, d.aim, 0.0f);
      ASSERT_FALSE(hits.empty());
      EXPECT_EQ(hits.front().barrier, 1);
    } else {
      EXPECT_EQ(d.track, 0);
      EXPECT_EQ(d.position, c.position);
    }
  }
}

TEST(MMAutoPlayerChoiceTest, AimsWhereTheWalkingBossWillBe) {
  Choice::Track track = Chain({C::Green, C::Blue}, 12.0f);
  Choice::Board board = Board({track}, C::Blue);
  board.goal = Choice::Goal::Boss;
  board.barriers.push_back({{-3, 6}, 0.51f, {2.5f, 0.0f}});
  board.bossBarrier = 0;
  const Choice::Decision d = Choice::Choose(board);
  ASSERT_TRUE(d.atBoss);
  // It walks toward +x while the shot flies, so the shot goes ahead of where it is now...
  EXPECT_GT(d.aim.x, -3.0f + 0.2f);
  // ...to where it has walked by the time the shot reaches it.
  const float reach = 0.51f + kRadius;
  const float seconds = board.inputDelay + (std::hypot(d.aim.x, d.aim.y) - reach) / board.shotSpeed;
  const auto hits = Choice::TraceShot(board, d.aim, seconds);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().barrier, 0);
  EXPECT_LT(DistanceToRay({-3.0f + 2.5f * seconds, 6.0f}, board.from, d.aim), 0.05f);
}

}  // namespace
}  // namespace ZOLT::MARBLE
