/*
 * Lends out reusable particle effect copies, building a batch of each kind up front and growing a
 * list only when no copy in it is free. A play request fetches an inactive copy, places it,
 * colours it where the kind has a colour, and only then switches it on. The active flag alone
 * marks a copy as taken, so a copy returns to its pool simply by being switched off. Explosion and
 * Boom copies also carry a play count, which lets a delayed switch-off recognise that its copy has
 * since been reused.
 */
#include "game/effects/MMPoolParticleManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/MMExplosive.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

MMPoolParticleManager* MMPoolParticleManager::SharedInstance = nullptr;

void MMPoolParticleManager::Bind(engine::Fields& fields) {
  fields("_preIceParticle", _preIceParticle);
  fields("_preFireParticle", _preFireParticle);
  fields("_preSmokeParticle", _preSmokeParticle);
  fields("_preSmokeParticle2", _preSmokeParticle2);
  fields("_preBoom", _preBoom);
  fields("_preExplosive", _preExplosive);
  fields("_amountToPool", _amountToPool);
  fields("_amountFireParticle", _amountFireParticle);
  fields("_amountBoom", _amountBoom);
  fields("_amountExplosive", _amountExplosive);
  fields("_amountSmoke", _amountSmoke);
  fields("_amountSmoke2", _amountSmoke2);
}

void MMPoolParticleManager::Awake() {
  SharedInstance = this;
}

void MMPoolParticleManager::Start() {
  _FillPools();
}

void MMPoolParticleManager::OnDestroy() {
  // Clears the pointer only if it still names this pool, so a newer pool that woke before this one
  // was destroyed stays reachable.
  if (SharedInstance == this) SharedInstance = nullptr;
}

// Channels are written as 0 to 255 and divided down: Orange's green of 184 becomes about 0.7216,
// the value MMExplosive::ColorOf holds for the same colour. The two tables agree for all seven
// colours, so a change to one needs the same change in the other to keep bursts and explosions
// matching.
engine::Color MMPoolParticleManager::ParticleColor(MARMarbleColor color) {
  auto rgb = [](int r, int g, int b) {
    return engine::Color{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                         static_cast<float>(b) / 255.0f, 1.0f};
  };
  switch (color) {
    case MARMarbleColor::Red:
      return rgb(255, 46, 13);
    case MARMarbleColor::Orange:
      return rgb(255, 184, 0);
    case MARMarbleColor::Yellow:
      return rgb(255, 255, 50);
    case MARMarbleColor::Green:
      return rgb(79, 255, 17);
    case MARMarbleColor::Blue:
      return rgb(60, 173, 255);
    case MARMarbleColor::Indigo:
      return rgb(52, 58, 73);
    case MARMarbleColor::Violet:
      return rgb(255, 44, 255);
    default:
      return engine::Color::White();
  }
}

void MMPoolParticleManager::_FillPools() {
  if (_filled) return;
  // Set before filling, so the pools are filled at most once, whether Start or an early request
  // comes first.
  _filled = true;
  _Fill(_poolIceParticle, _preIceParticle, _ve3LocalScaleIce, _amountToPool);
  _Fill(_poolFireParticle, _preFireParticle, _ve3LocalScaleFire, _amountFireParticle);
  _Fill(_poolBoom, _preBoom, _ve3LocalScaleBoom, _amountBoom);
  _Fill(_poolExplosive, _preExplosive, _ve3LocalScaleExplosive, _amountExplosive);
  _Fill(_poolSmoke1, _preSmokeParticle, _ve3LocalScaleSmoke, _amountSmoke);
  _Fill(_poolSmoke2, _preSmokeParticle2, _veLocalScaleSmoke2, _amountSmoke2);
}

