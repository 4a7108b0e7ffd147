#pragma once

#include <deque>
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

/// A ribbon behind a moving object. After each LateUpdate the object's world position is
/// sampled: while emitting, a point is kept each time the object has moved at least
/// minVertexDistance from the last kept one, and points older than `time` (scaled seconds)
/// fall off. The head (the object's current position) has startWidth and startColor, the
/// oldest end endWidth and endColor. A sprite, when set, is stretched along the ribbon.
/// The trail is cleared whenever the component is enabled.
class TrailRenderer final : public Renderer {
 public:
  /// Fields: time, startWidth, endWidth, startColor, endColor, minVertexDistance, emitting,
  /// sprite, plus the Renderer's.
  void Bind(Fields& fields) override;
  void OnEnable() override;
  void LateUpdate() override;

  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  float startWidth() const { return startWidth_; }
  void SetStartWidth(float w) { startWidth_ = w; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float w) { endWidth_ = w; }
  Color startColor() const { return startColor_; }
  void SetStartColor(Color c) { startColor_ = c; }
  Color endColor() const { return endColor_; }
  void SetEndColor(Color c) { endColor_ = c; }
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
  bool emitting() const { return emitting_; }
  void SetEmitting(bool on) { emitting_ = on; }
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

  /// Removes every point.
  void Clear() { points_.clear(); }
  /// Kept points, oldest first (the head is not among them).
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vec3 GetPosition(int i) const { return points_[static_cast<std::size_t>(i)].position; }
  /// Age of the oldest kept point in scaled seconds (0 when none).
  double oldestAge() const;

  Bounds worldBounds() const override;
  void Draw(DrawContext& ctx) override;

 private:
  struct Point {
    Vec3 position;
    double time;
  };
  void DropOld(double now);

  float time_ = 5.0f;
  float startWidth_ = 1.0f;
  float endWidth_ = 0.0f;
  Color startColor_ = Color::White();
  Color endColor_{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
  std::shared_ptr<Sprite> sprite_;
  std::deque<Point> points_;
  Vec3 head_{0.0f};
  double now_ = 0.0;
};

}  // namespace engine
