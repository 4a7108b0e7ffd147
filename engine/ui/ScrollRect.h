#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {
struct PointerEvent;
}

namespace engine::ui {

/// A scroll view: `content` moves inside `viewport` (the scroll view's own rectangle when
/// none), following the pointer once the EventSystem hands it a drag, then gliding with
/// inertia. Content is normally a child of the viewport; the viewport wants a RectMask to
/// clip the content (Awake adds one when missing).
///
/// Movement: Unrestricted; Elastic (pulled past an end it resists, and springs back on
/// release over `elasticity` seconds); Clamped (never past an end). Ends are the content's
/// edges meeting the viewport's; content smaller than the viewport counts as viewport-sized,
/// placed by its pivot. Time is unscaled, so lists scroll in paused screens.
/// Normalised positions: vertical 0 = bottom, 1 = top; horizontal 0 = left, 1 = right.
class ScrollRect final : public Component {
 public:
  // Numbered as content files write them.
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  RectTransform* content() const { return content_; }
  void SetContent(RectTransform* content) { content_ = content; }
  RectTransform* viewport() const { return viewport_; }
  void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType t) { movementType_ = t; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float seconds) { elasticity_ = seconds; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  /// Fraction of the speed kept after one second of gliding (0..1).
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate) { decelerationRate_ = rate; }

  /// Content speed in viewport units per second.
  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vec2{0.0f}; }
  bool dragging() const { return dragging_; }

  /// Settable positions; values are clamped to 0..1 unless the movement is unrestricted.
  /// Setting one stops any gliding.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);

  /// The rectangle the content scrolls in (the viewport, else this object's).
  const RectTransform* viewRect() const;
  /// Whether a screen point is over the viewport (the scroll view catches drags there).
  bool ViewContains(Vec2 screenPoint) const;

  // Drag, as the EventSystem delivers it once the pointer passes the drag threshold.
  void OnBeginDrag(const PointerEvent& e);
  void OnDrag(const PointerEvent& e);
  void OnEndDrag(const PointerEvent& e);

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Bind(Fields& fields) override;

 private:
  struct Frame;
  bool MakeFrame(Frame& out) const;
  Vec2 CalculateOffset(const Frame& f, Vec2 delta) const;
  void MoveContent(const Frame& f, Vec2 viewDelta);
  bool CursorInView(Vec2 screenPoint, Vec2& out) const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(int axis, float value);

  RectTransform* content_ = nullptr;
  RectTransform* viewport_ = nullptr;
  bool horizontal_ = false;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;

  Vec2 velocity_{0.0f};
  bool dragging_ = false;
  Vec2 pointerStart_{0.0f};  // viewport space
  Vec2 contentStart_{0.0f};  // content position in viewport space at the drag's start
  Vec2 previousPosition_{0.0f};
  bool havePrevious_ = false;
};

}  // namespace engine::ui
