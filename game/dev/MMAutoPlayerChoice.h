#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/MARCollection.h"
#include "game/data/MARMarble.h"
#include "game/data/MARMarbleColor.h"

namespace ZOLT::MARBLE {

/// The built-in player's decision for one ready shooter, worked out from a snapshot of the
/// board alone (no engine), so it can be tested on small hand-made boards.
///
/// A shot flies in a straight line from the shooter and joins the first marble it touches.
/// For aims at and beside every visible marble, the choice traces the line to what it would
/// touch first and predicts, on a copy of that track's collection, what inserting the
/// record there would explode, with the side of insertion the controller's hit rule picks
/// from where the shot touches. Where the hit test could take either of two marbles, the
/// worse outcome counts; a shot that would meet a pusher first is no place at all.
/// Deterministic: full ties go to the earlier track, position and aim.
class MMAutoPlayerChoice final {
 public:
  /// One record of a track, in the collection's order (position 0 nearest the hole).
  struct Marble {
    engine::Vec2 place{0.0f};     // world x, y now
    engine::Vec2 velocity{0.0f};  // world units per second along its track
    float percent = 0.0f;         // how far along its track, 0 to 100
    /// On the board at all (a record whose marble is missing neither blocks nor is aimed at).
    bool present = true;
    /// Seen on screen and in a state a shot can join.
    bool hittable = true;
    /// Lying under a bridge: a shot passes it by.
    bool underBridge = false;
  };

  /// A round area of the play field (world centre and radius).
  struct Circle {
    engine::Vec2 centre{0.0f};
    float radius = 0.0f;
    engine::Vec2 velocity{0.0f};  // world units per second (a barrier may walk about)
  };

  /// What the level is won by, as far as the choice plays for it. `Usual` is a classic level
  /// (and the laws a classic game wins the same way: the time and score laws).
  enum class Goal {
    Usual,
    /// No marble of the law's colour may be left on the tracks.
    ClearColour,
    /// Marbles of the law's two colours exploded up to a target.
    ExplodeColours,
    /// A score target, with a boss whose barrier takes shots that would only grow a chain.
    Boss,
  };

  struct Track {
    MARCollection collection;
    std::vector<Marble> marbles;  // same order and length as collection.ListMarbles()
    std::optional<engine::Vec2> pusher;
    bool pusherUnderBridge = false;
  };

  struct Board {
    std::vector<Track> tracks;
    engine::Vec2 from{0.0f};  // where a fired marble starts
    float radius = 0.5f;      // marble radius, world units
    float pusherRadius = 0.5f;
    float shotSpeed = 33.0f;  // world units per second
    /// How far a shot flies between two hit tests (one frame).
    float stepLength = 33.0f / 60.0f;
    /// Seconds between the decision and the marble leaving the shooter (the tap's frames).
    float inputDelay = 3.0f / 60.0f;
    MARMarble loaded;
    std::optional<MARMarble> next;
    /// Whether tapping the marble shooter table to change marbles is possible now.
    bool canSwap = false;
    /// Whether a tap at this world point would reach the play field as a shot (on screen,
    /// not over a button or the shooter's table). Null accepts every point.
    std::function<bool(engine::Vec2)> canTap;
    /// Tunnel mouths: while the shot's centre is within one's radius plus a marble radius
    /// it touches nothing.
    std::vector<Circle> tunnelMouths;
    /// Barriers: a shot touching one (radius plus a marble radius) is destroyed.
    std::vector<Circle> barriers;

    Goal goal = Goal::Usual;
    /// The colours the goal counts: one for ClearColour, the pair for ExplodeColours.
    std::vector<MARMarbleColor> lawColors;
    /// Which of `barriers` is the boss's (-1: none); under the Boss goal a shot at it is worth
    /// more than one that only adds a marble to a chain.
    int bossBarrier = -1;
  };

