/*
 * Drops thorns from a tree on taps and on a timer, then grows each one back. Both routes end in
 * _Drop, which marks the thorn in _down, turns its physics on and starts its own _Regrow sequence.
 * _Regrow hides the thorn, waits, restores the pose recorded in Awake and clears the mark. Awake
 * must therefore run while the thorns still hang in place, and OnEnable repairs whatever a disable
 * interrupted.
 */
#include "game/adventure/MMThornDrop.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/PointerEvent.h"
#include "game/adventure/MMDropPhysics.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

void MMThornDrop::Bind(engine::Fields& f) {
  f("_thornLeft1", _thornLeft1);
  f("_thornLeft2", _thornLeft2);
  f("_thornRight1", _thornRight1);
  f("_thornRight2", _thornRight2);
  f("_index", _index);
}

void MMThornDrop::Awake() {
  _Record(_thornLeft1);
  _Record(_thornLeft2);
  _Record(_thornRight1);
  _Record(_thornRight2);
}

void MMThornDrop::_Record(const std::vector<engine::Rigidbody2D*>& group) {
  for (const engine::Rigidbody2D* thorn : group) {
    // A thorn listed in two groups keeps its first record; empty slots are skipped.
    if (thorn == nullptr || _dicPositions.contains(thorn)) continue;
    _dicPositions.emplace(thorn, thorn->transform().localPosition());
    _dicRotations.emplace(thorn, thorn->transform().localRotation());
  }
}

void MMThornDrop::OnEnable() {
  // Regrowths cut short by a disable would leave their thorns down for good.
  for (const auto* group : {&_thornLeft1, &_thornLeft2, &_thornRight1, &_thornRight2}) {
    for (engine::Rigidbody2D* thorn : *group) {
      if (thorn != nullptr && _down.contains(thorn)) _PutBack(*thorn);
    }
  }
  // Cleared after the loop, because the loop uses these marks to find the thorns that need putting
  // back.
  _down.clear();
  StartSequence(_AutoDrop());
}

void MMThornDrop::OnDisable() {
  // Disabling the component alone would leave them running beside the next OnEnable's.
  StopAllSequences();
}

void MMThornDrop::OnPointerDown(const engine::PointerEvent& event) {
  _OnTap();
  event.Use();
}

void MMThornDrop::_OnTap() {
  // The extra + 4 keeps a negative scene value in range: from -6, -5 % 4 is -1, which becomes 3.
  _index = ((_index + 1) % 4 + 4) % 4;
  switch (_index) {
    case 1:
      _DropGroup(_thornLeft1);
      break;
    case 2:
      _DropGroup(_thornRight1);
      break;
    case 3:
      _DropGroup(_thornLeft2);
      break;
    default:
      break;  // the fourth tap rests; _thornRight2 drops by itself
  }
  MMFireBaseData::LogEventAtScene("SceneMenu", "ColliderTree", "ClickBtn", 1);
}

void MMThornDrop::_DropGroup(const std::vector<engine::Rigidbody2D*>& group) {
  for (engine::Rigidbody2D* thorn : group) _Drop(thorn);
}

void MMThornDrop::_Drop(engine::Rigidbody2D* thorn) {
  if (thorn == nullptr || _down.contains(thorn) || !gameObject().activeInHierarchy()) return;
  _down.insert(thorn);
  SetFalling(*thorn, true);
  StartSequence(_Regrow(thorn));
}

engine::Sequence MMThornDrop::_AutoDrop() {
  for (;;) {
    bool dropped = false;
    // By index: the group may be edited while a wait runs.
    for (std::size_t i = 0; i < _thornRight2.size(); ++i) {
      engine::Rigidbody2D* thorn = _thornRight2[i];
      if (thorn == nullptr) continue;
      _Drop(thorn);  // a thorn still growing back stays as it is, but keeps its turn
      dropped = true;
      co_await engine::Wait(engine().random().Range(kAutoDropMin, kAutoDropMax));
    }
    // The sequence ends here for good; thorns added to the group later are shed after the next
    // OnEnable.
    if (!dropped) co_return;  // no thorn to shed: nothing to wait for either
  }
}

engine::Sequence MMThornDrop::_Regrow(engine::Rigidbody2D* thorn) {
  // The thorn may be destroyed during either wait, so it is reached through the weak reference.
  // The raw pointer then serves just as the key that takes its mark out of _down.
  const engine::WeakRef<engine::Rigidbody2D> ref = thorn;
  co_await engine::Wait(engine().random().Range(kFallMin, kFallMax));
  if (!ref) {
    _down.erase(thorn);
    co_return;
  }
  ref->gameObject().SetActive(false);
  SetFalling(*ref, false);
  co_await engine::Wait(engine().random().Range(kRegrowMin, kRegrowMax));
  if (ref) _PutBack(*ref);
  _down.erase(thorn);
}

void MMThornDrop::_PutBack(engine::Rigidbody2D& thorn) {
  SetFalling(thorn, false);
  engine::Transform& t = thorn.transform();
  // A thorn that was not in a group at Awake has no record and reappears where it fell. The pose
  // is set before the object is shown, so the move back is not seen.
  if (auto at = _dicPositions.find(&thorn); at != _dicPositions.end())
    t.SetLocalPosition(at->second);
  if (auto turn = _dicRotations.find(&thorn); turn != _dicRotations.end()) {
    t.SetLocalRotation(turn->second);
  }
  thorn.gameObject().SetActive(true);
}

}  // namespace ZOLT::MARBLE
