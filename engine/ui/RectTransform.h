#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/ui/UiMath.h"

namespace engine::ui {

class Canvas;

/// Where one UI element lies: its rectangle in its own space (canvas units, relative to its
/// pivot) and the map from that space to screen pixels (origin bottom-left).
struct UiLayout {
  Affine2 toScreen{1.0f};
  UiRect rect;

  /// Whether a screen point lies on the rectangle (never, when squashed by a zero scale).
  bool Contains(Vec2 screenPoint) const {
    return Invertible(toScreen) && rect.Contains(Apply(glm::inverse(toScreen), screenPoint));
  }
  /// Axis-aligned screen bounds.
  UiRect screenBounds() const { return Bounds(toScreen, rect); }
};

/// The rectangle of a UI object, placed relative to its parent's rectangle.
///
/// The anchors (0..1 of the parent's rectangle) give a reference area; the rectangle is that
/// area grown by `sizeDelta`, and its pivot sits at the area's pivot point moved by
/// `anchoredPosition` (canvas units, which are reference pixels on the canvas). The object's
/// Transform supplies the hierarchy and, about the pivot, its local scale (x, y) and its
/// rotation about the view axis; its local position (x, y) is an extra offset in canvas units,
/// so transform tweens can move UI. An object under a canvas without a RectTransform fills its
/// parent's rectangle. A RectTransform outside every canvas lays out against the whole screen
/// at scale 1; the one on a canvas's own object is driven by the canvas.
class RectTransform final : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 v) { pivot_ = v; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }

  /// This element's rectangle in its own space (canvas units, the pivot at 0,0).
  UiRect rect() const { return layout().rect; }
  Vec2 size() const { return rect().size(); }
  /// Current layout through the parents, to the current screen size.
  UiLayout layout() const;
  /// Screen corners (pixels, origin bottom-left): bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> GetScreenCorners() const;
  /// Axis-aligned screen bounds of the corners.
  UiRect screenRect() const;
  /// Whether a screen point lies on the (scaled, rotated) rectangle.
  bool Contains(Vec2 screenPoint) const;
  /// A screen point in this element's space; false (and `out` untouched) when the element is
  /// squashed to nothing by a zero scale.
  bool ScreenToLocal(Vec2 screenPoint, Vec2& out) const;
  /// The nearest canvas up the hierarchy (this object's included), or null.
  Canvas* canvas() const;

  void Bind(Fields& fields) override;

  /// Layout of `child` inside a parent laid out as `parent`.
  static UiLayout ChildLayout(const UiLayout& parent, const Transform& child);
  /// Layout of any object: through its parents up to the nearest canvas.
  static UiLayout LayoutOf(const Transform& t);
  /// Whole screen at scale 1, the stand-in parent of UI outside every canvas.
  static UiLayout ScreenLayout();

 private:
  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 anchoredPosition_{0.0f};
  Vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine::ui
