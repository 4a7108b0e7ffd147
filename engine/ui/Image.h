#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiMesh.h"

namespace engine::ui {

/// A sprite (or a plain colour rectangle when there is none) filling the element's rectangle.
///
/// - Simple: the sprite stretched over the rectangle.
/// - Sliced: 9-slice by the sprite's border (one sprite pixel is one canvas unit); the corners
///   keep their size, the edges and centre stretch; borders wider than the rectangle shrink.
/// - Filled: a part of the sprite by `fillAmount` (0..1): Horizontal (origin 0 left, 1 right),
///   Vertical (0 bottom, 1 top) or Radial360 about the centre (origin 0 bottom, 1 right,
///   2 top, 3 left; `fillClockwise`). The edge turns at an even rate, like a clock hand: a fill
///   of f sweeps f of a turn, measured with the rectangle mapped to a square (so each eighth
///   covers an eighth of the area). A fill of 0 draws nothing.
/// `preserveAspect` (Simple, Filled) fits the sprite's aspect inside the rectangle, keeping
/// the pivot point in place. The pointer hits the whole rectangle whatever the fill.
class Image final : public Graphic {
 public:
  // Numbered as content files write them (field "imageType"); 2 (tiled) draws as Simple.
  enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1.
  void SetFillAmount(float amount);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  /// Sizes the rectangle to the sprite's pixel size (for anchors that meet at a point).
  void SetNativeSize();

  /// The geometry for a rectangle in the element's space (the pivot at 0,0).
  void BuildMesh(const UiRect& rect, Color color, UiMesh& out) const;

  void Draw(UiDrawContext& context, const UiLayout& layout, float alpha) override;
  void Bind(Fields& fields) override;

 private:
  UiRect FittedRect(const UiRect& rect) const;
  void BuildSliced(const UiRect& rect, const UvRect& uv, Color color, UiMesh& out) const;
  void BuildFilled(const UiRect& rect, const UvRect& uv, Color color, UiMesh& out) const;
  void BuildRadial(const UiRect& rect, const UvRect& uv, Color color, UiMesh& out) const;

  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine::ui
