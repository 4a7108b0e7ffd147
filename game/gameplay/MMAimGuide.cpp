/*
 * Shows where a shot would land by asking the chain controller for a prediction each frame and
 * moving a fixed set of markers to the result. Awake builds the markers, hidden, or disables the
 * component when the setting is off. LateUpdate first decides whether the player is aiming, then
 * checks that a shot is possible, and either hides the markers or places them from _preview, which
 * is reused from frame to frame.
 */
#include "game/gameplay/MMAimGuide.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/MMDataManager.h"
#include "game/gameplay/MMMarble.h"
#include "game/gameplay/MMShooterController.h"

namespace ZOLT::MARBLE {

void MMAimGuide::Bind(engine::Fields& f) {
  f("_entrySprite", _entrySprite);
  f("_ringSprite", _ringSprite);
}

engine::GameObject* MMAimGuide::_MakeMark(const char* name,
                                          const std::shared_ptr<engine::Sprite>& sprite,
                                          float scale) {
  // Scene objects of their own: the shooter turns and scales, the marks must not.
  engine::GameObject& mark = engine().CreateObject(name);
  mark.transform().SetLocalScale(engine::Vec3{scale});
  auto& renderer = mark.AddComponent<engine::SpriteRenderer>();
  renderer.SetSprite(sprite);
  renderer.SetSortingLayerName("GameLayer");
  renderer.SetSortingOrder(kSortingOrder);
  // Marks start hidden, in step with _showing being false; _Hide returns early in that state and
  // would not turn them off.
  mark.SetActive(false);
  return &mark;
}

void MMAimGuide::Awake() {
  if (!MMDataManager::Instance().getAimGuide()) {
    SetEnabled(false);
    return;
  }
  _shooter = GetComponent<MMShooterController>();
  _entry = _MakeMark("AimEntry", _entrySprite, kEntryScale);
  _rings.reserve(kRings);
  for (int i = 0; i < kRings; ++i)
    _rings.push_back(_MakeMark("AimRing", _ringSprite, MMMarble::kTrackScale));
  // Room for the longest group a chain can make, so a preview never grows it while aiming.
  _preview.burst.reserve(1024);
}

// A touch still held down decides by itself. With no touch, or one just ended or cancelled, the
// pointer's movement decides: a move refills the timer, and 0.75 s without one lasts about 45
// frames at 60 a second.
bool MMAimGuide::_Aiming() {
  const engine::Input& input = engine().input();
  if (input.touchCount() > 0) {
    const engine::TouchPhase phase = input.GetTouch(0).phase;
    if (phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled) {
      return _shooter->validInput;
    }
  }
  const engine::Vec2 pointer = input.mousePosition();
  if (pointer != _lastPointer) {
    _lastPointer = pointer;
    _hoverLeft = kHoverSeconds;
  } else {
    // Unscaled time, so the timer runs out at the same pace whatever the game's time scale is.
    _hoverLeft -= engine().clock().unscaledDeltaTime();
  }
  return _hoverLeft > 0.0;
}

void MMAimGuide::_Hide() {
  if (!_showing) return;
  _showing = false;
  _entry->SetActive(false);
  for (engine::GameObject* ring : _rings) ring->SetActive(false);
}

void MMAimGuide::LateUpdate() {
  // This test must stay ahead of _Aiming, which uses _shooter unchecked.
  if (_shooter == nullptr || _entry == nullptr) return;
  // Called before the other conditions are looked at, so the pointer position and the hover timer
  // stay current even while no shot is possible.
  const bool aiming = _Aiming();
  MMMarble* loaded = _shooter->_BallBefore();
  MMMablesController* controller = _shooter->controller;
  engine::Camera* camera = engine::Camera::main();
  if (!aiming || !_shooter->isStart || _shooter->State != SHOOTER_STATE::READY ||
      loaded == nullptr || controller == nullptr || camera == nullptr) {
    _Hide();
    return;
  }
  const engine::Vec2 pointer = engine().input().mousePosition();
  const engine::Vec3 aimed =
      camera->ScreenToWorldPoint({pointer.x, pointer.y, MMShooterController::kFieldDepth});
  const engine::Vec3 start = loaded->transform().position();
  // The aim is taken from BeforePos where the shooter has one, while the previewed flight still
  // starts at the loaded marble itself.
  const engine::Vec3 from =
      _shooter->BeforePos != nullptr ? _shooter->BeforePos->position() : start;
  const engine::Vec3 target =
      MMMarble::FlightTarget({aimed.x, aimed.y, aimed.z}, from, loaded->transform().up());
  controller->PreviewShot(start, target, loaded->Data(), _preview);
  if (!_preview.enters) {
    _Hide();
    return;
  }
  _showing = true;
  _entry->SetActive(true);
  _entry->transform().SetPosition(_preview.entry);
  for (std::size_t i = 0; i < _rings.size(); ++i) {
    engine::GameObject* ring = _rings[i];
    // A burst larger than the ring pool is marked in part: of 30 marbles the first 24 get a ring.
    // With a burst of 3, rings 3 to 23 are switched off, which clears those left from the last
    // frame.
    const bool used = i < _preview.burst.size();
    ring->SetActive(used);
    if (used) ring->transform().SetPosition(_preview.burst[i]->transform().position());
  }
}

}  // namespace ZOLT::MARBLE