void MMPoolParticleManager::_Fill(Pool& pool, const engine::Template* tmpl, RecordedScale& scale,
                                  std::int32_t amount) {
  pool.clear();
  if (tmpl == nullptr) return;
  // A negative amount is raised to 0 because converting it to size_t would ask for an enormous
  // reservation. The loop below then makes no copies either.
  pool.reserve(static_cast<std::size_t>(amount > 0 ? amount : 0));
  for (std::int32_t i = 0; i < amount; ++i) {
    if (_CreateCopy(pool, tmpl, scale) == nullptr) return;  // a broken template: logged once
  }
}

engine::GameObject* MMPoolParticleManager::_CreateCopy(Pool& pool, const engine::Template* tmpl,
                                                       RecordedScale& scale) {
  engine::GameObject* copy = engine().Instantiate(*tmpl, &transform());
  if (copy == nullptr) return nullptr;
  // A new copy has to be inactive, since that is what makes it count as free in _GetObject.
  copy->SetActive(false);
  // Only the first copy of a kind is measured, before _Place has had a chance to resize it. Copies
  // added later reuse that value.
  if (!scale.recorded) {
    scale.value = copy->transform().localScale();
    scale.recorded = true;
  }
  pool.emplace_back(copy);
  // The count starts at 0 for copies of all kinds, though only _PlayTimed raises it.
  _plays.emplace(copy, 0u);
  return copy;
}

engine::GameObject* MMPoolParticleManager::_GetObject(Pool& pool, const engine::Template* tmpl,
                                                      RecordedScale& scale) {
  // Covers a request that arrives before Start has run; later calls return at once.
  _FillPools();
  // Searches from the front, so the earliest free copy is reused first. The copy isn't reserved by
  // being returned: the caller must switch it on before the next request of that kind, or both get
  // the same object.
  for (const engine::WeakRef<engine::GameObject>& entry : pool) {
    engine::GameObject* copy = entry.get();
    // A copy destroyed from outside cannot come back; its place is skipped.
    if (copy != nullptr && !copy->isDestroyed() && !copy->activeSelf()) return copy;
  }
  if (tmpl == nullptr) return nullptr;
  return _CreateCopy(pool, tmpl, scale);
}

engine::GameObject* MMPoolParticleManager::GetObjectIceParticle() {
  return _GetObject(_poolIceParticle, _preIceParticle, _ve3LocalScaleIce);
}
engine::GameObject* MMPoolParticleManager::GetObjectFireParticle() {
  return _GetObject(_poolFireParticle, _preFireParticle, _ve3LocalScaleFire);
}
engine::GameObject* MMPoolParticleManager::GetObjectBoomParticle() {
  return _GetObject(_poolBoom, _preBoom, _ve3LocalScaleBoom);
}
engine::GameObject* MMPoolParticleManager::GetObjectExplosiveParticle() {
  return _GetObject(_poolExplosive, _preExplosive, _ve3LocalScaleExplosive);
}
engine::GameObject* MMPoolParticleManager::GetObjectSmokeParticle() {
  return _GetObject(_poolSmoke1, _preSmokeParticle, _ve3LocalScaleSmoke);
}
engine::GameObject* MMPoolParticleManager::GetObjectSmokeParticle2() {
  return _GetObject(_poolSmoke2, _preSmokeParticle2, _veLocalScaleSmoke2);
}

// Multiplies the recorded template scale, not the copy's current one, so factors don't pile up
// over reuse. A copy played at factor 2 and then at 0.5 ends at half the template scale, not at
// its full size.
void MMPoolParticleManager::_Place(engine::GameObject& copy, engine::Vec3 position,
                                   const RecordedScale& scale, float factor) {
  copy.transform().SetPosition(position);
  copy.transform().SetLocalScale(scale.value * factor);
}

// Reaches the root and its direct children; systems nested deeper keep the colour they have.
// Objects without a particle system are passed over.
void MMPoolParticleManager::_Tint(engine::GameObject& copy, MARMarbleColor color) {
  const engine::Color tint = ParticleColor(color);
  if (auto* root = copy.GetComponent<engine::ParticleSystem>()) root->startColor = tint;
  for (engine::Transform* child : copy.transform().children()) {
    if (auto* system = child->gameObject().GetComponent<engine::ParticleSystem>())
      system->startColor = tint;
  }
}

