#pragma once

namespace engine {

/// A subsystem that the frame loop drives at fixed points (physics, rendering, HTTP,
/// pointer events). Systems are owned elsewhere and registered with the engine.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Start of a frame, before input: drain worker-thread results here.
  virtual void BeginFrame() {}
  /// Input of this frame is in; dispatch pointer events.
  virtual void DispatchInput() {}
  /// Inside each fixed step, after every FixedUpdate (physics, trigger contacts).
  virtual void FixedStep(double /*dt*/) {}
  /// After LateUpdate: draw the frame (or record what would be drawn).
  virtual void Render() {}
  /// After the end-of-frame sequences.
  virtual void EndFrame() {}
};

}  // namespace engine
