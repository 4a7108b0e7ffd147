#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/dev/MMAutoPlayerChoice.h"
#include "game/dev/MMAutoPlayerMenu.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace ZOLT::MARBLE {

class MMMablesController;
class MMShooterController;

/// The built-in player of a classic or adventure game (the program's `--autoplay`), on an
/// object kept across scene loads. It plays through the same input as a person: it pushes a
/// touch down one frame and up the next, in screen pixels, at the point it picked; a tap on
/// the shooter's table changes marbles.
///
/// Outside play it goes through the menus (MMAutoPlayerMenu): from the menu it starts the
/// current level, and on a result screen it goes on to the next level, plays again or plays
/// the item tutorial offered; in a game it first goes through the panel over it (the
/// first level's how-to-play pages, an adventure level's law, the tutorial game's intro).
/// It decides shots only while a game runs and its shooter is ready to fire (started, READY,
/// firing allowed, a marble loaded) and waits `kFramesBetweenShots` ready frames after
/// each tap. The choice itself is MMAutoPlayerChoice's, on a snapshot of the board.
/// When the item buttons let it start Boom or Destroy, it presses the button the choice picks
/// (a touch on the button's screen rectangle) before deciding on a shot; in the tutorial game
/// it presses the item taught as soon as the pointing hand shows over it. In an adventure game
/// it plays for the level's law (MMAutoPlayerChoice::Goal); it follows the barriers from frame
/// to frame to know how fast they move, since the boss walks about carrying one.
/// Deterministic: it draws no random numbers.
class MMAutoPlayer final : public engine::Component {
 public:
  /// Ready frames between two taps, as a person would take (at 60 frames a second).
  static constexpr int kFramesBetweenShots = 10;
  static constexpr int kFramesAfterSwap = 4;
  /// Marble changes in a row before the player fires whatever is loaded.
  static constexpr int kMaxSwapsInRow = 2;
  /// Screen pixels kept clear at the edges when choosing tap points.
  static constexpr float kScreenMargin = 8.0f;

  void Update() override;

  /// Taps made (shots, changes and item presses), for logs and tests.
  int taps() const { return _taps; }
  /// Item buttons pressed.
  int itemPresses() const { return _itemPresses; }

 private:
  /// The board as the choice sees it; false when there is nothing to decide on.
  bool _Snapshot(const MMMablesController& controller, const MMShooterController& shooter,
                 const engine::Camera& camera, MMAutoPlayerChoice::Board& board) const;
  /// Track `t` of the board: every marble of its collection (where it is and how it moves,
  /// whether a shot can hit it) and its pusher.
  MMAutoPlayerChoice::Track _SnapshotTrack(const MMMablesController& controller,
                                           const engine::Camera& camera, int t,
                                           const MARCollection& collection, float clockScale) const;
  /// The tunnel mouths and the barriers (with the velocities followed so far).
  void _SnapshotObstacles(const MMMablesController& controller,
                          MMAutoPlayerChoice::Board& board) const;
  /// Whether a tap at this world point reaches the play field as a shot.
  bool _CanTapField(const MMMablesController& controller, const engine::Camera& camera,
                    engine::Vec2 world) const;
  /// A screen point whose release lands on the shooter's table (or its loaded marble).
  std::optional<engine::Vec2> _SwapPoint(const MMMablesController& controller,
                                         const MMShooterController& shooter,
                                         const engine::Camera& camera) const;
  bool _OnScreen(engine::Vec2 screen) const;
  /// Presses an item button when the choice wants one; true when it did.
  bool _TryItem(const MMAutoPlayerChoice::Board& board);
  /// In the tutorial game, presses the item a pointing hand shows; true when it did.
  bool _TryTutorialItem();
  void _PressAt(engine::Vec2 screen);
  /// Keeps each barrier's place for `kBarrierSampleSeconds` of game time and works out its
  /// velocity from the last two places.
  void _FollowBarriers(const MMMablesController& controller);

  /// Game seconds between two places of a barrier taken for its velocity.
  static constexpr double kBarrierSampleSeconds = 0.1;

  struct BarrierTrack {
    std::uint64_t id = 0;
    engine::Vec2 place{0.0f};
    double time = 0.0;
    engine::Vec2 velocity{0.0f};
  };

  MMAutoPlayerMenu _menu;
  bool _releasing = false;
  engine::Vec2 _tap{0.0f};
  int _wait = 0;
  int _swapsInRow = 0;
  int _taps = 0;
  int _itemPresses = 0;
  std::vector<BarrierTrack> _barrierTracks;
};

}  // namespace ZOLT::MARBLE