void MMPoolParticleManager::InsTanceIceParticle(engine::Vec3 position, float scale,
                                                MARMarbleColor color) {
  engine::GameObject* copy = GetObjectIceParticle();
  if (copy == nullptr) return;
  // Place, size and colour are set while the copy is still off, so the effect doesn't start with
  // the values of its last use.
  _Place(*copy, position, _ve3LocalScaleIce, scale);
  _Tint(*copy, color);
  copy->SetActive(true);
}

void MMPoolParticleManager::InsTanceFireParticle(engine::Vec3 position, float scale,
                                                 MARMarbleColor color) {
  engine::GameObject* copy = GetObjectFireParticle();
  if (copy == nullptr) return;
  _Place(*copy, position, _ve3LocalScaleFire, scale);
  _Tint(*copy, color);
  copy->SetActive(true);
}

void MMPoolParticleManager::InsTanceExplosiveParticle(engine::Vec3 position, MARMarbleColor color,
                                                      float seconds) {
  engine::GameObject* copy = GetObjectExplosiveParticle();
  if (copy == nullptr) return;
  // Explosions take no scale factor, so only the position is set and the copy keeps its template
  // size.
  copy->transform().SetPosition(position);
  if (auto* explosive = copy->GetComponent<MMExplosive>()) explosive->SetColor(color);
  _PlayTimed(*copy, seconds);
}

void MMPoolParticleManager::InsTanceBoomParticle(engine::Vec3 position, float seconds) {
  engine::GameObject* copy = GetObjectBoomParticle();
  if (copy != nullptr) {
    copy->transform().SetPosition(position);
    _PlayTimed(*copy, seconds);
  }
  // The blast is heard even when the scene brings no picture for it.
  MMSound::Play(MUSIC::BOOM);
}

void MMPoolParticleManager::InsTanceSmokeParticle(engine::Vec3 position, float scale) {
  engine::GameObject* copy = GetObjectSmokeParticle();
  if (copy == nullptr) return;
  _Place(*copy, position, _ve3LocalScaleSmoke, scale);
  copy->SetActive(true);
}

void MMPoolParticleManager::InsTanceSmokeParticle2(engine::Vec3 position, float scale) {
  engine::GameObject* copy = GetObjectSmokeParticle2();
  if (copy == nullptr) return;
  _Place(*copy, position, _veLocalScaleSmoke2, scale);
  copy->SetActive(true);
}

void MMPoolParticleManager::_PlayTimed(engine::GameObject& copy, float seconds) {
  std::uint32_t& play = _plays[&copy];
  // Gives this play its own number, which _SwitchOff compares after its wait. Say play 1 is due to
  // end after 3 seconds, but the copy is switched off and taken again after 1. The count is then
  // 2, so the first sequence finds 1 outdated and leaves the copy on for the second.
  ++play;
  copy.SetActive(true);
  StartSequence(_SwitchOff(engine::WeakRef<engine::GameObject>(&copy), play, seconds));
}

// The parameters are taken by value because the sequence goes on after the caller has returned.
// The weak reference lets it notice that the copy was destroyed during the wait.
engine::Sequence MMPoolParticleManager::_SwitchOff(engine::WeakRef<engine::GameObject> copy,
                                                   std::uint32_t play, float seconds) {
  co_await engine::Wait(seconds);
  engine::GameObject* obj = copy.get();
  if (obj == nullptr || obj->isDestroyed()) co_return;
  // Switched off early and taken again: that newer play keeps its own time.
  if (auto it = _plays.find(obj); it == _plays.end() || it->second != play) co_return;
  obj->SetActive(false);
}

}  // namespace ZOLT::MARBLE
