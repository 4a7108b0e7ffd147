/*
 * Moves a point, and optionally a Transform, along waypoints at even speed for linear progress.
 * PathTable turns the waypoints into samples with running lengths, and its queries find the piece
 * holding a given length and interpolate in it. Tweens can share one const table, because the
 * search hints that change between calls are kept in each tween. Apply converts progress to
 * length, updates point, facing and transform, and only then reports the waypoints passed.
 */
#include "engine/core/tween/PathTween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Transform.h"

namespace engine {

namespace {

double Distance(Vec3 a, Vec3 b) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  const double dz = static_cast<double>(b.z) - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Ignores z, since facing is a turn within the plane. The limit on the squared length means a
// length above one millionth.
bool HasPlanarLength(Vec3 d) {
  return d.x * d.x + d.y * d.y > 1e-12f;
}

// The turn about the view axis that points +x along `d` (planar length > 0), from the
// direction itself, which spares every marble an arc tangent and a sine and cosine each
// frame: the half-angle quaternion (cos a/2, 0, 0, sin a/2) is (1 + cos a, 0, 0, sin a)
// normalised, and near a half turn, where 1 + cos a loses its digits, (|sin a|, 0, 0,
// ±(1 - cos a)) normalised, signed as sin a (the same quaternion the angle would give).
Quat FacingAlong(Vec3 d) {
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  const float c = d.x / length;
  const float s = d.y / length;
  // For d = (0, 2, 0), c is 0 and s is 1, giving (1, 0, 0, 1) normalised, a quarter turn. For d =
  // (-1, 0, 0) the second form gives (0, 0, 0, 1), a half turn.
  if (c > -0.5f) return glm::normalize(Quat{1.0f + c, 0.0f, 0.0f, s});
  return glm::normalize(Quat{std::fabs(s), 0.0f, 0.0f, s < 0.0f ? c - 1.0f : 1.0f - c});
}

// The largest k with length(k) <= s (0 when none), for lengths that never decrease: walks a
// few steps from `hint` first, then searches.
template <typename Length>
std::size_t Locate(std::size_t n, Length length, double s, std::size_t& hint) {
  constexpr int kWalk = 4;
  // The hint affects only speed, never the result, so a stale one is harmless once capped to the
  // range. n must be at least 1, or n - 1 wraps around; the callers rule out empty tables.
  std::size_t k = std::min(hint, n - 1);
  if (length(k) <= s) {
    for (int i = 0; i < kWalk; ++i) {
      if (k + 1 >= n || length(k + 1) > s) {
        hint = k;
        return k;
      }
      ++k;
    }
  } else {
    for (int i = 0; i < kWalk && k > 0; ++i) {
      --k;
      if (length(k) <= s) {
        hint = k;
        return k;
      }
    }
    if (k == 0) {
      hint = 0;
      return 0;
    }
  }
  // Ends with lo as the count of lengths not above s, so the answer is one less. For lengths 0, 2,
  // 2, 5 and s = 2, lo ends at 3 and the result is 2, the last of the equal entries.
  std::size_t lo = 0;
  std::size_t hi = n;  // first index whose length is above s
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (length(mid) <= s) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  hint = lo > 0 ? lo - 1 : 0;
  return hint;
}

}  // namespace

std::shared_ptr<const PathTable> PathTable::Make(std::vector<Vec3> points, PathType type,
                                                 int resolution) {
  return std::shared_ptr<const PathTable>(new PathTable(std::move(points), type, resolution));
}

PathTable::PathTable(std::vector<Vec3> points, PathType type, int resolution)
    : points_(std::move(points)), type_(type) {
  if (points_.empty()) return;
  // Straight segments need no subdivision. On a curve, 3 waypoints at resolution 10 give 2 * 10 +
  // 1 = 21 samples.
  const int pieces = type == PathType::Linear ? 1 : std::max(resolution, 1);
  const std::size_t segments = points_.size() - 1;
  samples_.reserve(segments * static_cast<std::size_t>(pieces) + 1);
  waypointLengths_.reserve(points_.size());
  samples_.push_back({0.0, points_.front()});
  waypointLengths_.push_back(0.0);
  for (std::size_t seg = 0; seg < segments; ++seg) {
    for (int j = 1; j <= pieces; ++j) {
      const Vec3 p =
          j == pieces ? points_[seg + 1] : CurvePoint(seg, static_cast<double>(j) / pieces);
      samples_.push_back({samples_.back().length + Distance(samples_.back().point, p), p});
    }
    // Copies the sample's running sum rather than computing it again, so the last entry equals
    // length_ exactly and full progress finds the last waypoint.
    waypointLengths_.push_back(samples_.back().length);
  }
  length_ = samples_.back().length;
}

double PathTable::WaypointLength(int index) const {
  if (waypointLengths_.empty()) return 0.0;
  // Out-of-range indices are clamped: -1 gives the start, and a too large one the full length.
  const auto i =
      static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(waypointLengths_.size()) - 1));
  return waypointLengths_[i];
}

