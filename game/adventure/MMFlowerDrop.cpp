/*
 * Drops a flower's head on a tap and grows it back later. _OnTap saves the head's place and starts
 * _Drop, which waits, hides the head, waits again and calls _PutBack. `_down` spans that whole
 * time and blocks a second drop, which would otherwise save a place in mid-fall as the stem
 * position.
 */
#include "game/adventure/MMFlowerDrop.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/PointerEvent.h"
#include "game/adventure/MMDropPhysics.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

void MMFlowerDrop::Bind(engine::Fields& f) {
  f("_rb", _rb);
}

void MMFlowerDrop::Awake() {
  if (_rb != nullptr && &_rb->gameObject() == &gameObject()) {
    engine::log::Warn(
        "[MMFlowerDrop] - [Awake] - the flower's body on {} must be on a child object",
        gameObject().name());
    // With no body, taps are still logged but nothing drops.
    _rb = nullptr;
  }
}

void MMFlowerDrop::OnEnable() {
  if (_down) _PutBack();
}

void MMFlowerDrop::OnDisable() {
  // Disabling the component alone does not end its sequences; a head kept away by a
  // stopped sequence is put back by the next OnEnable.
  StopAllSequences();
}

void MMFlowerDrop::OnPointerDown(const engine::PointerEvent& event) {
  _OnTap();
  event.Use();
}

void MMFlowerDrop::_OnTap() {
  if (_rb != nullptr && !_down && gameObject().activeInHierarchy()) {
    // The place must be saved before the body is released, as _PutBack restores exactly these
    // values.
    const engine::Transform& head = _rb->transform();
    _position = head.position();
    _rotation = head.rotation();
    _down = true;
    SetFalling(*_rb, true);
    StartSequence(_Drop());
  }
  MMFireBaseData::LogEventAtScene("SceneMenu", "ColliderFlower", "ClickBtn", 1);
}

engine::Sequence MMFlowerDrop::_Drop() {
  co_await engine::Wait(engine().random().Range(kFallMin, kFallMax));
  if (_rb != nullptr) {
    // Only the head's object is switched off, so this sequence on the plant keeps running through
    // the second wait.
    _rb->gameObject().SetActive(false);
    SetFalling(*_rb, false);
  }
  co_await engine::Wait(engine().random().Range(kRegrowMin, kRegrowMax));
  _PutBack();
}

void MMFlowerDrop::_PutBack() {
  _down = false;
  if (_rb == nullptr) return;
  // Physics is stopped before the head is moved, and the head is shown last, so it appears at rest
  // on its stem.
  SetFalling(*_rb, false);
  engine::Transform& head = _rb->transform();
  head.SetPosition(_position);
  head.SetRotation(_rotation);
  _rb->gameObject().SetActive(true);
}

}  // namespace ZOLT::MARBLE
