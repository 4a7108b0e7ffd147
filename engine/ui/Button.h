#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Graphic;

/// A clickable control. A click is a press and a release over the button (the EventSystem
/// gives no click when a scroll view took the drag). While not interactable (its own flag or
/// a CanvasGroup above) it still takes the pointer, so nothing behind it is clicked, but it
/// does not react. Its colour tint goes on the target graphic (the object's own Graphic when
/// none is set): normal, pressed while held, disabled while not interactable.
class Button final : public Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  /// The button's own flag and every CanvasGroup above it.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }

  Graphic* targetGraphic() const { return target_.get(); }
  void SetTargetGraphic(Graphic* g);
  Color normalColor() const { return normalColor_; }
  void SetNormalColor(Color c) { normalColor_ = c; }
  Color pressedColor() const { return pressedColor_; }
  void SetPressedColor(Color c) { pressedColor_ = c; }
  Color disabledColor() const { return disabledColor_; }
  void SetDisabledColor(Color c) { disabledColor_ = c; }

  /// Handlers run on each click, in the order added.
  UiEvent& onClick() { return onClick_; }

  /// The tint for the current state (also applied each frame).
  Color CurrentTint() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void Bind(Fields& fields) override;

 private:
  void ApplyTint();

  bool interactable_ = true;
  bool pressed_ = false;
  Graphic* targetGraphic_ = nullptr;  // as bound; target_ is what is used
  WeakRef<Graphic> target_;
  Color normalColor_ = Color::White();
  Color pressedColor_ = Color::Bytes(200, 200, 200);
  Color disabledColor_ = Color::Bytes(200, 200, 200, 128);
  UiEvent onClick_;
};

}  // namespace engine::ui
