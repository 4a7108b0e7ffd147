#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class GameObject;
class RenderSystem;
}  // namespace engine

namespace engine::ui {

/// Root of a screen-space UI tree, drawn over the world.
///
/// The UI is authored on a reference resolution (1080x1920); the canvas scales it to the
/// screen by `matchWidthOrHeight`: 0 (the default) keeps the reference width across the
/// screen, so a portrait layout keeps its full width on taller or shorter phones; 1 keeps the
/// reference height; values between blend the two logarithmically. The canvas rectangle is
/// the screen in canvas units (screen / scaleFactor), laid out afresh from the current
/// Screen size whenever it is asked.
///
/// Canvases with a higher `sortingOrder` draw above and take the pointer first (ties: the one
/// enabled later is above). Within a canvas, children draw after their parent and later
/// siblings over earlier ones. A Canvas on an object inside another canvas starts a tree of
/// its own (laid out against the whole screen); the outer canvas skips that subtree.
/// While enabled the canvas is an overlay of the current RenderSystem, if there is one.
class Canvas final : public Component, public ScreenOverlay {
 public:
  Canvas();
  ~Canvas() override;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  Vec2 referenceResolution() const { return referenceResolution_; }
  /// Sizes below 1 count as 1.
  void SetReferenceResolution(Vec2 size);
  float matchWidthOrHeight() const { return match_; }
  /// Clamped to 0..1.
  void SetMatchWidthOrHeight(float match);

  /// Screen pixels per canvas unit for the current screen.
  float scaleFactor() const;
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
  /// Layout of the canvas itself: the whole screen, pivot at its centre.
  UiLayout rootLayout() const;

  /// The topmost raycast target of this canvas under a screen point (origin bottom-left), or
  /// null. Targets are enabled graphics with raycastTarget and scroll views (over their
  /// viewport); inactive objects, groups that do not block raycasts and points clipped away
  /// by a RectMask are passed over.
  GameObject* Raycast(Vec2 screenPoint) const;

  /// Enabled canvases of `engine`, in draw order (lowest sorting order first).
  static std::vector<Canvas*> ActiveCanvases(const Engine& engine);

  int overlaySortingOrder() const override { return sortingOrder_; }
  void DrawOverlay(RenderDevice& device, TextCache& text) override;

  void Bind(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void SyncOverlay();

  int sortingOrder_ = 0;
  Vec2 referenceResolution_{1080.0f, 1920.0f};
  float match_ = 0.0f;
  std::uint64_t enableSerial_ = 0;
  RenderSystem* overlayOf_ = nullptr;
};

}  // namespace engine::ui
