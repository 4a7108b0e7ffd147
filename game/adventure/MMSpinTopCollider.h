#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ZOLT::MARBLE {

/// A spinning top of the menu that leans over while a marble (an object tagged "Circle")
/// touches its trigger, and stands up straight again when the marble has gone. Contacts
/// with anything else are ignored.
///
/// Scene field: "_disrotation" (the leaning rotation as Euler angles in degrees; 15 about
/// the view axis).
class MMSpinTopCollider final : public engine::Component {
 public:
  /// The tag of the objects that push the top over.
  static constexpr const char* kCircleTag = "Circle";
  /// Degrees the top leans by about the view axis.
  static constexpr float kLeanDegrees = 15.0f;

  void Bind(engine::Fields& fields) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  engine::Quat _disrotation = engine::RotationZ(kLeanDegrees);
};

}  // namespace ZOLT::MARBLE
