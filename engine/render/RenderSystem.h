#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextCache.h"

namespace engine {

class Camera;
class Component;
class Engine;
class GameObject;
class Renderer;
class ScreenOverlay;

/// Draws the world and the screen overlays each frame, and tells objects when their
/// renderers come into or leave every camera's view.
///
/// Render() runs after LateUpdate: first the visibility pass (every frame, with or without
/// a device or drawing), then, when drawing is enabled and there is a device, the frame:
/// each active camera by depth draws its visible renderers in sorted order, then the
/// overlays by their order. Register with `engine.AddSystem(&system)`; the owner removes it
/// (`engine.RemoveSystem`) before destroying it while the engine lives.
class RenderSystem final : public EngineSystem {
 public:
  /// `device` may be null (headless): nothing is drawn, visibility still runs.
  explicit RenderSystem(Engine& engine, RenderDevice* device = nullptr);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// The most recently made render system still alive, or null.
  static RenderSystem* Current();

  Engine& engine() const { return engine_; }
  RenderDevice* device() const { return device_; }
  void SetDevice(RenderDevice* device);
  bool drawingEnabled() const { return drawingEnabled_; }
  /// Headless runs draw only on screenshot frames.
  void SetDrawingEnabled(bool enabled) { drawingEnabled_ = enabled; }

  void AddOverlay(ScreenOverlay* overlay);
  void RemoveOverlay(ScreenOverlay* overlay);

  void Render() override;

  /// Runs the visibility pass alone (Render does it every frame).
  void UpdateVisibility();
  /// Draws the current state (world, then overlays) as one frame into `device`, between its
  /// BeginFrame and EndFrame; for the window device and for offscreen captures alike.
  /// `text` must be a cache for that device.
  void DrawFrame(RenderDevice& device, TextCache& text);

  /// The text cache of the system's own device.
  TextCache& textCache() { return textCache_; }
  /// Renderers drawn in the last DrawFrame, in draw order over all cameras (for tests and
  /// frame records). Valid until the next frame.
  const std::vector<const Renderer*>& lastDrawn() const { return lastDrawn_; }

 private:
  void CollectRenderers();
  void CollectCameras();

  Engine& engine_;
  RenderDevice* device_;
  bool drawingEnabled_ = true;
  TextCache textCache_;
  std::vector<ScreenOverlay*> overlays_;
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Bounds> views_;  // each camera's view, kept between frames
  std::vector<const Renderer*> lastDrawn_;
  struct VisibilityChange {
    WeakRef<GameObject> object;
    bool visible;
  };
  std::vector<VisibilityChange> changes_;    // of the visibility pass, kept for their storage
  std::vector<WeakRef<Component>> targets_;  // an object's components while it is told
};

}  // namespace engine
