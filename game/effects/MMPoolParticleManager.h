#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/data/MARMarbleColor.h"

namespace ZOLT::MARBLE {

/// The effect pool of the game scene: the six particle effects a game plays (ice and fire
/// bursts of an exploding marble, the colour explosion, the Boom explosion, two smoke puffs).
///
/// Until the effects are built, the pool shows nothing: every operation accepts its request
/// and returns, except that the Boom explosion still plays its sound.
class MMPoolParticleManager final : public engine::Component {
 public:
  /// The pool of the open game scene: set when the component wakes, cleared when it goes.
  static MMPoolParticleManager* SharedInstance;

  void Awake() override;
  void OnDestroy() override;

  /// An ice burst at `position`, template scale × `scale`, tinted by `color`.
  void InsTanceIceParticle(engine::Vec3 position, float scale, MARMarbleColor color);
  /// A fire burst at `position`, template scale × `scale`, tinted by `color`.
  void InsTanceFireParticle(engine::Vec3 position, float scale, MARMarbleColor color);
  /// A marble explosion of `color` at `position`, switched off after `seconds`.
  void InsTanceExplosiveParticle(engine::Vec3 position, MARMarbleColor color, float seconds);
  /// The Boom explosion at `position`, switched off after `seconds`; plays BOOM.
  void InsTanceBoomParticle(engine::Vec3 position, float seconds);
  /// A smoke puff at `position`, template scale × `scale`.
  void InsTanceSmokeParticle(engine::Vec3 position, float scale);
  /// The second (shot) smoke puff at `position`, template scale × `scale`.
  void InsTanceSmokeParticle2(engine::Vec3 position, float scale);
};

}  // namespace ZOLT::MARBLE
