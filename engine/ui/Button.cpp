/*
 * Turns pointer events into click handlers and keeps a tint on the target graphic in step with the
 * button's state. Press and release only change `pressed_` and the tint; the handlers run from the
 * separate click event.
 */
#include "engine/ui/Button.h"

#include "engine/core/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvent.h"

namespace engine::ui {

void Button::SetInteractable(bool on) {
  interactable_ = on;
  // Otherwise a button switched off while held would show as pressed once switched on again.
  if (!on) pressed_ = false;
  ApplyTint();
}

bool Button::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(transform());
}

void Button::SetTargetGraphic(Graphic* g) {
  // The old graphic is no longer updated from here, so it would keep its last tint.
  if (Graphic* old = target_.get(); old && old != g) old->SetTint(Color::White());
  targetGraphic_ = g;
  target_ = g;
  ApplyTint();
}

Color Button::CurrentTint() const {
  if (!IsInteractable()) return disabledColor_;
  return pressed_ ? pressedColor_ : normalColor_;
}

void Button::ApplyTint() {
  if (Graphic* g = target_.get()) g->SetTint(isActiveAndEnabled() ? CurrentTint() : Color::White());
}

void Button::Awake() {
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
  target_ = targetGraphic_;
}

void Button::OnEnable() {
  ApplyTint();
}

void Button::OnDisable() {
  pressed_ = false;
  if (Graphic* g = target_.get()) g->SetTint(Color::White());
}

// Groups above may change without telling the button; the tint follows each frame.
void Button::LateUpdate() {
  ApplyTint();
}

void Button::OnPointerDown(const PointerEvent& e) {
  // Used before the check, so a button that is not interactable still keeps the event from others.
  e.Use();
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Button::OnPointerUp(const PointerEvent& e) {
  e.Use();
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEvent& e) {
  e.Use();
  // Checked again because the state may have changed between press and click.
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  onClick_.Invoke();
}

void Button::Bind(Fields& f) {
  f("interactable", interactable_);
  f("targetGraphic", targetGraphic_);
  f("normalColor", normalColor_);
  f("pressedColor", pressedColor_);
  f("disabledColor", disabledColor_);
}

}  // namespace engine::ui