  struct Decision {
    enum class Kind { Wait, Shoot, Swap };
    Kind kind = Kind::Wait;
    /// The aimed record (track, collection position), or -1 for a shot at open space or at
    /// the boss.
    int track = -1;
    int position = -1;
    engine::Vec2 aim{0.0f};  // world point to tap for a shot
    int groups = 0;          // predicted explosion groups of the shot
    int exploded = 0;        // predicted records exploded in all
    /// Of those, the records that count for the goal's colours (a ClearColour shot leaves
    /// out the fired marble itself: it was never on the tracks).
    int lawExploded = 0;
    bool atBoss = false;  // a shot at the boss's barrier
  };

  /// In order: under a colour goal, the shot of the loaded marble that explodes the most
  /// records of the goal's colours (then by the usual order below), else a swap when only the
  /// next marble has such a shot; the shot of the loaded marble with the most groups (then the
  /// most records, then nearest the hole); a swap when only the next marble makes a group;
  /// under the Boss goal, a shot at the boss's barrier when nothing lies on the way; the
  /// loaded marble beside one of its colour nearest the hole (to build a pair); a swap when
  /// only the next marble has such a place; a shot into open space (it leaves the screen); the
  /// reachable marble farthest from the hole; else wait.
  static Decision Choose(const Board& board);

  /// Under the Boss goal, where to aim to hit the boss's barrier (its place when the shot
  /// arrives) when the straight line meets nothing else first, with some room to spare for
  /// marbles moving along their tracks.
  static std::optional<engine::Vec2> BossAim(const Board& board);

  /// Which item the player should load now, given which of the two it may start.
  enum class Item { None, Boom, Destroy };
  /// Destroy when a chain's front marble is past `kDangerPercent` of its track, or when
  /// neither the loaded nor the next marble can make a group; else Boom when one fired now
  /// would take at least `kBoomWorth` records (the Boom included).
  static Item ChooseItem(const Board& board, bool boomReady, bool destroyReady);
  static constexpr float kDangerPercent = 45.0f;
  static constexpr int kBoomWorth = 5;

  /// What `record` would explode when fired at record `position` of `track` and touching it
  /// with its centre at `contact`, `seconds` from now: the insertion the controller's hit
  /// rule makes, done on a copy of the collection. Empty when the rule finds no place.
  static MARCollection::Groups PredictGroups(const Board& board, int track, int position,
                                             const MARMarble& record, engine::Vec2 contact,
                                             float seconds = 0.0f);

  /// Where to aim for record `position` of `track` (its place when the shot arrives) and the
  /// seconds until then.
  static engine::Vec2 LeadAim(const Board& board, int track, int position, float* seconds);

  /// A marble or pusher a shot may join.
  struct Hit {
    int track = -1;
    int position = -1;           // collection position; -1 for the track's pusher
    float along = 0.0f;          // distance flown when it touches
    engine::Vec2 contact{0.0f};  // the shot's centre then
    /// The share of frame timings in which the hit test takes this one.
    float chance = 0.0f;
    int barrier = -1;  // index in the board's barriers for a barrier, else -1
  };

  /// What a shot at `aim` may join, nearest first; marbles and barriers are moved on by
  /// `seconds`. The hit test runs once a frame and takes, of what the shot then touches, the
  /// first in its own order (first track before second, rear before front, then pushers, then
  /// barriers as track -1 position -1, the last barrier first); so anything touched within one
  /// frame's flight after the first touch may be the one, by its chance. Marbles and pushers
  /// under a bridge are passed by, and nothing is touched over a tunnel mouth (a touch
  /// starting there counts from where the shot leaves the mouth, if it still touches). Empty
  /// when it touches nothing.
  static std::vector<Hit> TraceShot(const Board& board, engine::Vec2 aim, float seconds);

  /// Hits less likely than this are left out of a prediction.
  static constexpr float kLikelyHit = 0.2f;

  /// Distance from the shot's centre at which it touches a marble (the hit test's reach).
  static constexpr float kTouchRadii = 1.99f;
};

}  // namespace ZOLT::MARBLE
