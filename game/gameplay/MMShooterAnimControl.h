#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class SkeletonAnimation;
}

namespace ZOLT::MARBLE {

/// Switches the shooter character's skeletal animations. The operations are bound to
/// animation events and scene controls.
///
/// Scene field: "skeletonAnimation" (the character; when unset, the object's own
/// SkeletonAnimation). Without either the operations log once and do nothing.
class MMShooterAnimControl final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;
  /// The character starts on "none".
  void Start() override;

  /// "none" once at time scale 1.
  void _AnimNone();
  /// "Ngap", looping at time scale 1.
  void _AnimNgap();
  /// "Nhai", looping at time scale 1.
  void _AnimNhai();
  /// "Thoi_keo", looping at time scale 1.
  void _AnimThoiKeo();
  /// "chop cai gi do an", looping at time scale 1.
  void _AnimChopCaiGiDoAn();
  /// "thay_di_thay_ve" once at time scale 3.
  void _AnimThayDiThayVe();

  engine::SkeletonAnimation* skeletonAnimation = nullptr;

 private:
  void _Play(std::string_view name, bool loop, float timeScale);

  bool _warned = false;
};

}  // namespace ZOLT::MARBLE
