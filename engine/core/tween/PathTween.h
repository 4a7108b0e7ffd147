#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/tween/Tween.h"

namespace engine {

class Transform;

enum class PathType {
  Linear,      // straight segments between the points
  CatmullRom,  // a smooth curve through the points
};

/// Moves along a list of points at constant speed: position ÷ duration (after the ease) is
/// the fraction of the arc length covered. Drives an optional Transform (world position, and
/// world rotation when a look-ahead is set) and always exposes its current point, so the path
/// maths works without any scene object.
///
/// The arc-length table is built in the constructor (PathLength is known at once); evaluation
/// is a binary search in it and never allocates.
class PathTween final : public Tween {
 public:
  /// `target` may be null; it becomes the tween's target for TweenManager::KillTarget.
  /// `resolution` (CatmullRom only, at least 1): a curve is followed as that many straight
  /// pieces per segment, between points sampled on it. No points give a path of length 0 at
  /// the origin, one point a path of length 0 at that point.
  PathTween(std::vector<Vec3> points, double duration, PathType type = PathType::Linear,
            Transform* target = nullptr, int resolution = 10);

  /// Turns to face along the path (top-down 2D): the rotation about the view axis points the
  /// +x axis at the path point `fraction` of the length further on. Zero or negative, or a
  /// look-ahead point past the end, faces along the path's tangent instead.
  PathTween& SetLookAhead(double fraction);
  /// Called with the new index whenever the current waypoint (the last point of the list at
  /// or behind the current point) changes during a step: going forward, the index of each
  /// point passed, in order; going backward, each index the position drops back to. Index 0
  /// fires once, on the tween's first step after its delay, even if a Goto placed it further
  /// on. Goto and Complete move silently, so crossed points are not reported.
  PathTween& OnWaypointChange(std::function<void(int)> fn);

  PathType pathType() const { return type_; }
  const std::vector<Vec3>& waypoints() const { return points_; }
  /// Arc length of the whole path.
  double PathLength() const { return length_; }
  /// The point at fraction `f` of the arc length, f clamped into [0, 1].
  Vec3 PointAtFraction(double f) const;
  /// Fraction of the arc length at which waypoint `index` (clamped) lies.
  double WaypointFraction(int index) const;

  /// Where the tween is: the first point until a value is applied.
  Vec3 point() const { return point_; }
  /// Facing about the view axis in degrees, updated only while a look-ahead is set.
  float angle() const { return angle_; }
  bool orients() const { return orient_; }
  double lookAhead() const { return lookAhead_; }
  /// The current waypoint index; -1 before the first value is applied.
  int waypoint() const { return waypoint_; }
  Transform* transform() const { return transform_; }

 private:
  struct Sample {
    double length;  // arc length from the start
    Vec3 point;
  };

  void Apply(double t, Motion motion) override;
  Vec3 PointAtLength(double s) const;
  /// Sample index k with samples_[k].length <= s < samples_[k + 1].length (clamped).
  std::size_t SampleAt(double s) const;
  Vec3 TangentAt(double s) const;
  int WaypointAt(double s) const;
  Vec3 CurvePoint(std::size_t segment, double u) const;
  /// Runs the waypoint callback; false when it killed or moved the tween.
  bool Notify(int index);

  std::vector<Vec3> points_;
  std::vector<Sample> samples_;
  std::vector<double> waypointLengths_;
  PathType type_;
  double length_ = 0.0;
  Transform* transform_;
  double lookAhead_ = 0.0;
  bool orient_ = false;
  Vec3 point_{0.0f};
  float angle_ = 0.0f;
  int waypoint_ = -1;
  int lastLoop_ = 0;
  bool startNotified_ = false;
  std::function<void(int)> onWaypoint_;
};

}  // namespace engine
