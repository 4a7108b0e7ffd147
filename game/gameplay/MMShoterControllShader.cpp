/*
 * Casts a 2D ray along the aim and turns the marble it meets into feedback: an arrow length or an
 * outline. Each of the two updates adds the frame's delta time to its own counter, returns until
 * its interval has passed, then clears the counter and casts once through _CastAim. The layer mask
 * is shared by both and is built by Start or by the first cast, whichever comes first.
 */
#include "game/gameplay/MMShoterControllShader.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/tween/TransformTweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/effects/MMShaderMarble.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMMarble.h"

namespace ZOLT::MARBLE {

void MMShoterControllShader::Bind(engine::Fields& f) {
  f("_beginRaycat", _beginRaycat);
  f("_arrow", _arrow);
}

void MMShoterControllShader::Start() {
  _InitLayerMask();
}

void MMShoterControllShader::_InitLayerMask() {
  // Define, not look up: the layer may not be named yet when no marble has been loaded.
  const int layer = engine::Layers::Define("Game");
  // Layer 8 would give 1 << 8 = 256; a negative index cannot be shifted, so it becomes an empty
  // mask.
  _layerMask = layer >= 0 ? (1u << static_cast<unsigned>(layer)) : 0u;
  _hasLayerMask = true;
}

float MMShoterControllShader::_FrameTime() const {
  return static_cast<float>(engine().clock().deltaTime());
}

engine::GameObject* MMShoterControllShader::_CastAim(engine::Vec2 d) {
  if (!_hasLayerMask) _InitLayerMask();
  const engine::Transform& from = _beginRaycat != nullptr ? *_beginRaycat : transform();
  const engine::Vec3 origin = from.position();
  // Marble colliders may be triggers: the aim must see them either way.
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(
      {origin.x, origin.y}, d, engine::Physics2D::kInfinity, _layerMask, /*hitTriggers=*/true);
  if (!hit) return nullptr;
  engine::GameObject& obj = hit.collider->gameObject();
  // Only the hit returned by the ray is examined, so an untagged object on the layer gives null
  // and the cast does not look past it.
  return obj.CompareTag(MMMarble::_TAG_MARBLES) ? &obj : nullptr;
}

void MMShoterControllShader::UpdateArrow(engine::Vec2 d) {
  _numberUpdateArrow += _FrameTime();
  if (_numberUpdateArrow < kArrowInterval) return;
  // Cleared before the cast, so a miss also waits a full interval. The surplus is dropped: frames
  // of 0.2 s fire at 0.6 s and the next count starts from 0.
  _numberUpdateArrow = 0.0f;
  engine::GameObject* target = _CastAim(d);
  if (target == nullptr || _arrow == nullptr) return;
  const engine::Vec3 a = transform().position();
  const engine::Vec3 b = target->transform().position();
  // Depth is left out, so a marble 3 across and 4 up gives 5 whatever its z. The distance runs
  // from this object, even when the ray starts at _beginRaycat.
  const float length = glm::distance(engine::Vec2{a.x, a.y}, engine::Vec2{b.x, b.y});
  engine::ScaleYTo(engine().tweens(), *_arrow, length, kArrowTweenSeconds);
}

void MMShoterControllShader::UpdateRaycat(engine::Vec2 d, MMMablesController* controller) {
  _numberUpdate += _FrameTime();
  if (_numberUpdate < kOutlineInterval) return;
  _numberUpdate = 0.0f;
  engine::GameObject* target = _CastAim(d);
  if (target == nullptr) return;
  MMMarble* marble = controller != nullptr ? controller->GetMarbleViaObj(target) : nullptr;
  // Covers both a null controller and one that does not know the object.
  if (marble == nullptr) marble = target->GetComponent<MMMarble>();
  if (marble == nullptr) return;
  if (marble->_mmShader != nullptr) marble->_mmShader->InnerOutline();
  if (controller != nullptr) controller->OutLine(*marble);
}

}  // namespace ZOLT::MARBLE
