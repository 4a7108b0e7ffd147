#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/gameplay/MMAutoPlayerChoice.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace ZOLT::MARBLE {

class MMMablesController;
class MMShooterController;

/// The built-in player of a classic game (the program's `--autoplay`), on an object kept
/// across scene loads. It plays through the same input as a person: it pushes a touch down
/// one frame and up the next, in screen pixels, at the point it picked; a tap on the
/// shooter's table changes marbles.
///
/// It decides only while a game runs and its shooter is ready to fire (started, READY,
/// firing allowed, a marble loaded) and waits `kFramesBetweenShots` ready frames after
/// each tap. The choice itself is MMAutoPlayerChoice's, on a snapshot of the board.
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

  /// Taps made (shots and changes), for logs and tests.
  int taps() const { return _taps; }

 private:
  /// The board as the choice sees it; false when there is nothing to decide on.
  bool _Snapshot(const MMMablesController& controller, const MMShooterController& shooter,
                 const engine::Camera& camera, MMAutoPlayerChoice::Board& board) const;
  /// Whether a tap at this world point reaches the play field as a shot.
  bool _CanTapField(const MMMablesController& controller, const engine::Camera& camera,
                    engine::Vec2 world) const;
  /// A screen point whose release lands on the shooter's table (or its loaded marble).
  std::optional<engine::Vec2> _SwapPoint(const MMMablesController& controller,
                                         const MMShooterController& shooter,
                                         const engine::Camera& camera) const;
  bool _OnScreen(engine::Vec2 screen) const;
  void _PressAt(engine::Vec2 screen);

  bool _releasing = false;
  engine::Vec2 _tap{0.0f};
  int _wait = 0;
  int _swapsInRow = 0;
  int _taps = 0;
};

}  // namespace ZOLT::MARBLE
