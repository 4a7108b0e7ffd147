/*
 * Works out where a UI element lies on screen by climbing from the object to the nearest canvas,
 * or to the whole screen when no canvas is found, then composing one placement per level on the
 * way back down. LayoutOf does the climbing and ChildLayout a single step; the instance queries
 * all start from the resulting UiLayout. No result is kept here, so every query repeats the walk
 * and sees the parents' current values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
// Local scale and rotation about the view axis, applied about the pivot.
Affine2 LocalTurnAndScale(const Transform& t) {
  const Vec3 s = t.localScale();
  const Quat q = t.localRotation();
  // Angle about z of the rotation's effect on +x; other axes have no meaning on a screen.
  const Vec3 x = q * Vec3{1.0f, 0.0f, 0.0f};
  const float degrees = std::atan2(x.y, x.x) * kRad2Deg;
  return Rotation(degrees) * Scaling({s.x, s.y});
}
}  // namespace

UiLayout RectTransform::ScreenLayout() {
  const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return {Translation(screen * 0.5f), UiRect{-screen * 0.5f, screen * 0.5f}};
}

UiLayout RectTransform::ChildLayout(const UiLayout& parent, const Transform& child) {
  const Vec3 lp = child.localPosition();
  const RectTransform* rt = child.gameObject().GetComponent<RectTransform>();
  if (!rt) {
    // A plain object fills its parent and passes its own placement on to its children.
    return {parent.toScreen * Translation({lp.x, lp.y}) * LocalTurnAndScale(child), parent.rect};
  }
  const UiRect& p = parent.rect;
  const Vec2 areaMin = p.At(rt->anchorMin_);
  const Vec2 areaMax = p.At(rt->anchorMax_);
  const Vec2 size = (areaMax - areaMin) + rt->sizeDelta_;
  // With a parent spanning -100..100, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the size is
  // 180, the pivot lands at 0 and the rectangle is -90..90: a margin of 10 on both sides.
  const Vec2 pivotAt =
      areaMin + (areaMax - areaMin) * rt->pivot_ + rt->anchoredPosition_ + Vec2{lp.x, lp.y};
  const Vec2 below = -size * rt->pivot_;
  // The rectangle is relative to the pivot, so turning and scaling before the translation leaves
  // the pivot in place.
  return {parent.toScreen * Translation(pivotAt) * LocalTurnAndScale(child),
          UiRect::FromPositionSize(below, size)};
}

UiLayout RectTransform::LayoutOf(const Transform& t) {
  // Tested before the parent, so a canvas ends the climb even when it has parents itself.
  if (const Canvas* c = t.gameObject().GetComponent<Canvas>()) return c->rootLayout();
  if (const Transform* parent = t.parent()) return ChildLayout(LayoutOf(*parent), t);
  return ChildLayout(ScreenLayout(), t);
}

UiLayout RectTransform::layout() const {
  return LayoutOf(transform());
}

std::array<Vec2, 4> RectTransform::GetScreenCorners() const {
  const UiLayout l = layout();
  return Corners(l.toScreen, l.rect);
}

UiRect RectTransform::screenRect() const {
  return layout().screenBounds();
}

bool RectTransform::ScreenToLocal(Vec2 screenPoint, Vec2& out) const {
  const UiLayout l = layout();
  if (!Invertible(l.toScreen)) return false;
  out = Apply(glm::inverse(l.toScreen), screenPoint);
  return true;
}

bool RectTransform::Contains(Vec2 screenPoint) const {
  return layout().Contains(screenPoint);
}

Canvas* RectTransform::canvas() const {
  return GetComponentInParent<Canvas>();
}

void RectTransform::Bind(Fields& f) {
  f("anchorMin", anchorMin_);
  f("anchorMax", anchorMax_);
  f("pivot", pivot_);
  f("anchoredPosition", anchoredPosition_);
  f("sizeDelta", sizeDelta_);
}

}  // namespace engine::ui
