#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ZOLT::MARBLE {

/// The refill clock of lives: while lives are 4 or less it adds the lives earned since the
/// stored refill start, every frame and in every scene.
///
/// One copy lives for the run: the first is kept across scene loads and a later copy (a scene
/// that carries the clock loaded again) removes itself. No scene fields.
class MMTimeManager final : public engine::Component {
 public:
  /// The live clock; null before a scene holding one has been made.
  static MMTimeManager* Instance() { return _Instance.get(); }

  void Awake() override;
  void Update() override;

 private:
  static engine::WeakRef<MMTimeManager> _Instance;
};

}  // namespace ZOLT::MARBLE
