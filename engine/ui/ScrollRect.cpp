/*
 * Scrolls a content rectangle inside a viewport by changing the content's anchoredPosition. Each
 * operation first builds a Frame, which expresses both rectangles in viewport space, then works
 * out a displacement there and passes it to MoveContent. OnBeginDrag records the starting points,
 * OnDrag places the content from them, and LateUpdate measures speed during the drag and glides or
 * springs back after it. The drag handlers and LateUpdate share velocity_, dragging_ and
 * previousPosition_, so code that moves the content must keep these consistent.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectMask.h"

namespace engine::ui {

namespace {
constexpr float kEpsilon = 0.001f;

// How far content pulled `over` past an end actually goes: less and less as it is pulled.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // The result approaches viewSize but never reaches it: with a view of 100, a pull of 100 gives
  // 100 * (1 - 1 / 1.55), about 35.5.
  return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize *
         (over < 0.0f ? -1.0f : 1.0f);
}

// Critically damped spring toward `target`, as game engines' SmoothDamp (no speed limit).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Polynomial approximation of exp(-x), which stays between 0 and 1 for any positive step, so a
  // long frame can't make the spring blow up.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Both sides agree when the result has reached or passed the target: moving from 0 to 10, an
  // output of 11 makes both true. Snapping there with zero speed prevents oscillation.
  if ((target - current > 0.0f) == (out > target)) {  // overshot
    out = target;
    speed = 0.0f;
  }
  return out;
}
}  // namespace

// Everything a step works on, in the viewport's space.
struct ScrollRect::Frame {
  UiRect view;                   // the viewport's rectangle
  UiRect content;                // the content's bounds, at least viewport-sized
  Vec2 position{0.0f};           // the content's pivot
  Affine2 viewToAnchored{1.0f};  // viewport-space move to anchoredPosition change
};

const RectTransform* ScrollRect::viewRect() const {
  return viewport_ ? viewport_ : GetComponent<RectTransform>();
}

bool ScrollRect::MakeFrame(Frame& out) const {
  if (!content_) return false;
  const Transform& viewT = viewport_ ? viewport_->transform() : transform();
  const UiLayout view = RectTransform::LayoutOf(viewT);
  const UiLayout content = RectTransform::LayoutOf(content_->transform());
  const Transform* parent = content_->transform().parent();
  const UiLayout parentL =
      parent ? RectTransform::LayoutOf(*parent) : RectTransform::ScreenLayout();
  // All three maps must be invertible because a zero scale leaves no way back from screen pixels;
  // callers then leave the content where it is.
  if (!Invertible(view.toScreen) || !Invertible(content.toScreen) ||
      !Invertible(parentL.toScreen)) {
    return false;
  }
  const Affine2 screenToView = glm::inverse(view.toScreen);
  const Affine2 contentToView = screenToView * content.toScreen;
  out.view = view.rect;
  out.content = Bounds(contentToView, content.rect);
  out.position = Apply(contentToView, Vec2{0.0f});
  // anchoredPosition is measured in the space of the content's parent, so displacements go from
  // viewport to screen to parent. If the parent is scaled by 2 relative to the viewport, 10
  // viewport units become 5. The translation is dropped because only movements are converted.
  Affine2 linear = glm::inverse(parentL.toScreen) * view.toScreen;
  linear[2] = Vec3{0.0f, 0.0f, 1.0f};
  out.viewToAnchored = linear;

  // Content smaller than the viewport scrolls as if it filled it, placed by its pivot.
  const Vec2 pivot = content_->pivot();
  for (int a = 0; a < 2; ++a) {
    const float excess = out.view.size()[a] - out.content.size()[a];
    if (excess <= 0.0f) continue;
    // With a view of -50..50 and content at 10..50 with pivot 1, the excess is 60 and the centre
    // moves from 30 to 0. The bounds become -50..50, so the top edge stays and the extra space
    // goes below.
    const float centre = out.content.center()[a] - excess * (pivot[a] - 0.5f);
    out.content.min[a] = centre - out.view.size()[a] * 0.5f;
    out.content.max[a] = centre + out.view.size()[a] * 0.5f;
  }
  return true;
}

Vec2 ScrollRect::CalculateOffset(const Frame& f, Vec2 delta) const {
  Vec2 offset{0.0f};
  if (movementType_ == MovementType::Unrestricted) return offset;
  const bool axes[2] = {horizontal_, vertical_};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    // The offset is the move that closes a gap: a view of -50..50 and content of -160..40 give
    // +10. As MakeFrame makes the content at least as large as the view, a gap can open at only
    // one end at a time, rounding aside.
    const float maxOffset = f.view.max[a] - (f.content.max[a] + delta[a]);
    const float minOffset = f.view.min[a] - (f.content.min[a] + delta[a]);
    if (maxOffset > kEpsilon) {
      offset[a] = maxOffset;
    } else if (minOffset < -kEpsilon) {
      offset[a] = minOffset;
    }
  }
  return offset;
}

void ScrollRect::MoveContent(const Frame& f, Vec2 viewDelta) {
  if (viewDelta == Vec2{0.0f}) return;
  // The frame is not updated by the move, so its position and bounds are stale afterwards.
  content_->SetAnchoredPosition(content_->anchoredPosition() +
                                ApplyVector(f.viewToAnchored, viewDelta));
}

bool ScrollRect::CursorInView(Vec2 screenPoint, Vec2& out) const {
  const Transform& viewT = viewport_ ? viewport_->transform() : transform();
  const UiLayout view = RectTransform::LayoutOf(viewT);
  if (!Invertible(view.toScreen)) return false;
  out = Apply(glm::inverse(view.toScreen), screenPoint);
  return true;
}

bool ScrollRect::ViewContains(Vec2 screenPoint) const {
  const Transform& viewT = viewport_ ? viewport_->transform() : transform();
  return RectTransform::LayoutOf(viewT).Contains(screenPoint);
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
  Frame f;
  if (!isActiveAndEnabled() || !MakeFrame(f) || !CursorInView(e.position, pointerStart_)) return;
  contentStart_ = f.position;
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  Frame f;
  Vec2 cursor;
  if (!dragging_ || !isActiveAndEnabled() || !MakeFrame(f) || !CursorInView(e.position, cursor)) {
    return;
  }
  Vec2 pull = cursor - pointerStart_;
  if (!horizontal_) pull.x = 0.0f;
  if (!vertical_) pull.y = 0.0f;
  // Measured from the drag's start rather than from the last event, so resistance doesn't
  // accumulate and moving the pointer back retraces the same path.
  Vec2 target = contentStart_ + pull;
  const Vec2 offset = CalculateOffset(f, target - f.position);
  target += offset;
  if (movementType_ == MovementType::Elastic) {
    for (int a = 0; a < 2; ++a) {
      // Adding the offset has put the target exactly on the end; this lets it out again by the
      // reduced amount. In a view of 100, a pull 100 past the end shows about 35.5.
      if (offset[a] != 0.0f) target[a] -= RubberDelta(offset[a], f.view.size()[a]);
    }
  }
  MoveContent(f, target - f.position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  Frame f;
  if (!MakeFrame(f)) return;
  const float dt = static_cast<float>(engine().clock().unscaledDeltaTime());
  // A zero step would divide by zero in the speed measurement below.
  if (dt <= 0.0f) return;
  const bool axes[2] = {horizontal_, vertical_};
  const Vec2 offset = CalculateOffset(f, Vec2{0.0f});
  Vec2 position = f.position;
  if (!dragging_ && (offset != Vec2{0.0f} || velocity_ != Vec2{0.0f})) {
    for (int a = 0; a < 2; ++a) {
      // NOLINTNEXTLINE(bugprone-branch-clone): a locked axis and one without inertia both stop
      if (!axes[a]) {
        velocity_[a] = 0.0f;
      } else if (movementType_ == MovementType::Elastic && offset[a] != 0.0f) {
        float speed = velocity_[a];
        // Position plus offset is the resting place at the end. Gliding past an end also arrives
        // here on the next frame, carrying its speed into the spring.
        position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity_, dt);
        velocity_[a] = std::abs(speed) < 1.0f ? 0.0f : speed;
      } else if (inertia_) {
        // Raising the rate to dt makes the slowdown independent of frame rate: 0.135 leaves about
        // 37% of the speed after half a second.
        velocity_[a] *= std::pow(std::clamp(decelerationRate_, 0.0f, 1.0f), dt);
        if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.0f;
      }
    }
    if (movementType_ == MovementType::Clamped) {
      // Checks the planned position rather than the current one, so the content stops at the end
      // within this same step.
      const Vec2 clamp = CalculateOffset(f, position - f.position);
      for (int a = 0; a < 2; ++a) {
        if (clamp[a] != 0.0f) velocity_[a] = 0.0f;  // stopped by the end
      }
      position += clamp;
    }
    MoveContent(f, position - f.position);
  }
  if (dragging_ && inertia_ && havePrevious_) {
    const Vec2 speed = (position - previousPosition_) / dt;
    // Blends in the measured speed, about 16% of it at dt 0.016 and all of it from 0.1 up, so one
    // uneven frame before release doesn't decide the glide.
    velocity_ = glm::mix(velocity_, speed, std::min(1.0f, dt * 10.0f));
  }
  // Recorded outside drags too, so the first frame of a drag compares with a recent position.
  previousPosition_ = position;
  havePrevious_ = true;
}

float ScrollRect::NormalizedPosition(int axis) const {
  Frame f;
  if (!MakeFrame(f)) return 0.0f;
  const float hidden = f.content.size()[axis] - f.view.size()[axis];
  if (hidden <= kEpsilon) return f.view.min[axis] > f.content.min[axis] + kEpsilon ? 1.0f : 0.0f;
  // For a view of 0..100 and content of -150..150, 200 units are hidden and the result is 150 /
  // 200 = 0.75. An elastic or unrestricted position past an end falls outside 0..1.
  return (f.view.min[axis] - f.content.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
  Frame f;
  StopMovement();
  if (!std::isfinite(value) || !MakeFrame(f)) return;
  if (movementType_ != MovementType::Unrestricted) value = std::clamp(value, 0.0f, 1.0f);
  const float hidden = f.content.size()[axis] - f.view.size()[axis];
  if (hidden <= 0.0f) return;
  Vec2 delta{0.0f};
  delta[axis] = (f.view.min[axis] - value * hidden) - f.content.min[axis];
  MoveContent(f, delta);
  // Shifting the stored positions by the same delta keeps LateUpdate from reading the jump as
  // speed, and the next OnDrag from undoing it.
  previousPosition_ += delta;
  if (dragging_) contentStart_ += delta;
}

float ScrollRect::verticalNormalizedPosition() const {
  return NormalizedPosition(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
  SetNormalizedPosition(1, value);
}
float ScrollRect::horizontalNormalizedPosition() const {
  return NormalizedPosition(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  SetNormalizedPosition(0, value);
}

void ScrollRect::Awake() {
  GameObject& viewObject = viewport_ ? viewport_->gameObject() : gameObject();
  if (!viewObject.GetComponent<RectMask>()) viewObject.AddComponent<RectMask>();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  // Makes the first LateUpdate after enabling only record a position, so movement made while
  // disabled never counts as speed.
  havePrevious_ = false;
  StopMovement();
}

void ScrollRect::Bind(Fields& f) {
  f("content", content_);
  f("viewport", viewport_);
  f("horizontal", horizontal_);
  f("vertical", vertical_);
  f("movementType", movementType_);
  f("elasticity", elasticity_);
  f("inertia", inertia_);
  f("decelerationRate", decelerationRate_);
}

}  // namespace engine::ui