std::size_t PathTable::SampleAt(double s, std::size_t& hint) const {
  const std::size_t k = Locate(
      samples_.size(), [this](std::size_t i) { return samples_[i].length; }, s, hint);
  // At the full length Locate returns the last sample; the cap keeps k + 1 valid for callers. It
  // needs at least two samples.
  return std::min(k, samples_.size() - 2);
}

Vec3 PathTable::PointAtLength(double s, std::size_t& hint) const {
  if (samples_.empty()) return Vec3{0.0f};
  if (samples_.size() == 1 || s <= 0.0) return samples_.front().point;
  if (s >= length_) return samples_.back().point;
  const std::size_t k = SampleAt(s, hint);
  const Sample& a = samples_[k];
  const Sample& b = samples_[k + 1];
  const double span = b.length - a.length;
  const double u = span > 0.0 ? (s - a.length) / span : 0.0;
  // A curve is followed through its samples: straight between them keeps the speed even.
  return glm::mix(a.point, b.point, static_cast<float>(u));
}

Vec3 PathTable::TangentAt(double s, std::size_t& hint) const {
  if (samples_.size() < 2) return Vec3{0.0f};
  const std::size_t k = SampleAt(std::clamp(s, 0.0, length_), hint);
  // Repeated points make empty pieces: use the nearest real piece, behind first.
  for (std::size_t i = k + 1; i-- > 0;) {
    // The loop tests before decrementing, so the unsigned index runs from k down to 0 inclusive
    // without wrapping.
    const Vec3 d = samples_[i + 1].point - samples_[i].point;
    if (HasPlanarLength(d)) return d;
  }
  for (std::size_t i = k + 1; i + 1 < samples_.size(); ++i) {
    const Vec3 d = samples_[i + 1].point - samples_[i].point;
    if (HasPlanarLength(d)) return d;
  }
  // No piece has planar length; Apply then keeps its previous facing.
  return Vec3{0.0f};
}

int PathTable::WaypointAt(double s, std::size_t& hint) const {
  if (waypointLengths_.empty()) return -1;
  return static_cast<int>(Locate(
      waypointLengths_.size(), [this](std::size_t i) { return waypointLengths_[i]; }, s, hint));
}

