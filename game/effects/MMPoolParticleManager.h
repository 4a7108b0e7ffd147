#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/data/MARMarbleColor.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace ZOLT::MARBLE {

/// The effect pool of the game scene: ready-made copies of the six particle effects a game
/// plays (ice and fire bursts of an exploding marble, the colour explosion, the Boom
/// explosion, two smoke puffs), so that play creates no objects while the pools suffice.
///
/// Each kind has a template and a list of copies (children of the pool object). Playing takes
/// the first inactive copy of the list, or appends a new one when every copy is busy; copies
/// are never removed. Ice, fire and smoke copies switch themselves off when their particles
/// finish (their templates' stop action), the explosion and Boom copies are switched off by
/// the pool after the seconds asked for.
///
/// Scene fields: the templates "_preIceParticle", "_preFireParticle", "_preSmokeParticle",
/// "_preSmokeParticle2", "_preBoom", "_preExplosive" and the initial sizes "_amountToPool"
/// (ice), "_amountFireParticle", "_amountBoom", "_amountExplosive", "_amountSmoke",
/// "_amountSmoke2". A kind without a template plays nothing.
class MMPoolParticleManager final : public engine::Component {
 public:
  /// The pool of the open game scene: set when the component wakes, cleared when it goes.
  static MMPoolParticleManager* SharedInstance;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  /// Fills the pools (once; a request before the pool first runs fills them first).
  void Start() override;
  void OnDestroy() override;

  /// An ice burst at `position`, template scale × `scale`, tinted by ParticleColor(`color`).
  void InsTanceIceParticle(engine::Vec3 position, float scale, MARMarbleColor color);
  /// A fire burst at `position`, template scale × `scale`, tinted by ParticleColor(`color`).
  void InsTanceFireParticle(engine::Vec3 position, float scale, MARMarbleColor color);
  /// A marble explosion of `color` at `position` (its MMExplosive takes the colour),
  /// switched off after `seconds` of game time.
  void InsTanceExplosiveParticle(engine::Vec3 position, MARMarbleColor color, float seconds);
  /// The Boom explosion at `position`, switched off after `seconds` of game time; plays BOOM.
  void InsTanceBoomParticle(engine::Vec3 position, float seconds);
  /// A smoke puff at `position`, template scale × `scale`.
  void InsTanceSmokeParticle(engine::Vec3 position, float scale);
  /// The second (shot) smoke puff at `position`, template scale × `scale`.
  void InsTanceSmokeParticle2(engine::Vec3 position, float scale);

  /// The first inactive copy of a kind, else a new inactive copy appended to its list; null
  /// when the kind has no template (or its template fails to build).
  engine::GameObject* GetObjectIceParticle();
  engine::GameObject* GetObjectFireParticle();
  engine::GameObject* GetObjectBoomParticle();
  engine::GameObject* GetObjectExplosiveParticle();
  engine::GameObject* GetObjectSmokeParticle();
  engine::GameObject* GetObjectSmokeParticle2();

  /// Start colour of ice and fire bursts for a marble colour (opaque); white for any colour
  /// outside Red .. Violet.
  static engine::Color ParticleColor(MARMarbleColor color);

  using Pool = std::vector<engine::WeakRef<engine::GameObject>>;
  // The copies of each kind, in the order they were made (read by tests and tools).
  const Pool& poolIceParticle() const { return _poolIceParticle; }
  const Pool& poolFireParticle() const { return _poolFireParticle; }
  const Pool& poolBoom() const { return _poolBoom; }
  const Pool& poolExplosive() const { return _poolExplosive; }
  const Pool& poolSmoke1() const { return _poolSmoke1; }
  const Pool& poolSmoke2() const { return _poolSmoke2; }

  const engine::Template* _preIceParticle = nullptr;
  const engine::Template* _preFireParticle = nullptr;
  const engine::Template* _preSmokeParticle = nullptr;
  const engine::Template* _preSmokeParticle2 = nullptr;
  const engine::Template* _preBoom = nullptr;
  const engine::Template* _preExplosive = nullptr;

  std::int32_t _amountToPool = 0;
  std::int32_t _amountFireParticle = 0;
  std::int32_t _amountBoom = 0;
  std::int32_t _amountExplosive = 0;
  std::int32_t _amountSmoke = 0;
  std::int32_t _amountSmoke2 = 0;

 private:
  /// One kind's template scale, taken from its first copy (the engine's reading of the
  /// template root's "scale").
  struct RecordedScale {
    engine::Vec3 value{1.0f};
    bool recorded = false;
  };

  void _FillPools();
  void _Fill(Pool& pool, const engine::Template* tmpl, RecordedScale& scale, std::int32_t amount);
  engine::GameObject* _GetObject(Pool& pool, const engine::Template* tmpl, RecordedScale& scale);
  engine::GameObject* _CreateCopy(Pool& pool, const engine::Template* tmpl, RecordedScale& scale);
  /// Places a copy and sets its scale to the recorded one × `factor`.
  static void _Place(engine::GameObject& copy, engine::Vec3 position, const RecordedScale& scale,
                     float factor);
  /// Sets the start colour of every particle system of the copy.
  static void _Tint(engine::GameObject& copy, MARMarbleColor color);
  /// Switches the copy on and, for timed kinds, arranges its switch-off.
  void _PlayTimed(engine::GameObject& copy, float seconds);
  /// Switches the copy off after `seconds`, unless it has been taken again since (`play`
  /// counts the times it was switched on).
  engine::Sequence _SwitchOff(engine::WeakRef<engine::GameObject> copy, std::uint32_t play,
                              float seconds);

  bool _filled = false;

  Pool _poolIceParticle;
  Pool _poolFireParticle;
  Pool _poolBoom;
  Pool _poolExplosive;
  Pool _poolSmoke1;
  Pool _poolSmoke2;

  RecordedScale _ve3LocalScaleIce;
  RecordedScale _ve3LocalScaleFire;
  RecordedScale _ve3LocalScaleBoom;
  RecordedScale _ve3LocalScaleExplosive;
  RecordedScale _ve3LocalScaleSmoke;
  RecordedScale _veLocalScaleSmoke2;

  /// Times each timed copy has been switched on; an entry is made with the copy, so taking
  /// a copy again allocates nothing.
  std::unordered_map<const engine::GameObject*, std::uint32_t> _plays;
};

}  // namespace ZOLT::MARBLE
