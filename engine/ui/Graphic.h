#pragma once

#include "engine/animation/AnimatableColor.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class UiDrawContext;

/// Base of UI elements that draw on a canvas (Image, Text): a colour, a tint multiplied on
/// top of it (a button's transition), and whether the element catches the pointer.
class Graphic : public Component, public AnimatableColor {
 public:
  Color animColor() const override { return color_; }
  void SetAnimColor(Color c) override { color_ = c; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  /// Multiplied with the colour when drawing; controls set it, content sets `color`.
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  /// Draws the element laid out as `layout`; `alpha` is the product of the groups above.
  virtual void Draw(UiDrawContext& context, const UiLayout& layout, float alpha) = 0;
  /// Whether the pointer at a screen point hits this element (its whole rectangle).
  virtual bool RaycastHit(const UiLayout& layout, Vec2 screenPoint) const;

  void Bind(Fields& fields) override;

 protected:
  /// Colour times tint, with the alpha further multiplied by `alpha`.
  Color drawColor(float alpha) const;

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine::ui
