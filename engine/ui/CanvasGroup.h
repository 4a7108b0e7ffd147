#pragma once

#include "engine/animation/AnimatableColor.h"
#include "engine/core/Component.h"

namespace engine::ui {

/// Settings for a whole UI subtree: an alpha multiplying everything drawn under it (popups
/// fade with it), whether its controls take input, and whether its elements catch the
/// pointer at all. Groups nest: alphas multiply, and any group saying no wins.
class CanvasGroup final : public Component, public AnimatableColor {
 public:
  CanvasGroup() = default;
  ~CanvasGroup() override;
  CanvasGroup(const CanvasGroup&) = delete;
  CanvasGroup& operator=(const CanvasGroup&) = delete;

  /// Animators drive the alpha only.
  Color animColor() const override { return {1.0f, 1.0f, 1.0f, alpha_}; }
  void SetAnimColor(Color c) override { SetAlpha(c.a); }
  float alpha() const { return alpha_; }
  /// Clamped to 0..1.
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

  /// Whether every enabled group from `t` up to the root lets controls take input.
  static bool AllowsInteraction(const Transform& t);

  void Bind(Fields& fields) override;

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace engine::ui
