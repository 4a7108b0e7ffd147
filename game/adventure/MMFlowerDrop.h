#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Rigidbody2D;
}  // namespace engine

namespace ZOLT::MARBLE {

/// The flower of the menu: a tap drops its head, which falls under physics, vanishes a few
/// seconds later and is back on its stem after a while. Every tap is logged as
/// ("SceneMenu", "ColliderFlower", "ClickBtn", 1); a tap while the head is away drops nothing,
/// so the head always comes back to where it grew.
///
/// The component sits on the plant and `_rb` is the head's body on a child object: the head
/// is hidden by switching its object off, which must not end the plant's own sequence.
///
/// Scene field: "_rb" (the head's body, kinematic while on the stem).
class MMFlowerDrop final : public engine::Component {
 public:
  /// Seconds the falling head stays in view.
  static constexpr float kFallMin = 4.0f;
  static constexpr float kFallMax = 7.0f;
  /// Seconds before a vanished head is back.
  static constexpr float kRegrowMin = 10.0f;
  static constexpr float kRegrowMax = 20.0f;

  void Bind(engine::Fields& fields) override;
  /// Refuses a head on the plant's own object (it could never come back).
  void Awake() override;
  /// A head left away by a disable is put back.
  void OnEnable() override;
  void OnDisable() override;
  /// A tap on the plant's or the head's collider.
  void OnPointerDown(const engine::PointerEvent& event) override;

  /// One tap: the head drops when it is on its stem, and the tap is logged.
  void _OnTap();
  /// 4 to 7 s; hidden with physics off; 10 to 20 s; back where it was tapped, shown.
  engine::Sequence _Drop();
  /// Whether the head is away: dropped and not back yet.
  bool _IsDown() const { return _down; }

  engine::Rigidbody2D* _rb = nullptr;

 private:
  void _PutBack();

  bool _down = false;
  engine::Vec3 _position{0.0f};
  engine::Quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace ZOLT::MARBLE
