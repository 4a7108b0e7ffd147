#pragma once

#include <cstdint>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// An orthographic 2D camera looking along the view axis from its object's position (its
/// rotation about the view axis turns the view). Cameras draw in ascending depth; the first
/// one drawn clears the frame with its background colour.
class Camera final : public Component {
 public:
  Camera() : Component(Kind::Camera) {}

  void Bind(Fields& fields) override;

  /// Half the height of the view in world units; not positive counts as 5.
  float orthographicSize() const { return orthographicSize_ > 0.0f ? orthographicSize_ : 5.0f; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  /// Object layers this camera draws (Layers::GetMask); -1 is all.
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  bool Sees(int objectLayer) const {
    if (objectLayer < 0 || objectLayer >= 32) return cullingMask_ == -1;
    return (static_cast<std::uint32_t>(cullingMask_) >> objectLayer) & 1u;
  }

  /// The first active camera tagged "MainCamera", else the first active camera; null when none.
  static Camera* main();

  /// Screen pixels (origin bottom-left, Screen size) to world; the result's z is the
  /// camera's z plus screen.z (the distance in front of it).
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// World to screen pixels (origin bottom-left); z is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// The same maps for an output of any size.
  Vec3 ScreenToWorldPoint(Vec3 screen, int width, int height) const;
  Vec3 WorldToScreenPoint(Vec3 world, int width, int height) const;

  /// World-space box the camera sees on an output of that aspect (width / height), with an
  /// unbounded depth.
  Bounds ViewBounds(float aspect) const;
  /// World to device pixels (origin top-left, y down) for an output of width x height.
  Mat4 WorldToDevice(int width, int height) const;

 private:
  Mat4 WorldToView() const;

  float orthographicSize_ = 5.0f;
  Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
  float depth_ = 0.0f;
  int cullingMask_ = -1;
};

}  // namespace engine
