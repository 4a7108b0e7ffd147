#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/gameplay/MMMablesController.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace ZOLT::MARBLE {

class MMShooterController;

/// The "Aim guide" play aid: while the player aims (a touch held down, or the pointer moving
/// in a window) it marks where the loaded marble would enter a chain and rings the marbles
/// that shot would burst at once. The prediction is the chain controller's own
/// (`PreviewShot`: the hit test's sweep and join rules, the track's match rules), on the
/// chains as they stand; they roll on while a shot flies, so a far shot may land a little
/// further along.
///
/// On the shooter's object. With the setting off (the default) it switches itself off when
/// it wakes. Its markers are made once, when it wakes (one entry mark and `kRings` rings), so
/// a frame of aiming makes no objects.
///
/// Fields: "_entrySprite" (the entry mark), "_ringSprite" (a ring around a marble).
class MMAimGuide final : public engine::Component {
 public:
  static constexpr int kRings = 24;
  /// The pointer counts as aiming for this long after it last moved.
  static constexpr double kHoverSeconds = 0.75;
  static constexpr int kSortingOrder = 400;
  /// The entry mark is drawn a little larger than a marble's scale, to be seen at a glance.
  static constexpr float kEntryScale = 0.8f;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void LateUpdate() override;

  std::shared_ptr<engine::Sprite> _entrySprite;
  std::shared_ptr<engine::Sprite> _ringSprite;

  /// What the guide shows now (for tests and the built-in tools).
  const MMMablesController::AimPreview& preview() const { return _preview; }
  bool showing() const { return _showing; }

 private:
  bool _Aiming();
  void _Hide();
  engine::GameObject* _MakeMark(const char* name, const std::shared_ptr<engine::Sprite>& sprite,
                                float scale);

  MMShooterController* _shooter = nullptr;
  engine::GameObject* _entry = nullptr;
  std::vector<engine::GameObject*> _rings;
  MMMablesController::AimPreview _preview;
  engine::Vec2 _lastPointer{0.0f};
  double _hoverLeft = 0.0;
  bool _showing = false;
};

}  // namespace ZOLT::MARBLE