Vec3 PathTable::CurvePoint(std::size_t seg, double u) const {
  // Uniform Catmull-Rom; the missing outer control points are mirrored.
  const Vec3 p1 = points_[seg];
  const Vec3 p2 = points_[seg + 1];
  // Mirroring on one axis: p1 = 0 and p2 = 3 give p0 = -3, so the curve starts as if it had come
  // in along the same line.
  const Vec3 p0 = seg > 0 ? points_[seg - 1] : p1 + (p1 - p2);
  const Vec3 p3 = seg + 2 < points_.size() ? points_[seg + 2] : p2 + (p2 - p1);
  const auto t = static_cast<float>(u);
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

PathTween::PathTween(std::vector<Vec3> points, double duration, PathType type, Transform* target,
                     int resolution)
    : PathTween(PathTable::Make(std::move(points), type, resolution), duration, target) {}

PathTween::PathTween(std::shared_ptr<const PathTable> table, double duration, Transform* target)
    : Tween(duration), table_(std::move(table)), transform_(target) {
  SetTarget(target);
  // An empty table stands in for null, so the other methods can use table_ without checking it.
  if (table_ == nullptr) table_ = PathTable::Make({});
  if (!table_->points().empty()) point_ = table_->points().front();
}

PathTween& PathTween::SetLookAhead(double fraction) {
  // A non-finite fraction becomes 0. With 0 or a negative value Apply skips looking ahead, but the
  // object still turns, following the path's tangent.
  lookAhead_ = std::isfinite(fraction) ? fraction : 0.0;
  orient_ = true;
  return *this;
}

PathTween& PathTween::OnWaypointChange(std::function<void(int)> fn) {
  onWaypoint_ = std::move(fn);
  return *this;
}

// The arc tangent is put off until someone asks, and its result is kept until the direction
// changes.
float PathTween::angle() const {
  if (angleStale_) {
    angle_ = std::atan2(facingDirection_.y, facingDirection_.x) * kRad2Deg;
    angleStale_ = false;
  }
  return angle_;
}

Vec3 PathTween::PointAtFraction(double f) const {
  if (!(f > 0.0)) f = 0.0;
  return table_->PointAtLength(std::min(f, 1.0) * table_->length(), hintQuery_);
}

double PathTween::WaypointFraction(int index) const {
  const double length = table_->length();
  // A path without length has no fractions to divide into. For points at 0, 3 and 10 on a line,
  // index 1 gives 0.3.
  if (length <= 0.0) return 0.0;
  return table_->WaypointLength(index) / length;
}

void PathTween::Apply(double t, Motion motion) {
  const PathTable& table = *table_;
  const double length = table.length();
  // Progress outside 0 to 1 holds the point at that end of the path instead of running past it.
  const double f = std::clamp(t, 0.0, 1.0);
  const double s = f * length;
  point_ = table.PointAtLength(s, hintPoint_);
  if (orient_) {
    Vec3 dir{0.0f};
    // Near the end the point ahead would lie beyond the path, so the tangent takes over: with a
    // look-ahead of 0.1 this happens from a progress just above 0.9.
    if (lookAhead_ > 0.0 && f + lookAhead_ <= 1.0)
      dir = table.PointAtLength((f + lookAhead_) * length, hintAhead_) - point_;
    if (!HasPlanarLength(dir)) dir = table.TangentAt(s, hintPoint_);
    // An unchanged direction, as along a straight piece, skips the quaternion work; a missing one
    // leaves the old facing in place.
    if (HasPlanarLength(dir) && dir != facingDirection_) {
      facingDirection_ = dir;
      facing_ = FacingAlong(dir);
      angleStale_ = true;
    }
  }
  // Moved before the callbacks below, so a listener finds the object at its new place.
  if (transform_) {
    if (orient_) {
      transform_->SetPositionAndRotation(point_, facing_);
    } else {
      transform_->SetPosition(point_);
    }
  }

  const int index = table.WaypointAt(s, hintWaypoint_);
  const int loop = loopIndex();
  // Catches up silently, so waypoints passed by a jump or without a listener are not reported
  // later. Only a step uses up the start notice; after a jump it is still due.
  if (motion == Motion::Jump || !onWaypoint_) {
    waypoint_ = index;
    lastLoop_ = loop;
    if (motion == Motion::Step) startNotified_ = true;
    return;
  }
  if (loop != lastLoop_) {
    // A restarted loop begins again before point 0 (or, running back, past the last point).
    if (loopType() == LoopType::Restart) {
      // One place outside the range, so the walk below also reports the first point: going forward
      // from -1 to index 1 reports 0 and then 1.
      waypoint_ = loop > lastLoop_ ? -1 : static_cast<int>(table.points().size());
    }
    lastLoop_ = loop;
  }
  if (!startNotified_) {
    startNotified_ = true;
    // When the restart above has set -1, the walk itself reports point 0, so it is not announced
    // twice.
    if (waypoint_ >= 0 && !Notify(0)) return;
  }
  while (waypoint_ != index) {
    // Moves one waypoint at a time, so a long frame from 1 to 4 reports 2, 3 and 4. The field is
    // updated before the call, so it is already current if the callback ends the walk.
    waypoint_ += waypoint_ < index ? 1 : -1;
    if (!Notify(waypoint_)) return;
  }
}

// The callback may stop the tween or make it jump. Comparing the jump count from before the call
// detects the latter, and false tells Apply to return, since its index no longer fits.
bool PathTween::Notify(int index) {
  const std::uint64_t jumps = jumpCount();
  onWaypoint_(index);
  return IsActive() && jumpCount() == jumps;
}

}  // namespace engine
