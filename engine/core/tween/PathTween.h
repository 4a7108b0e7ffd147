#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/tween/Tween.h"

namespace engine {

class Transform;

enum class PathType {
  Linear,      // straight segments between the points
  CatmullRom,  // a smooth curve through the points
};

/// A point list with its arc-length table, made once and shared by every tween that follows
/// the same track (hundreds of marbles ride one track; a copy each cost megabytes).
/// Immutable once made. Lookups take a `hint`, the segment found last time: a tween moves a
/// little each frame, so the next lookup starts there and walks instead of searching.
class PathTable final {
 public:
  /// `resolution` as for PathTween.
  static std::shared_ptr<const PathTable> Make(std::vector<Vec3> points,
                                               PathType type = PathType::Linear,
                                               int resolution = 10);

  PathType type() const { return type_; }
  const std::vector<Vec3>& points() const { return points_; }
  double length() const { return length_; }
  Vec3 PointAtLength(double s, std::size_t& hint) const;
  Vec3 TangentAt(double s, std::size_t& hint) const;
  /// The last waypoint at or behind `s`; -1 for no points.
  int WaypointAt(double s, std::size_t& hint) const;
  /// Arc length at waypoint `index` (clamped); 0 for no points.
  double WaypointLength(int index) const;

 private:
  struct Sample {
    double length;  // arc length from the start
    Vec3 point;
  };

  PathTable(std::vector<Vec3> points, PathType type, int resolution);
  /// Sample index k with samples_[k].length <= s < samples_[k + 1].length (clamped).
  std::size_t SampleAt(double s, std::size_t& hint) const;
  Vec3 CurvePoint(std::size_t segment, double u) const;

  std::vector<Vec3> points_;
  std::vector<Sample> samples_;
  std::vector<double> waypointLengths_;
  PathType type_;
  double length_ = 0.0;
};

/// Moves along a list of points at constant speed: position ÷ duration (after the ease) is
/// the fraction of the arc length covered. Drives an optional Transform (world position, and
/// world rotation when a look-ahead is set) and always exposes its current point, so the path
/// maths works without any scene object.
///
/// The arc-length table (a PathTable, shared when given) is there from the constructor
/// (PathLength is known at once); evaluation walks it from the last segment and never
/// allocates.
class PathTween final : public Tween {
 public:
  /// `target` may be null; it becomes the tween's target for TweenManager::KillTarget.
  /// `resolution` (CatmullRom only, at least 1): a curve is followed as that many straight
  /// pieces per segment, between points sampled on it. No points give a path of length 0 at
  /// the origin, one point a path of length 0 at that point.
  PathTween(std::vector<Vec3> points, double duration, PathType type = PathType::Linear,
            Transform* target = nullptr, int resolution = 10);
  /// Follows a shared table (null: no points).
  PathTween(std::shared_ptr<const PathTable> table, double duration, Transform* target = nullptr);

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

  PathType pathType() const { return table_->type(); }
  const std::vector<Vec3>& waypoints() const { return table_->points(); }
  const std::shared_ptr<const PathTable>& table() const { return table_; }
  /// Arc length of the whole path.
  double PathLength() const { return table_->length(); }
  /// The point at fraction `f` of the arc length, f clamped into [0, 1].
  Vec3 PointAtFraction(double f) const;
  /// Fraction of the arc length at which waypoint `index` (clamped) lies.
  double WaypointFraction(int index) const;

  /// Where the tween is: the first point until a value is applied.
  Vec3 point() const { return point_; }
  /// Facing about the view axis in degrees, updated only while a look-ahead is set.
  float angle() const;
  bool orients() const { return orient_; }
  double lookAhead() const { return lookAhead_; }
  /// The current waypoint index; -1 before the first value is applied.
  int waypoint() const { return waypoint_; }
  Transform* transform() const { return transform_; }

 private:
  void Apply(double t, Motion motion) override;
  /// Runs the waypoint callback; false when it killed or moved the tween.
  bool Notify(int index);

  std::shared_ptr<const PathTable> table_;
  // Segments found last: where the tween is, its look-ahead point, its waypoint, and any
  // other point asked for (PointAtFraction, used by neighbours).
  std::size_t hintPoint_ = 0;
  std::size_t hintAhead_ = 0;
  std::size_t hintWaypoint_ = 0;
  mutable std::size_t hintQuery_ = 0;
  Transform* transform_;
  double lookAhead_ = 0.0;
  bool orient_ = false;
  Vec3 point_{0.0f};
  // The facing, as the direction it was last taken from and as the rotation given to the
  // target; the angle in degrees is worked out only when asked.
  Vec3 facingDirection_{0.0f};
  Quat facing_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable float angle_ = 0.0f;
  mutable bool angleStale_ = false;
  int waypoint_ = -1;
  int lastLoop_ = 0;
  bool startNotified_ = false;
  std::function<void(int)> onWaypoint_;
};

}  // namespace engine
