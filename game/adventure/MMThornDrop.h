#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Rigidbody2D;
}  // namespace engine

namespace ZOLT::MARBLE {

/// The thorny tree of the menu: a tap drops one group of its thorns, and the tree sheds the
/// thorns of `_thornRight2` by itself, one every few seconds. A dropped thorn falls under
/// physics, vanishes a few seconds later and grows back at its place after a while.
///
/// Taps cycle `_index` through 1, 2, 3, 0: `_thornLeft1`, `_thornRight1`, `_thornLeft2`, then
/// nothing; every tap is logged as ("SceneMenu", "ColliderTree", "ClickBtn", 1).
///
/// A thorn that is down (falling, hidden, waiting to grow back) is not dropped again, so it
/// never has two regrowths racing each other. A group without a single thorn leaves the
/// automatic drop idle instead of looping within the frame.
///
/// Scene fields: "_thornLeft1", "_thornLeft2", "_thornRight1", "_thornRight2" (the thorns'
/// bodies, kinematic while they hang on the tree), "_index".
class MMThornDrop final : public engine::Component {
 public:
  /// Seconds between two thorns of the automatic drop.
  static constexpr float kAutoDropMin = 1.0f;
  static constexpr float kAutoDropMax = 5.0f;
  /// Seconds a dropped thorn stays in view.
  static constexpr float kFallMin = 4.0f;
  static constexpr float kFallMax = 8.0f;
  /// Seconds a vanished thorn takes to grow back.
  static constexpr float kRegrowMin = 15.0f;
  static constexpr float kRegrowMax = 25.0f;

  void Bind(engine::Fields& fields) override;
  /// Records where every thorn hangs (once per thorn, whatever groups it is in).
  void Awake() override;
  /// Puts back the thorns a disable left down (their regrowths had ended), then starts the
  /// automatic drop.
  void OnEnable() override;
  /// Ends the tree's sequences, which disabling the component alone would not.
  void OnDisable() override;
  /// A tap on the tree's collider.
  void OnPointerDown(const engine::PointerEvent& event) override;

  /// One tap: the next group of the cycle drops, and the tap is logged.
  void _OnTap();
  /// Drops every thorn of `group` that is hanging.
  void _DropGroup(const std::vector<engine::Rigidbody2D*>& group);
  /// Physics on and the regrowth started; nothing for a thorn that is already down.
  void _Drop(engine::Rigidbody2D* thorn);
  /// Whether `thorn` is down: dropped and not grown back yet.
  bool _IsDown(const engine::Rigidbody2D* thorn) const { return _down.contains(thorn); }

  /// For ever: each thorn of `_thornRight2` in order drops, then 1 to 5 s pass.
  engine::Sequence _AutoDrop();
  /// 4 to 8 s; hidden with physics off; 15 to 25 s; back at its place and shown.
  engine::Sequence _Regrow(engine::Rigidbody2D* thorn);

  std::vector<engine::Rigidbody2D*> _thornLeft1;
  std::vector<engine::Rigidbody2D*> _thornLeft2;
  std::vector<engine::Rigidbody2D*> _thornRight1;
  std::vector<engine::Rigidbody2D*> _thornRight2;
  /// Local position and rotation of every thorn as it hangs on the tree.
  std::unordered_map<const engine::Rigidbody2D*, engine::Vec3> _dicPositions;
  std::unordered_map<const engine::Rigidbody2D*, engine::Quat> _dicRotations;
  std::int32_t _index = 0;

 private:
  void _Record(const std::vector<engine::Rigidbody2D*>& group);
  /// Back on the tree: physics off, at its recorded place, shown.
  void _PutBack(engine::Rigidbody2D& thorn);

  std::unordered_set<const engine::Rigidbody2D*> _down;
};

}  // namespace ZOLT::MARBLE
