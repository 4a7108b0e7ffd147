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

bool HasPlanarLength(Vec3 d) {
  return d.x * d.x + d.y * d.y > 1e-12f;
}

}  // namespace

PathTween::PathTween(std::vector<Vec3> points, double duration, PathType type, Transform* target,
                     int resolution)
    : Tween(duration), points_(std::move(points)), type_(type), transform_(target) {
  SetTarget(target);
  if (points_.empty()) return;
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
    waypointLengths_.push_back(samples_.back().length);
  }
  length_ = samples_.back().length;
  point_ = points_.front();
}

PathTween& PathTween::SetLookAhead(double fraction) {
  lookAhead_ = std::isfinite(fraction) ? fraction : 0.0;
  orient_ = true;
  return *this;
}

PathTween& PathTween::OnWaypointChange(std::function<void(int)> fn) {
  onWaypoint_ = std::move(fn);
  return *this;
}

Vec3 PathTween::PointAtFraction(double f) const {
  if (!(f > 0.0)) f = 0.0;
  return PointAtLength(std::min(f, 1.0) * length_);
}

double PathTween::WaypointFraction(int index) const {
  if (waypointLengths_.empty() || length_ <= 0.0) return 0.0;
  const auto i =
      static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(waypointLengths_.size()) - 1));
  return waypointLengths_[i] / length_;
}

std::size_t PathTween::SampleAt(double s) const {
  const auto it = std::upper_bound(samples_.begin(), samples_.end(), s,
                                   [](double v, const Sample& x) { return v < x.length; });
  const auto k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - samples_.begin() - 1, 0));
  return std::min(k, samples_.size() - 2);
}

Vec3 PathTween::PointAtLength(double s) const {
  if (samples_.empty()) return Vec3{0.0f};
  if (samples_.size() == 1 || s <= 0.0) return samples_.front().point;
  if (s >= length_) return samples_.back().point;
  const std::size_t k = SampleAt(s);
  const Sample& a = samples_[k];
  const Sample& b = samples_[k + 1];
  const double span = b.length - a.length;
  const double u = span > 0.0 ? (s - a.length) / span : 0.0;
  // A curve is followed through its samples: straight between them keeps the speed even.
  return glm::mix(a.point, b.point, static_cast<float>(u));
}

Vec3 PathTween::TangentAt(double s) const {
  if (samples_.size() < 2) return Vec3{0.0f};
  const std::size_t k = SampleAt(std::clamp(s, 0.0, length_));
  // Repeated points make empty pieces: use the nearest real piece, behind first.
  for (std::size_t i = k + 1; i-- > 0;) {
    const Vec3 d = samples_[i + 1].point - samples_[i].point;
    if (HasPlanarLength(d)) return d;
  }
  for (std::size_t i = k + 1; i + 1 < samples_.size(); ++i) {
    const Vec3 d = samples_[i + 1].point - samples_[i].point;
    if (HasPlanarLength(d)) return d;
  }
  return Vec3{0.0f};
}

int PathTween::WaypointAt(double s) const {
  if (waypointLengths_.empty()) return -1;
  const auto it = std::upper_bound(waypointLengths_.begin(), waypointLengths_.end(), s);
  return static_cast<int>(std::max<std::ptrdiff_t>(it - waypointLengths_.begin() - 1, 0));
}

Vec3 PathTween::CurvePoint(std::size_t seg, double u) const {
  // Uniform Catmull-Rom; the missing outer control points are mirrored.
  const Vec3 p1 = points_[seg];
  const Vec3 p2 = points_[seg + 1];
  const Vec3 p0 = seg > 0 ? points_[seg - 1] : p1 + (p1 - p2);
  const Vec3 p3 = seg + 2 < points_.size() ? points_[seg + 2] : p2 + (p2 - p1);
  const auto t = static_cast<float>(u);
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

void PathTween::Apply(double t, Motion motion) {
  const double f = std::clamp(t, 0.0, 1.0);
  const double s = f * length_;
  point_ = PointAtLength(s);
  if (orient_) {
    Vec3 dir{0.0f};
    if (lookAhead_ > 0.0 && f + lookAhead_ <= 1.0)
      dir = PointAtLength((f + lookAhead_) * length_) - point_;
    if (!HasPlanarLength(dir)) dir = TangentAt(s);
    if (HasPlanarLength(dir)) angle_ = std::atan2(dir.y, dir.x) * kRad2Deg;
  }
  if (transform_) {
    transform_->SetPosition(point_);
    if (orient_) transform_->SetRotation(RotationZ(angle_));
  }

  const int index = WaypointAt(s);
  const int loop = loopIndex();
  if (motion == Motion::Jump || !onWaypoint_) {
    waypoint_ = index;
    lastLoop_ = loop;
    if (motion == Motion::Step) startNotified_ = true;
    return;
  }
  if (loop != lastLoop_) {
    // A restarted loop begins again before point 0 (or, running back, past the last point).
    if (loopType() == LoopType::Restart) {
      waypoint_ = loop > lastLoop_ ? -1 : static_cast<int>(points_.size());
    }
    lastLoop_ = loop;
  }
  if (!startNotified_) {
    startNotified_ = true;
    if (waypoint_ >= 0 && !Notify(0)) return;
  }
  while (waypoint_ != index) {
    waypoint_ += waypoint_ < index ? 1 : -1;
    if (!Notify(waypoint_)) return;
  }
}

bool PathTween::Notify(int index) {
  const std::uint64_t jumps = jumpCount();
  onWaypoint_(index);
  return IsActive() && jumpCount() == jumps;
}

}  // namespace engine
